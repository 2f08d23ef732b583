// varixreport: the compare application's main job. It loads ndbvarix as any caller does,
// writes the design report of two databases through DIFFReport into a report database
// (made from the report template when missing), reads this run's report back (an existing
// report database keeps the earlier ones) and prints, per kind of design element and for
// the database information and the ACL, how many elements differ, are on one side only or
// are the same, then the report's lines of the first element that differs, each changed
// line with its side.
//   varixreport FIRST SECOND REPORT   (paths relative to the data directory)
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ReportBodyLines.h"
#include "compare/report/ReportDocument.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/search.h"

namespace {

// DIFFReport's arguments: the two databases, the report database, title, template, an
// unused text, flags (silent; pairs count as different by what the filters let through).
using DiffReportProc = uint32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                    uint32_t);
constexpr uint32_t SILENT_FLAG = 0x01, SMART_FILTER_FLAG = 0x04;
constexpr char REPORT_TITLE[] = "Sample designs compared";

// Difference types of a report document: the pair's state.
enum : int { ONLY_FIRST = 1, ONLY_SECOND = 2, SAME = 3, DIFFERENT = 4 };

struct KindCounts {
  int different = 0, onlyFirst = 0, onlySecond = 0, same = 0;
};

struct ReportDocument {
  NOTEID noteId = 0;
  std::string form, type, description;
  double difference = 0;
  bool hasDifference = false;
  UNID id{}, parent{};
  bool hasParent = false;
};

std::string Text(NOTEHANDLE note, const char* item) {
  char text[512] = {};
  ItemGetText(note, item, text, sizeof text);
  return text;
}

bool SameId(const UNID& a, const UNID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::set<NOTEID> DocumentIds(DBHANDLE db) {
  std::set<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::set<NOTEID>*>(context)->insert(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  return ids;
}

// The documents a report database holds before this run writes into it (earlier reports);
// none when it is not there yet.
std::set<NOTEID> EarlierDocuments(const char* path) {
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(path, &db) != NOERROR) return {};
  std::set<NOTEID> ids = DocumentIds(db);
  DbClose(db);
  return ids;
}

// The documents of this run's report: all but the `earlier` ones.
std::vector<ReportDocument> ReadReport(DBHANDLE db, const std::set<NOTEID>& earlier) {
  std::vector<ReportDocument> documents;
  for (NOTEID id : DocumentIds(db)) {
    if (earlier.count(id)) continue;
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    ReportDocument document;
    document.noteId = id;
    document.form = Text(note, REPORT_ITEM_FORM);
    document.type = Text(note, REPORT_ITEM_ELEMENT_TYPE);
    document.description = Text(note, REPORT_ITEM_DESCRIPTION);
    document.hasDifference = ItemGetNumber(note, REPORT_ITEM_DIFFERENCE_TYPE, &document.difference) != 0;
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    std::memcpy(&document.id, &oid, sizeof document.id);
    BLOCKID block;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    if (ItemInfo(note, REPORT_ITEM_PARENT, sizeof REPORT_ITEM_PARENT - 1, &block, nullptr, &value, &length) ==
            NOERROR &&
        length >= 4 + sizeof(UNID)) {
      const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
      std::memcpy(&document.parent, bytes + 4, sizeof document.parent);
      MemUnlock(value);
      document.hasParent = true;
    }
    NoteClose(note);
    documents.push_back(document);
  }
  return documents;
}

const ReportDocument* ParentOf(const std::vector<ReportDocument>& documents, const ReportDocument& child) {
  if (!child.hasParent) return nullptr;
  for (const ReportDocument& document : documents)
    if (SameId(document.id, child.parent)) return &document;
  return nullptr;
}

bool HasResponses(const std::vector<ReportDocument>& documents, const ReportDocument& parent) {
  for (const ReportDocument& document : documents)
    if (document.hasParent && SameId(document.parent, parent.id)) return true;
  return false;
}

// The report's header holds a heading per kind (and the ACL's); each element's document
// answers to its kind's heading. The database information has no elements: its own
// document stands under the header and is its kind's only element. Null for other
// documents.
const ReportDocument* KindHeadingOf(const std::vector<ReportDocument>& documents, const ReportDocument& element) {
  const ReportDocument* heading = element.hasDifference ? ParentOf(documents, element) : nullptr;
  if (!heading) return nullptr;
  if (!heading->hasParent)
    return element.form == REPORT_FORM_REPORT && !HasResponses(documents, element) ? &element : nullptr;
  const ReportDocument* header = ParentOf(documents, *heading);
  return header && !header->hasParent ? heading : nullptr;
}

std::map<std::string, KindCounts> CountByKind(const std::vector<ReportDocument>& documents) {
  std::map<std::string, KindCounts> kinds;
  for (const ReportDocument& element : documents) {
    const ReportDocument* heading = KindHeadingOf(documents, element);
    if (!heading) continue;
    KindCounts& counts = kinds[heading->description];
    switch (static_cast<int>(element.difference)) {
      case DIFFERENT: ++counts.different; break;
      case ONLY_FIRST: ++counts.onlyFirst; break;
      case ONLY_SECOND: ++counts.onlySecond; break;
      case SAME: ++counts.same; break;
    }
  }
  return kinds;
}

bool Differs(const ReportDocument& document) {
  return document.hasDifference && static_cast<int>(document.difference) == DIFFERENT;
}

bool IsBelow(const std::vector<ReportDocument>& documents, const ReportDocument& document,
             const ReportDocument& ancestor) {
  for (const ReportDocument* parent = ParentOf(documents, document); parent; parent = ParentOf(documents, *parent))
    if (parent == &ancestor) return true;
  return false;
}

// Each body begins with the captions of the two databases and an empty line; what the
// document says of its pair follows.
void PrintBody(DBHANDLE db, NOTEID id) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return;
  const std::vector<ReportBodyLine> lines = ReadReportBody(note);
  NoteClose(note);
  size_t first = 0;
  while (first < lines.size() && !lines[first++].text.empty()) {}
  if (first == lines.size()) first = 0;
  static const char* const SIDE_NAMES[] = {"", "left", "right"};
  for (size_t at = first; at < lines.size(); ++at)
    std::printf("  %-5s  %s\n", SIDE_NAMES[static_cast<int>(lines[at].side)], lines[at].text.c_str());
}

// The first element that differs: a design element, else a kind of its own (the database
// information); null when nothing differs.
const ReportDocument* FirstDifference(const std::vector<ReportDocument>& documents) {
  for (const bool ownKind : {false, true})
    for (const ReportDocument& element : documents) {
      const ReportDocument* heading = KindHeadingOf(documents, element);
      if (heading && (heading == &element) == ownKind && Differs(element)) return &element;
    }
  return nullptr;
}

// The report's lines of the first element that differs and of every part of it that differs.
void PrintFirstDifference(DBHANDLE db, const std::vector<ReportDocument>& documents, const char* first,
                          const char* second) {
  const ReportDocument* element = FirstDifference(documents);
  if (!element) return;
  const ReportDocument* heading = KindHeadingOf(documents, *element);
  const std::string subject = heading == element ? "the " + element->description
                                                 : heading->description + " \"" + element->description + "\"";
  std::printf("\nWhat the report says of %s (left: %s, right: %s):\n", subject.c_str(), first, second);
  PrintBody(db, element->noteId);
  for (const ReportDocument& part : documents)
    if (Differs(part) && IsBelow(documents, part, *element)) PrintBody(db, part.noteId);
}

constexpr char TOOL[] = "varixreport";

int Fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", TOOL, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit = ToolCommandLineExit({TOOL, "usage: varixreport FIRST SECOND REPORT", 3, 3}, argc, argv))
    return *exit;
  if (STATUS status = RivovInit()) return PrintToolFailure(TOOL, "the platform does not start", status);
  const std::optional<std::vector<std::string>> args = ToolArguments(TOOL, argc, argv);
  if (!args) return 2;
  const std::vector<std::string>& a = *args;
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"ndbvarix.dll"));
  auto report = library ? reinterpret_cast<DiffReportProc>(GetProcAddress(library, "DIFFReport")) : nullptr;
  if (!report) return Fail("ndbvarix or its DIFFReport export is missing");
  const std::set<NOTEID> earlier = EarlierDocuments(a[3].c_str());
  const uint32_t status = report(a[1].c_str(), a[2].c_str(), a[3].c_str(), REPORT_TITLE, "", "", SILENT_FLAG | SMART_FILTER_FLAG);
  if (status != 0) return PrintToolFailure(TOOL, "DIFFReport", status);
  DBHANDLE db = NULLHANDLE;
  if (STATUS opened = DbOpenByPath(a[3].c_str(), &db)) return PrintToolFailure(TOOL, argv[3], opened);
  const std::vector<ReportDocument> documents = ReadReport(db, earlier);
  char path[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  DbPathGet(db, path, expanded);

  std::printf("Design of %s against %s (%zu report documents):\n", ToolShownText(argv[1]).c_str(),
              ToolShownText(argv[2]).c_str(), documents.size());
  std::printf("  %-20s %9s %12s %13s %6s\n", "kind", "differ", "only first", "only second", "same");
  for (const auto& [kind, counts] : CountByKind(documents))
    std::printf("  %-20s %9d %12d %13d %6d\n", kind.c_str(), counts.different, counts.onlyFirst, counts.onlySecond,
                counts.same);
  std::printf("Report database: %s\n", ToolOutputText(expanded).c_str());
  PrintFirstDifference(db, documents, argv[1], argv[2]);
  DbClose(db);
  FreeLibrary(library);
  RuntimeTerminate();
  return 0;
}

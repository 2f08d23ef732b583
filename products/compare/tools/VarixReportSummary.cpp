// varixreport: the compare application's main job. It loads ndbvarix as any caller does,
// writes the design report of two databases through DIFFReport into a report database
// (made from the report template when missing), reads the report back and prints, per
// kind of design element, how many elements differ or are on one side only.
//   varixreport FIRST SECOND REPORT   (paths relative to the data directory)
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

std::vector<ReportDocument> ReadReport(DBHANDLE db) {
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  std::vector<ReportDocument> documents;
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    ReportDocument document;
    document.form = Text(note, "Form");
    document.type = Text(note, "frptElementType");
    document.description = Text(note, "frptDescription");
    document.hasDifference = ItemGetNumber(note, "frptDiffType", &document.difference) != 0;
    ORIGINATORID oid{};
    NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
    std::memcpy(&document.id, &oid, sizeof document.id);
    BLOCKID block;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    if (ItemInfo(note, "$REF", 4, &block, nullptr, &value, &length) == NOERROR && length >= 4 + sizeof(UNID)) {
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

// The report's header holds a heading per kind (and the database information and ACL);
// each element's document answers to its kind's heading.
std::map<std::string, KindCounts> CountByKind(const std::vector<ReportDocument>& documents) {
  std::map<std::string, KindCounts> kinds;
  for (const ReportDocument& element : documents) {
    const ReportDocument* heading = ParentOf(documents, element);
    const ReportDocument* header = heading ? ParentOf(documents, *heading) : nullptr;
    if (!element.hasDifference || !header || header->hasParent) continue;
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

int Fail(const char* what) {
  std::fprintf(stderr, "varixreport: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: varixreport FIRST SECOND REPORT");
  if (RivovInit() != NOERROR) return Fail("the platform does not start");
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"ndbvarix.dll"));
  auto report = library ? reinterpret_cast<DiffReportProc>(GetProcAddress(library, "DIFFReport")) : nullptr;
  if (!report) return Fail("ndbvarix or its DIFFReport export is missing");
  const uint32_t status = report(argv[1], argv[2], argv[3], REPORT_TITLE, "", "", SILENT_FLAG | SMART_FILTER_FLAG);
  if (status != 0) {
    std::fprintf(stderr, "varixreport: DIFFReport answered status %u\n", status & 0x3FFF);
    return 1;
  }
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(argv[3], &db) != NOERROR) return Fail("the report database does not open");
  const std::vector<ReportDocument> documents = ReadReport(db);
  char path[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  DbPathGet(db, path, expanded);
  DbClose(db);

  std::printf("Design of %s against %s (%zu report documents):\n", argv[1], argv[2], documents.size());
  std::printf("  %-20s %9s %12s %13s %6s\n", "kind", "differ", "only first", "only second", "same");
  for (const auto& [kind, counts] : CountByKind(documents))
    std::printf("  %-20s %9d %12d %13d %6d\n", kind.c_str(), counts.different, counts.onlyFirst, counts.onlySecond,
                counts.same);
  std::printf("Report database: %s\n", expanded);
  FreeLibrary(library);
  RuntimeTerminate();
  return 0;
}

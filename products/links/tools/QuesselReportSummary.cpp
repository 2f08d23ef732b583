// quesselreport: the link checker's main job. It loads ndbquessel as any caller does,
// checks the links of a database's design and documents through LINKGenerateReport into a
// report database (made from the report template when missing), reads the report back and
// prints the report database's path and its documents grouped by error type.
//   quesselreport SOURCE REPORT   (paths relative to the data directory)
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "compare/report/LinkReportDocument.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/search.h"

namespace {

// LINKGenerateReport's arguments: source, report database, title, selection, flags
// (documents and design, no progress window).
using GenerateReportProc = uint32_t (*)(const char*, const char*, const char*, const char*, uint32_t);
constexpr uint32_t CHECK_FLAGS = 0x1 | 0x2 | 0x8;
constexpr char REPORT_TITLE[] = "Sample links checked";
constexpr char SELECTION[] = "SELECT @All";
// Longest item text printed, NUL included.
constexpr uint16_t ITEM_TEXT_SIZE = 512;

struct ReportLine {
  std::string title, noteId, field, url, result, error;
};

std::string Text(NOTEHANDLE note, const char* item) {
  char text[ITEM_TEXT_SIZE] = {};
  ItemConvertToText(note, item, text, sizeof text, ';');
  return text;
}

// The report's documents by error type, each as its note's title, result and error text.
std::map<std::string, std::vector<ReportLine>> ReadReport(DBHANDLE db) {
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  std::map<std::string, std::vector<ReportLine>> byType;
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    if (Text(note, "Form") == LINK_REPORT_FORM) {
      std::string type = Text(note, LINK_REPORT_ITEM_ERROR_TYPE);
      byType[type.empty() ? "(summary)" : type].push_back(
          {Text(note, LINK_REPORT_ITEM_NOTE_TITLE), Text(note, "frptLinkNoteSourceID"),
           Text(note, "frptLinkNoteSourceField"), Text(note, "frptLinkURL"), Text(note, LINK_REPORT_ITEM_RESULT),
           Text(note, LINK_REPORT_ITEM_ERROR)});
    }
    NoteClose(note);
  }
  return byType;
}

constexpr char TOOL[] = "quesselreport";

int Fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", TOOL, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit = ToolCommandLineExit({TOOL, "usage: quesselreport SOURCE REPORT", 2, 2}, argc, argv))
    return *exit;
  if (STATUS status = RivovInit()) return PrintToolFailure(TOOL, "the platform does not start", status);
  const std::optional<std::vector<std::string>> args = ToolArguments(TOOL, argc, argv);
  if (!args) return 2;
  const std::vector<std::string>& a = *args;
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(u"ndbquessel.dll"));
  auto generate =
      library ? reinterpret_cast<GenerateReportProc>(GetProcAddress(library, "LINKGenerateReport")) : nullptr;
  if (!generate) return Fail("ndbquessel or its LINKGenerateReport export is missing");
  const uint32_t status = generate(a[1].c_str(), a[2].c_str(), REPORT_TITLE, SELECTION, CHECK_FLAGS);
  if (status != 0) return PrintToolFailure(TOOL, "LINKGenerateReport", status);
  DBHANDLE db = NULLHANDLE;
  if (STATUS opened = DbOpenByPath(a[2].c_str(), &db)) return PrintToolFailure(TOOL, argv[2], opened);
  char path[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  DbPathGet(db, path, expanded);
  std::printf("Links of %s checked; report database: %s\n", ToolShownText(argv[1]).c_str(),
              ToolOutputText(expanded).c_str());
  for (const auto& [type, lines] : ReadReport(db)) {
    std::printf("  %s (%zu):\n", type.c_str(), lines.size());
    for (const ReportLine& line : lines) {
      std::printf("    %s", line.title.c_str());
      if (!line.noteId.empty()) std::printf(" (note %s, item %s)", line.noteId.c_str(), line.field.c_str());
      if (!line.url.empty()) std::printf(" %s", line.url.c_str());
      std::printf(": %s; %s\n", line.result.c_str(), line.error.c_str());
    }
  }
  DbClose(db);
  FreeLibrary(library);
  RuntimeTerminate();
  return 0;
}

// qordreport: the design analysis's main job. It loads ndbqord as any caller does, analyses
// a database's design through QORDAnalyze2 into an analysis database (made from the analysis
// template when missing), audits the analysis through QORDRunRules with a rules database's
// rules of one class into an output database (made from the report template when missing),
// and prints the analysis documents per document code and the findings with their rules.
//   qordreport SOURCE ANALYSIS RULES OUTPUT CLASS   (paths relative to the data directory)
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "compare/report/AuditResultDocument.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolText.h"
#include "core/tools/ToolFailure.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/search.h"

namespace {

// QORDAnalyze2(source, analysis, title, template, type selection, flags) and
// QORDRunRules(analysis, rules, output, rule class, flags).
using AnalyzeProc = uint32_t (*)(const char*, const char*, const char*, const char*, const char*, uint32_t);
using RunRulesProc = uint32_t (*)(const char*, const char*, const char*, const char*, uint32_t);
constexpr char ANALYSIS_TITLE[] = "Design analysis";
constexpr uint32_t NO_USER_BREAK = 0x02;  // the rules run's flag
// The item of every analysis document naming its document code.
constexpr char DOCUMENT_CODE_ITEM[] = "Form";

constexpr char TOOL[] = "qordreport";

int Fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", TOOL, what);
  return 1;
}

std::string Text(NOTEHANDLE note, const char* item) {
  char text[512] = {};
  ItemGetText(note, item, text, sizeof text);
  return text;
}

// Every document of the database, open in turn.
template <typename Visit>
void ForEachDocument(DBHANDLE db, Visit visit) {
  std::vector<NOTEID> ids;
  DbSearch(
      db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
      [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
        static_cast<std::vector<NOTEID>*>(context)->push_back(match->ID);
        return NOERROR;
      },
      &ids, nullptr);
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    visit(note);
    NoteClose(note);
  }
}

void PrintAnalysis(DBHANDLE analysis) {
  std::map<std::string, int> perCode;
  ForEachDocument(analysis, [&](NOTEHANDLE note) { ++perCode[Text(note, DOCUMENT_CODE_ITEM)]; });
  int total = 0;
  for (const auto& [code, count] : perCode) {
    std::printf("  %-8s %5d\n", code.empty() ? "(none)" : code.c_str(), count);
    total += count;
  }
  std::printf("%d analysis document(s).\n", total);
}

void PrintFindings(DBHANDLE output) {
  int findings = 0;
  ForEachDocument(output, [&](NOTEHANDLE note) {
    const std::string form = Text(note, AUDIT_ITEM_FORM);
    if (form == AUDIT_FORM_RESULT) {
      std::printf("  %-7s %-36s %s \"%s\"\n", Text(note, AUDIT_ITEM_SEVERITY).c_str(),
                  Text(note, AUDIT_ITEM_RULE_NAME).c_str(), Text(note, AUDIT_ITEM_TYPE).c_str(),
                  Text(note, AUDIT_ITEM_NAME).c_str());
      ++findings;
    } else if (form == AUDIT_FORM_NONE) {
      std::printf("  %s\n", Text(note, AUDIT_ITEM_NAME).c_str());
    }
  });
  std::printf("%d finding(s).\n", findings);
}

// Opens the database and prints what `print` prints of it.
void PrintDatabase(const char* path, void (*print)(DBHANDLE)) {
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) {
    PrintToolFailure(TOOL, ToolOutputText(path).c_str(), status);
    return;
  }
  print(db);
  DbClose(db);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit =
          ToolCommandLineExit({TOOL, "usage: qordreport SOURCE ANALYSIS RULES OUTPUT CLASS", 5, 5}, argc, argv))
    return *exit;
  if (STATUS status = RivovInit()) return PrintToolFailure(TOOL, "the platform does not start", status);
  const std::optional<std::vector<std::string>> args = ToolArguments(TOOL, argc, argv);
  if (!args) return 2;
  const std::vector<std::string>& a = *args;
  HMODULE library = LoadLibraryW(u"ndbqord.dll");
  if (!library) return Fail("ndbqord cannot be loaded");
  auto analyze = reinterpret_cast<AnalyzeProc>(GetProcAddress(library, "QORDAnalyze2"));
  auto runRules = reinterpret_cast<RunRulesProc>(GetProcAddress(library, "QORDRunRules"));
  if (!analyze || !runRules) return Fail("ndbqord lacks its exports");
  if (uint32_t status = analyze(a[1].c_str(), a[2].c_str(), ANALYSIS_TITLE, "", "", 0))
    return PrintToolFailure(TOOL, "QORDAnalyze2", status);
  std::printf("Analysis of %s in %s, documents per document code:\n", ToolShownText(argv[1]).c_str(),
              ToolShownText(argv[2]).c_str());
  PrintDatabase(a[2].c_str(), PrintAnalysis);
  if (uint32_t status = runRules(a[2].c_str(), a[3].c_str(), a[4].c_str(), a[5].c_str(), NO_USER_BREAK))
    return PrintToolFailure(TOOL, "QORDRunRules", status);
  std::printf("Audit with the rules of class \"%s\" in %s, written to %s:\n", ToolShownText(argv[5]).c_str(),
              ToolShownText(argv[3]).c_str(), ToolShownText(argv[4]).c_str());
  PrintDatabase(a[4].c_str(), PrintFindings);
  FreeLibrary(library);
  RuntimeTerminate();
  return 0;
}

// qordreport: the design analysis's main job. It loads ndbqord as any caller does, analyses
// a database's design through QORDAnalyze2 into an analysis database (made from the analysis
// template when missing), audits the analysis through QORDRunRules with a rules database's
// rules of one class into an output database (made from the report template when missing),
// and prints the analysis documents per document code and the findings with their rules.
// A run that meets damage goes on past it: each damaged note and each value read only in
// part is named from the run's log, the audit runs on what was analysed, and the program
// ends with 1. A run that fails removes the databases it made.
//   qordreport SOURCE ANALYSIS RULES OUTPUT CLASS   (paths relative to the data directory)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "compare/report/AuditResultDocument.h"
#include "core/messages/MessageText.h"
#include "core/tools/ToolCommandLine.h"
#include "core/tools/ToolFailure.h"
#include "core/tools/ToolText.h"
#include "helpers/DamagedNote.h"
#include "libloaderapi.h"
#include "model/QordMessageIds.h"
#include "rivov/rivov.h"
#include "rivov/search.h"
#include "rivov/templates.h"

namespace {

// QORDAnalyze2(source, analysis, title, template, type selection, flags) and
// QORDRunRules(analysis, rules, output, rule class, flags).
using AnalyzeProc = uint32_t (*)(const char*, const char*, const char*, const char*, const char*, uint32_t);
using RunRulesProc = uint32_t (*)(const char*, const char*, const char*, const char*, uint32_t);
constexpr char ANALYSIS_TITLE[] = "Design analysis";
constexpr uint32_t NO_USER_BREAK = 0x02;  // the rules run's flag
// The item of every analysis document naming its document code.
constexpr char DOCUMENT_CODE_ITEM[] = "Form";
// Status bits that do not change what a status means.
constexpr uint32_t STATUS_FLAG_BITS = STATUS_REPORTED_BIT | STATUS_IGNORED_BIT;

constexpr char TOOL[] = "qordreport";
constexpr char USAGE[] =
    "usage: qordreport SOURCE ANALYSIS RULES OUTPUT CLASS\n"
    "  Databases are named relative to the data directory. A RULES database the data directory\n"
    "  does not hold is looked for in the suite's templates folder, as templates are: the\n"
    "  sample rules qordrules.nsf (classes Performance and Standards) ship there.";

int Fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", TOOL, what);
  return TOOL_EXIT_FAILED;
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

bool DatabaseExists(const char* path) {
  DBHANDLE db = NULLHANDLE;
  const STATUS status = DbOpenByPath(path, &db);
  if (status == NOERROR) DbClose(db);
  return (status & STATUS_CODE_BITS) != STATUS_FILE_NOT_FOUND;
}

// The rules database as templates are found: the data directory, then the suite's
// templates folder. A name found nowhere is kept, so that opening it says so.
std::string RulesPath(const std::string& name) {
  char found[DB_PATH_SIZE] = {};
  return DbTemplateFind(name.c_str(), found, sizeof found) == NOERROR ? found : name;
}

// The lines the analysis adds to the console log, step by step: each call gives the lines
// written since the one before (since the start for the first).
class RunLog {
 public:
  RunLog() : m_path(ConsoleLogPath()) { m_read = std::ifstream(m_path, std::ios::ate | std::ios::binary).tellg(); }
  std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    std::ifstream log(m_path, std::ios::binary);
    log.seekg(std::max<std::streamoff>(m_read, 0));
    const std::string prefix = QORD_CONSOLE_PREFIX;
    for (std::string line; std::getline(log, line);)
      if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
    log.clear();
    m_read = log.seekg(0, std::ios::end).tellg();
    return lines;
  }

 private:
  static std::string ConsoleLogPath() {
    char folder[DB_PATH_SIZE] = {};
    DataDirGet(folder, sizeof folder);
    return std::string(folder) + "/console.log";
  }
  std::string m_path;
  std::streamoff m_read;
};

// One run: the analysis it made, removed again when the run fails, and the run's log.
class Run {
 public:
  explicit Run(const std::vector<std::string>& args)
      : m_analysis(args[2]), m_analysisMade(!DatabaseExists(m_analysis.c_str())) {}

  int Failed(const char* what, uint32_t status) const {
    if (m_analysisMade) DbDelete(m_analysis.c_str());
    return PrintToolFailure(TOOL, what, status);
  }

  // A step's status: whether it went on past damage, after naming it with each line the
  // step added to the run's log.
  bool WentOnPastDamage(const char* what, uint32_t status) {
    if ((status & ~STATUS_FLAG_BITS) != MSG_QORD_RUN_INCOMPLETE) return false;
    // Every damaged note is named below; the platform's record of the last one would name
    // one of them again.
    char ignored[DB_PATH_SIZE];
    NOTEID none = 0;
    DbDamageWhere(ignored, sizeof ignored, &none);
    PrintToolFailure(TOOL, what, status);
    for (const std::string& line : m_log.TakeLines())
      std::fprintf(stderr, "%s: %s\n", TOOL, ToolOutputText(line.c_str()).c_str());
    return true;
  }

 private:
  std::string m_analysis;
  bool m_analysisMade;
  RunLog m_log;
};

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> exit = ToolCommandLineExit({TOOL, USAGE, 5, 5}, argc, argv)) return *exit;
  if (STATUS status = RivovInit()) return PrintToolFailure(TOOL, "the platform does not start", status);
  const std::optional<std::vector<std::string>> args = ToolArguments(TOOL, argc, argv);
  if (!args) return TOOL_EXIT_USAGE;
  const std::vector<std::string>& a = *args;
  HMODULE library = LoadLibraryW(u"ndbqord.dll");
  if (!library) return Fail("ndbqord cannot be loaded");
  auto analyze = reinterpret_cast<AnalyzeProc>(GetProcAddress(library, "QORDAnalyze2"));
  auto runRules = reinterpret_cast<RunRulesProc>(GetProcAddress(library, "QORDRunRules"));
  if (!analyze || !runRules) return Fail("ndbqord lacks its exports");
  Run run(a);
  bool incomplete = false;
  const uint32_t analysed = analyze(a[1].c_str(), a[2].c_str(), ANALYSIS_TITLE, "", "", 0);
  if (run.WentOnPastDamage("QORDAnalyze2", analysed))
    incomplete = true;
  else if (analysed)
    return run.Failed("QORDAnalyze2", analysed);
  std::printf("Analysis of %s in %s, documents per document code:\n", ToolShownText(argv[1]).c_str(),
              ToolShownText(argv[2]).c_str());
  PrintDatabase(a[2].c_str(), PrintAnalysis);
  const std::string rules = RulesPath(a[3]);
  const uint32_t audited = runRules(a[2].c_str(), rules.c_str(), a[4].c_str(), a[5].c_str(), NO_USER_BREAK);
  if (run.WentOnPastDamage("QORDRunRules", audited))
    incomplete = true;
  else if (audited)
    return run.Failed("QORDRunRules", audited);
  std::printf("Audit with the rules of class \"%s\" in %s, written to %s:\n", ToolShownText(argv[5]).c_str(),
              ToolOutputText(rules.c_str()).c_str(), ToolShownText(argv[4]).c_str());
  PrintDatabase(a[4].c_str(), PrintFindings);
  FreeLibrary(library);
  RuntimeTerminate();
  return incomplete ? TOOL_EXIT_FAILED : TOOL_EXIT_DONE;
}

// qordaudit: the design analysis's main job until the library has its entries. It analyses
// a database's design into an analysis database (made from the analysis template when
// missing), audits the analysed elements with a rules database's rules of one class into an
// output database (made from the report template when missing), and prints the findings.
//   qordaudit SOURCE ANALYSIS RULES OUTPUT CLASS   (paths relative to the data directory)
#include <cstdio>
#include <cstring>
#include <vector>

#include "DesignTypeSelection.h"
#include "compare/report/AuditResultDocument.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageTable.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "design/walks/ViewWalk.h"
#include "model/AnalysisRunContext.h"
#include "rivov/rivov.h"
#include "run/RunAnalysis.h"

namespace {

constexpr char ANALYSIS_TEMPLATE[] = "trelqord.ntf";
constexpr char ANALYSIS_TITLE[] = "Design analysis";
constexpr char OUTPUT_TEMPLATE[] = "vezezed.izi";
constexpr char OUTPUT_TITLE[] = "AuditOutput";
constexpr char RESULTS_VIEW[] = "AuditResults";

int Fail(const char* what, STATUS status) {
  std::fprintf(stderr, "qordaudit: %s: status %u\n", what, status);
  return 1;
}

// Opens the database, made from the template when it does not exist.
STATUS OpenOrCreate(const char* path, const char* title, const char* templatePath, DBHANDLE* db) {
  const STATUS status = DbOpenByPath(path, db);
  if (status != STATUS_FILE_NOT_FOUND) return status;
  return CreateDatabaseFromTemplate(path, title, templatePath, db);
}

KRVSTATUS CollectNoteId(DBHANDLE, uint32_t, const void* entry, void* ids) {
  NOTEID id = 0;
  std::memcpy(&id, entry, sizeof id);
  static_cast<std::vector<NOTEID>*>(ids)->push_back(id);
  return 0;
}

// One line per document of the output's results view: severity, rule and element, or the
// text of a run without findings.
void PrintResults(DBHANDLE output) {
  NOTEID view = 0;
  std::vector<NOTEID> ids;
  if (DesignNoteFind(output, RESULTS_VIEW, NOTE_CLASS_VIEW, &view) == NOERROR)
    WalkViewEntries(output, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, CollectNoteId, &ids);
  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(output, id, 0, &note) != NOERROR) continue;
    CKRVString form, severity, rule, name, type;
    ReadTextItem(note, AUDIT_ITEM_FORM, form);
    ReadTextItem(note, AUDIT_ITEM_SEVERITY, severity);
    ReadTextItem(note, AUDIT_ITEM_RULE_NAME, rule);
    ReadTextItem(note, AUDIT_ITEM_NAME, name);
    ReadTextItem(note, AUDIT_ITEM_TYPE, type);
    if (std::strcmp(form, AUDIT_FORM_RESULT) == 0)
      std::printf("  %-7s %-36s %s \"%s\"\n", severity.GetText(), rule.GetText(), type.GetText(), name.GetText());
    else
      std::printf("  %s\n", name.GetText());
    NoteClose(note);
  }
  std::printf("%zu document(s) in the output's view \"%s\".\n", ids.size(), RESULTS_VIEW);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: qordaudit SOURCE ANALYSIS RULES OUTPUT CLASS\n");
    return 2;
  }
  if (STATUS status = RivovInit()) return Fail("the platform does not start", status);
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  DBHANDLE source = NULLHANDLE, analysis = NULLHANDLE, rules = NULLHANDLE, output = NULLHANDLE;
  STATUS status = DbOpenByPath(argv[1], &source);
  if (status == NOERROR) status = OpenOrCreate(argv[2], ANALYSIS_TITLE, ANALYSIS_TEMPLATE, &analysis);
  if (status == NOERROR) status = DbOpenByPath(argv[3], &rules);
  if (status == NOERROR) status = OpenOrCreate(argv[4], OUTPUT_TITLE, OUTPUT_TEMPLATE, &output);
  DesignTypeSelection selection;
  selection.SetDefaults();
  if (status == NOERROR)
    status = RunAnalysis(source, analysis, rules, output, argv[5], selection,
                         QORD_OPTION_AUDIT_AFTERWARDS | QORD_OPTION_NO_USER_BREAK);
  if (status == NOERROR) {
    std::printf("Audit of %s with the rules of class \"%s\" in %s, written to %s:\n", argv[1], argv[5], argv[3],
                argv[4]);
    PrintResults(output);
  }
  for (DBHANDLE db : {output, rules, analysis, source})
    if (db) DbClose(db);
  RuntimeTerminate();
  return status == NOERROR ? 0 : Fail("the analysis", status);
}

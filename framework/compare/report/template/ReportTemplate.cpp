// Builds the suite's report template, the design every report database is made from: the
// forms of comparison reports and category headings and a view that lists the reports
// below their category headings, the forms and view of the library manager's copy
// history, and the forms and views of search-and-replace, link and source-control
// reports, of the profiler's server log and of audit results. Run at build time with the
// platform's data directory (RIVOV_DATA) set to the output folder and the template's file
// name as the argument; products add their own forms to the same template.
#include <initializer_list>

#include "compare/report/AuditResultDocument.h"
#include "compare/report/CopyHistoryDocument.h"
#include "compare/report/LinkReportDocument.h"
#include "compare/report/ProfilerLogDocument.h"
#include "compare/report/ReportDocument.h"
#include "compare/report/SearchReportDocument.h"
#include "compare/report/SourceControlReportDocument.h"
#include "design/templates/TemplateDesign.h"
#include "rivov/rivov.h"

namespace {

// The template's identity: databases made from it name "KRVLogs" as their design template,
// and the report choosers accept only those.
constexpr char TEMPLATE_TITLE[] = "Korvane Reports";
constexpr char TEMPLATE_NAME[] = "KRVLogs";

const TemplateForm FORMS[] = {
    {REPORT_FORM_REPORT,
     {REPORT_ITEM_ELEMENT_TYPE, REPORT_ITEM_DESCRIPTION, REPORT_ITEM_OPTIONS, REPORT_ITEM_CREATED,
      REPORT_ITEM_LAST_MODIFIED_LEFT, REPORT_ITEM_LAST_MODIFIED_RIGHT, REPORT_ITEM_DIFFERENCE_TYPE,
      REPORT_ITEM_UNID_LEFT, REPORT_ITEM_UNID_RIGHT, REPORT_ITEM_BODY, REPORT_ITEM_LINKS}},
    {REPORT_FORM_CATEGORY, {REPORT_ITEM_ELEMENT_TYPE, REPORT_ITEM_DESCRIPTION, REPORT_ITEM_DIFFERENCE_TYPE}},
    {HISTORY_FORM_COPY,
     {HISTORY_ITEM_ACTION, HISTORY_ITEM_GROUP_NAME, HISTORY_ITEM_TYPE, HISTORY_ITEM_DESCRIPTION, HISTORY_ITEM_NAME,
      HISTORY_ITEM_SOURCE_UNID, HISTORY_ITEM_SOURCE_DB, HISTORY_ITEM_SOURCE_SERVER, HISTORY_ITEM_SOURCE_FILE,
      HISTORY_ITEM_TEMPLATE, HISTORY_ITEM_SOURCE_DBID, HISTORY_ITEM_TARGET_UNID, HISTORY_ITEM_TARGET_LINK,
      HISTORY_ITEM_TARGET_DB, HISTORY_ITEM_TARGET_SERVER, HISTORY_ITEM_TARGET_FILE, HISTORY_ITEM_TARGET_DBID,
      HISTORY_ITEM_USER, HISTORY_ITEM_TIME_COPIED}},
    {HISTORY_FORM_GROUP_OBJECT,
     {HISTORY_ITEM_ACTION, HISTORY_ITEM_TYPE, HISTORY_ITEM_GROUP_NAME, HISTORY_ITEM_GROUP_MEMBERS,
      HISTORY_ITEM_TARGET_DB, HISTORY_ITEM_TARGET_SERVER, HISTORY_ITEM_TARGET_FILE, HISTORY_ITEM_TARGET_DBID,
      HISTORY_ITEM_TEMPLATE, HISTORY_ITEM_TIME_UPDATED, HISTORY_ITEM_DESCRIPTION}},
    {SEARCH_FORM_CATEGORY, {SEARCH_ITEM_DESCRIPTION, SEARCH_ITEM_REPORT_TITLE}},
    {SEARCH_FORM_REPORT,
     {SEARCH_ITEM_DESCRIPTION, SEARCH_ITEM_DATABASE, SEARCH_ITEM_REPORT_TITLE, SEARCH_ITEM_NOTE_TITLE, SEARCH_ITEM_SORT,
      SEARCH_ITEM_TOTAL_SEARCHED, SEARCH_ITEM_TOTAL_FOUND, SEARCH_ITEM_TOTAL_REPLACED, SEARCH_ITEM_TOTAL_ERRORS,
      SEARCH_ITEM_BODY}},
    {LINK_REPORT_FORM,
     {LINK_REPORT_ITEM_TIME, LINK_REPORT_ITEM_ERROR_TYPE, LINK_REPORT_ITEM_TEST_NAME, LINK_REPORT_ITEM_NOTE_TITLE,
      LINK_REPORT_ITEM_RESULT, LINK_REPORT_ITEM_ERROR, LINK_REPORT_ITEM_MESSAGE, LINK_REPORT_ITEM_SOURCE_TITLE,
      LINK_REPORT_ITEM_SOURCE_PATH, LINK_REPORT_ITEM_OPTIONS, LINK_REPORT_ITEM_DETAIL_TYPE}},
    {NOLVA_REPORT_CATEGORY_FORM, {NOLVA_RPT_DESCRIPTION, NOLVA_RPT_TITLE, NOLVA_RPT_REPORT_TIME}},
    {NOLVA_REPORT_CONFIG_FORM,
     {NOLVA_RPT_DESCRIPTION, NOLVA_RPT_DATABASE, NOLVA_RPT_PROJECT, NOLVA_RPT_TITLE, NOLVA_RPT_REPORT_TIME,
      NOLVA_RPT_COMMENT}},
    {NOLVA_REPORT_ITEM_FORM,
     {NOLVA_RPT_DESCRIPTION, NOLVA_RPT_ITEM_NAME, NOLVA_RPT_TYPE, NOLVA_RPT_OWNER, NOLVA_RPT_TIME, NOLVA_RPT_COMMENT,
      NOLVA_RPT_ISSUE, NOLVA_RPT_DATABASE, NOLVA_RPT_PROJECT, NOLVA_RPT_TITLE, NOLVA_RPT_REPORT_TIME}},
    {NOLVA_REPORT_DIFF_FORM,
     {NOLVA_DIFF_CHANGE_TYPE, NOLVA_DIFF_ELEMENT, NOLVA_DIFF_ELEMENT_TYPE, NOLVA_DIFF_BEGIN_TEXT, NOLVA_DIFF_BEGIN_TIME,
      NOLVA_DIFF_END_TEXT, NOLVA_DIFF_END_TIME, NOLVA_RPT_DATABASE, NOLVA_DIFF_DATABASE_DBID,
      NOLVA_DIFF_DATABASE_SERVER, NOLVA_DIFF_DATABASE_PATH, NOLVA_RPT_PROJECT, NOLVA_RPT_REPORT_TIME, NOLVA_DIFF_OWNER,
      NOLVA_DIFF_SORT, NOLVA_DIFF_DATE, NOLVA_DIFF_CHECK_OUT_DATE, NOLVA_DIFF_COMMENT, NOLVA_DIFF_ISSUES_DATABASE,
      NOLVA_DIFF_ISSUES_LIST, NOLVA_DIFF_BODY}},
    {PROFLOG_FORM,
     {PROFLOG_ITEM_SERVER, PROFLOG_ITEM_PATH, PROFLOG_ITEM_TITLE, PROFLOG_ITEM_START, PROFLOG_ITEM_AGENT_TITLE,
      PROFLOG_ITEM_AGENT_UNID, PROFLOG_ITEM_AGENT_ID, PROFLOG_ITEM_AGENT_USER, PROFLOG_ITEM_ERROR,
      PROFLOG_ITEM_ERROR_TEXT}},
    {AUDIT_FORM_RESULT,
     {AUDIT_ITEM_TYPE, AUDIT_ITEM_SEVERITY, AUDIT_ITEM_FORMULA, AUDIT_ITEM_RULE_NAME, AUDIT_ITEM_CLASS,
      AUDIT_ITEM_RUN_DATE, AUDIT_ITEM_RUN_TIME, AUDIT_ITEM_DATABASE_TITLE, AUDIT_ITEM_DESCRIPTION,
      AUDIT_ITEM_PARENT_NAME, AUDIT_ITEM_NOTE_ID, AUDIT_ITEM_UNID, AUDIT_ITEM_DBID, AUDIT_ITEM_DB_SERVER,
      AUDIT_ITEM_DB_FILE, AUDIT_ITEM_DB_REPLICA_ID, AUDIT_ITEM_DB_TITLE, AUDIT_ITEM_CATEGORY, AUDIT_ITEM_ANALYSIS_LINK,
      AUDIT_ITEM_RULE_LINK, AUDIT_ITEM_FILTER_DB, AUDIT_ITEM_HAD_ERROR, AUDIT_ITEM_ERROR, AUDIT_ITEM_NAME}},
    {AUDIT_FORM_NONE,
     {AUDIT_ITEM_NAME, AUDIT_ITEM_DESCRIPTION, AUDIT_ITEM_RUN_DATE, AUDIT_ITEM_RUN_TIME, AUDIT_ITEM_DATABASE_TITLE,
      AUDIT_ITEM_DBID, AUDIT_ITEM_CLASS, AUDIT_ITEM_FILTER_DB}},
};

// The view lists reports below their category headings (responses below their parents).
const TemplateView REPORTS_VIEW{
    "Reports|reports",
    "SELECT Form = \"Varix Report\" | Form = \"Varix Category Heading\"",
    {{REPORT_ITEM_DESCRIPTION, "Description"},
     {REPORT_ITEM_DIFFERENCE_TYPE, "Difference"},
     {REPORT_ITEM_CREATED, "Created"},
     {REPORT_ITEM_OPTIONS, "Options"}},
};

// The copy history: the documents of copies and of group-object changes.
const TemplateView HISTORY_VIEW{
    "Copy History|LibHistory",
    "SELECT Form = \"LibCopyHistory\" | Form = \"LibGrpObj\"",
    {{HISTORY_ITEM_DESCRIPTION, "Description"},
     {HISTORY_ITEM_ACTION, "Action"},
     {HISTORY_ITEM_TARGET_DB, "Target"},
     {HISTORY_ITEM_SOURCE_DB, "Library"}},
};

// Search-and-replace reports: each category with its summary and element documents below
// it, the summary first.
const TemplateView SEARCH_VIEW{
    "Search Reports|searchreports",
    "SELECT Form = \"PndxCategory\" | Form = \"PNDXReport\"",
    {{SEARCH_ITEM_SORT, "#", TEMPLATE_COLUMN_SORTED},
     {"SearchTitle", "Report", 0, "@If(Form = \"PndxCategory\"; frptReportTitle; frptNoteTitle)"},
     {SEARCH_ITEM_TOTAL_FOUND, "Found"},
     {SEARCH_ITEM_TOTAL_REPLACED, "Replaced"},
     {SEARCH_ITEM_TOTAL_ERRORS, "Errors"}},
};

// The link checker's reports, by run time and then by error type.
const TemplateView LINK_REPORTS_VIEW{
    "Link Reports|LinkReports",
    "SELECT Form = \"LINKREPORT\"",
    {{LINK_REPORT_ITEM_TIME, "Run", TEMPLATE_COLUMN_SORTED | TEMPLATE_COLUMN_DESCENDING},
     {LINK_REPORT_ITEM_ERROR_TYPE, "Type", TEMPLATE_COLUMN_SORTED},
     {LINK_REPORT_ITEM_NOTE_TITLE, "Note"},
     {LINK_REPORT_ITEM_RESULT, "Result"}},
};

// Source-control reports: each check-out report's category with its databases below it
// and their checked-out elements below them, and the change documents in time order.
const TemplateView SOURCE_CONTROL_VIEW{
    "Source Control Reports|NOLVAReports",
    "SELECT Form = \"NOLVACategory\" | Form = \"NOLVAConfig\" | Form = \"NOLVAItemReport\" | Form = \"NOLVADIFF\"",
    {{NOLVA_DIFF_SORT, "#", TEMPLATE_COLUMN_SORTED},
     {"NOLVAReportTitle", "Report", 0, "@If(Form = \"NOLVADIFF\"; frptNOLVADiffElement; frptDescription)"},
     {NOLVA_DIFF_CHANGE_TYPE, "Change"},
     {NOLVA_RPT_OWNER, "Owner"},
     {NOLVA_RPT_COMMENT, "Comment"}},
};

// The profiler's server runs and failures, newest first.
const TemplateView PROFILER_LOG_VIEW{
    "Profiler Log|ProfLog",
    "SELECT Form = \"PROFLOG\"",
    {{PROFLOG_ITEM_START, "Run", TEMPLATE_COLUMN_SORTED | TEMPLATE_COLUMN_DESCENDING},
     {PROFLOG_ITEM_AGENT_TITLE, "Agent"},
     {PROFLOG_ITEM_PATH, "Database"},
     {PROFLOG_ITEM_AGENT_USER, "User"},
     {PROFLOG_ITEM_ERROR, "Error"}},
};

// Audit results by rule class and severity, a run without findings under its class too.
const TemplateView AUDIT_VIEW{
    "Audit Results|AuditResults",
    "SELECT Form = \"FilterOut\" | Form = \"FilterOutNone\"",
    {{AUDIT_ITEM_CLASS, "Class", TEMPLATE_COLUMN_SORTED},
     {AUDIT_ITEM_SEVERITY, "Severity", TEMPLATE_COLUMN_SORTED},
     {AUDIT_ITEM_RULE_NAME, "Rule"},
     {AUDIT_ITEM_NAME, "Element"},
     {AUDIT_ITEM_TYPE, "Type"},
     {AUDIT_ITEM_RUN_DATE, "Run"}},
};

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, TEMPLATE_TITLE, TEMPLATE_NAME, &db);
  for (const TemplateForm& form : FORMS)
    if (status == NOERROR) status = AddTemplateForm(db, form);
  for (const TemplateView* view : {&REPORTS_VIEW, &HISTORY_VIEW, &SEARCH_VIEW, &LINK_REPORTS_VIEW, &SOURCE_CONTROL_VIEW,
                                 &PROFILER_LOG_VIEW, &AUDIT_VIEW})
    if (status == NOERROR) status = AddTemplateView(db, *view);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return RunTemplateProgram(argc, argv, "krvreporttemplate", BuildTemplate); }

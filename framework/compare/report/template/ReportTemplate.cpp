// Builds the suite's report template, the design every report database is made from: the
// forms of comparison reports and category headings and a view that lists the reports
// below their category headings. Run at build time with the platform's data directory
// (RIVOV_DATA) set to the output folder and the template's file name as the argument;
// products add their own forms to the same template.
#include <cstdio>

#include "compare/report/ReportDocument.h"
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

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, TEMPLATE_TITLE, TEMPLATE_NAME, &db);
  for (const TemplateForm& form : FORMS)
    if (status == NOERROR) status = AddTemplateForm(db, form);
  if (status == NOERROR) status = AddTemplateView(db, REPORTS_VIEW);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: krvreporttemplate FILE (made in the data directory)\n");
    return 2;
  }
  if (STATUS status = RivovInit()) {
    std::fprintf(stderr, "krvreporttemplate: the platform did not start (status %u)\n", status);
    return 1;
  }
  const STATUS status = BuildTemplate(argv[1]);
  RuntimeTerminate();
  if (status != NOERROR) {
    std::fprintf(stderr, "krvreporttemplate: %s: status %u\n", argv[1], status);
    return 1;
  }
  return 0;
}

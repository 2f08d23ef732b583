// Builds the analysis template every analysis database is made from: a form per document
// code with the items every analysis document carries, the view "LoadView" through which a
// run finds an earlier analysis, and the view "($ALL)". Run at build time with the
// platform's data directory (RIVOV_DATA) set to the output folder and the template's file
// name as the argument.
#include <string>
#include <vector>

#include "design/templates/TemplateDesign.h"
#include "items/AnalysisItemNames.h"
#include "items/ElementTypeNames.h"
#include "rivov/rivov.h"

namespace {

// The template's identity: the run accepts only databases naming "QORDTemplate" as their
// design template (or among their categories).
constexpr char TEMPLATE_TITLE[] = "Orimex Analysis";
constexpr char TEMPLATE_NAME[] = "QORDTemplate";

// The items of every analysis document, which each form shows.
const std::vector<const char*> COMMON_FIELDS = {
    QORD_ITEM_KEY,      QORD_ITEM_TYPE,     QORD_ITEM_SEQUENCE, QORD_ITEM_NAME,       QORD_ITEM_CATEGORY,
    QORD_ITEM_DATABASE, QORD_ITEM_SOURCE,   QORD_ITEM_DBID,     QORD_ITEM_UNID,       QORD_ITEM_UNID_PARENT,
    QORD_ITEM_ICON,     QORD_ITEM_SORT,     QORD_ITEM_DELETED,
};

// Every analysis document below the document its $REF names, sorted by source database
// first; the run reads type, key and sequence number from the entries.
const TemplateView LOAD_VIEW{
    "LoadView",
    "SELECT @All",
    {{QORD_ITEM_DBID, "Database", TEMPLATE_COLUMN_SORTED},
     {QORD_ITEM_NAME, "Name"},
     {QORD_ITEM_TYPE, "Type"},
     {QORD_ITEM_KEY, "Key"},
     {QORD_ITEM_SEQUENCE, "Sequence"}},
};

// Every analysis document, for the look-ups of the entry points.
const TemplateView ALL_VIEW{
    "($ALL)",
    "SELECT @All",
    {{QORD_ITEM_CATEGORY, "Category", TEMPLATE_COLUMN_SORTED}, {QORD_ITEM_NAME, "Name"}, {QORD_ITEM_KEY, "Key"}},
};

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, TEMPLATE_TITLE, TEMPLATE_NAME, &db);
  InitElementTypeMessageMap();
  for (const auto& [code, message] : ElementTypeMessageMap)
    if (status == NOERROR) status = AddTemplateForm(db, TemplateForm{code.c_str(), COMMON_FIELDS});
  for (const TemplateView* view : {&LOAD_VIEW, &ALL_VIEW})
    if (status == NOERROR) status = AddTemplateView(db, *view);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return RunTemplateProgram(argc, argv, "qordtemplate", BuildTemplate); }

// Builds the analysis template every analysis database is made from: a form per document
// code with the items every analysis document carries, the view "LoadView" through which a
// run finds an earlier analysis, and the view "($ALL)". Given the sample rules' file name
// instead, builds a rules database for audits: its two views and a handful of rules in two
// classes. Run at build time with the platform's data directory (RIVOV_DATA) set to the
// output folder and the file name as the argument.
#include <cstring>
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

// The sample rules database: not installed, made for the tests and the main job.
constexpr char SAMPLE_RULES_FILE[] = "qordrules.nsf";
constexpr char SAMPLE_RULES_TITLE[] = "Orimex Sample Rules";
constexpr char SAMPLE_RULES_TEMPLATE[] = "QORDRules";

// A rule document's items, in the order a rule is written; a class document's one item.
const std::vector<const char*> RULE_FIELDS = {"frlName", "frlClass", "ApplyToType", "ApplyTo",
                                              "frlSeverity", "FilterEnabled", "formula"};
constexpr char CLASS_ITEM[] = "clClassName";

// Every rule, by group and name; the classes a rule may be run with.
const TemplateView RULES_VIEW{
    "filterslookup",
    "SELECT Form = \"Filter\"",
    {{"ApplyToType", "Applies to", TEMPLATE_COLUMN_SORTED}, {"frlName", "Rule", TEMPLATE_COLUMN_SORTED},
     {"frlClass", "Class"}, {"frlSeverity", "Severity"}, {"FilterEnabled", "Enabled"}},
};
const TemplateView CLASSES_VIEW{
    "filterclasses",
    "SELECT Form = \"FilterClass\"",
    {{CLASS_ITEM, "Class", TEMPLATE_COLUMN_SORTED}},
};

struct SampleRule {
  const char* name;
  const char* ruleClass;
  const char* group;      // a document code or "SearchAll", "AllDesigns", "AllComponents"
  const char* appliesTo;  // keys the duplicate tables of the custom functions
  const char* severity;
  const char* formula;
};
const SampleRule SAMPLE_RULES[] = {
    {"Form title used twice", "Standards", "CFRM00", "Forms", "High", "KRVTitleDuplicate(fobjName)"},
    {"Unnamed analysis document", "Standards", "SearchAll", "Everything", "Low", "fspvName_WB = \"\""},
    {"Design element without a signature", "Standards", "AllDesigns", "Design elements", "Medium",
     "@IsUnavailable(fobjSignature)"},
    {"Part named with a blank", "Standards", "AllComponents", "Parts", "Low",
     "Form != \"CDBP00\" & @Contains(fspvName_WB; \" \")"},
    {"Large design element", "Performance", "AllDesigns", "Design elements", "Medium", "fobjSize > 32000"},
    {"View named after everything", "Performance", "CVEW00", "Views", "Low",
     "KRVSearchAll(0; \"All\") & @Contains(fspvName_WB; \"All\")"},
};
const char* const SAMPLE_CLASSES[] = {"Standards", "Performance"};

STATUS SaveTexts(DBHANDLE db, const std::vector<std::pair<const char*, const char*>>& items) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NoteCreate(db, &note);
  for (const auto& [name, value] : items)
    if (status == NOERROR) status = ItemSetText(note, name, value, static_cast<uint16_t>(std::strlen(value)));
  if (status == NOERROR) status = NoteSave(note, 0);
  if (note) NoteClose(note);
  return status;
}

STATUS BuildSampleRules(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, SAMPLE_RULES_TITLE, SAMPLE_RULES_TEMPLATE, &db);
  if (status == NOERROR) status = AddTemplateForm(db, TemplateForm{"Filter", RULE_FIELDS});
  if (status == NOERROR) status = AddTemplateForm(db, TemplateForm{"FilterClass", {CLASS_ITEM}});
  for (const TemplateView* view : {&RULES_VIEW, &CLASSES_VIEW})
    if (status == NOERROR) status = AddTemplateView(db, *view);
  for (const SampleRule& rule : SAMPLE_RULES)
    if (status == NOERROR)
      status = SaveTexts(db, {{"Form", "Filter"}, {"frlName", rule.name}, {"frlClass", rule.ruleClass},
                              {"ApplyToType", rule.group}, {"ApplyTo", rule.appliesTo}, {"frlSeverity", rule.severity},
                              {"FilterEnabled", "Yes"}, {"formula", rule.formula}});
  for (const char* ruleClass : SAMPLE_CLASSES)
    if (status == NOERROR) status = SaveTexts(db, {{"Form", "FilterClass"}, {CLASS_ITEM, ruleClass}});
  if (db) DbClose(db);
  return status;
}

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, TEMPLATE_TITLE, TEMPLATE_NAME, &db);
  for (const char* code : AllDocumentCodes())
    if (status == NOERROR) status = AddTemplateForm(db, TemplateForm{code, COMMON_FIELDS});
  for (const TemplateView* view : {&LOAD_VIEW, &ALL_VIEW})
    if (status == NOERROR) status = AddTemplateView(db, *view);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const bool rules = argc == 2 && std::strcmp(argv[1], SAMPLE_RULES_FILE) == 0;
  return RunTemplateProgram(argc, argv, "qordtemplate", rules ? BuildSampleRules : BuildTemplate);
}

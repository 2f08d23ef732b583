// Builds the source-control templates at build time: the configuration template
// "NOLVAConfig.ntf" (the form of configuration documents and the views source control
// looks them up in), the log template "NOLVALogf.ntf" (the log documents' forms and their
// lookup views) and, for tests of older logs, "NOLVALogByPath.ntf" without the views by
// log key. Run with the platform's data directory (RIVOV_DATA) set to the output
// folder and the templates' file names as arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "design/templates/TemplateDesign.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/log/LogItems.h"
#include "rivov/rivov.h"

namespace {

// The configuration template: databases made from it name "NOLVAConfig" as their design
// template, and the configuration database chooser accepts only those.
constexpr char CONFIG_TEMPLATE_FILE[] = "NOLVAConfig.ntf";
constexpr char CONFIG_TEMPLATE_TITLE[] = "Nolva! Configuration";
constexpr char CONFIG_TEMPLATE_NAME[] = "NOLVAConfig";

constexpr char CONFIG_SELECTION[] = "SELECT Form = \"NOLVAConfig\"";
// The key of "NOLVAConfigByPath" and of the log's views by path: the database's network path
// with the server abbreviated and every backslash turned into "/", as the suite normalises
// database paths.
constexpr char CONFIG_KEY_ITEM[] = "$NOLVAConfigKey";
#define DATABASE_PATH_KEY_FORMULA                                                                                   \
  "@ReplaceSubstring(@If($NOLVADatabaseServer = \"\"; \"\"; @Name([Abbreviate]; $NOLVADatabaseServer) + \"!!\") + " \
  "$NOLVADatabasePath; \"\\\\\"; \"/\")"
constexpr char CONFIG_KEY_FORMULA[] = DATABASE_PATH_KEY_FORMULA;

const TemplateForm CONFIG_FORM{
    NOLVA_CONFIG_FORM,
    {NOLVA_ITEM_DBID, NOLVA_ITEM_LOG_KEY, NOLVA_ITEM_PROJECT, NOLVA_ITEM_DATABASE, NOLVA_ITEM_DATABASE_SERVER,
     NOLVA_ITEM_DATABASE_PATH, NOLVA_ITEM_LOG_SERVER, NOLVA_ITEM_LOG_PATH, NOLVA_ITEM_LOG_ARCHIVE_SERVER,
     NOLVA_ITEM_LOG_ARCHIVE_PATH, NOLVA_ITEM_ACTIVE, NOLVA_ITEM_WATCH_DATA, NOLVA_ITEM_WATCH_LINKED,
     NOLVA_ITEM_NOTE_COMMENT, NOLVA_ITEM_FORCE_COMMENT_ON, NOLVA_ITEM_FORCE_COMMENTS, NOLVA_AUTH_ITEMS[0],
     NOLVA_AUTH_ITEMS[1], NOLVA_AUTH_ITEMS[2], NOLVA_AUTH_ITEMS[3], NOLVA_AUTH_ITEMS[4], NOLVA_AUTH_ITEMS[5],
     NOLVA_ITEM_ISSUE_DB_SERVER, NOLVA_ITEM_ISSUE_DB_PATH, NOLVA_ITEM_ISSUE_DB_VIEW, NOLVA_ITEM_ISSUE_DB_FORMULA,
     NOLVA_ITEM_ISSUE_NUMBER_FIELD, NOLVA_ITEM_ISSUE_DESC_FIELD, NOLVA_ITEM_FORCE_ISSUE, NOLVA_ITEM_SELECT_METHOD}};

const TemplateView CONFIG_VIEWS[] = {
    {"NOLVAConfigByPath",
     CONFIG_SELECTION,
     {{CONFIG_KEY_ITEM, "Database", TEMPLATE_COLUMN_SORTED, CONFIG_KEY_FORMULA},
      {NOLVA_ITEM_PROJECT, "Project"}}},
    {"NOLVAProject",
     "SELECT Form = \"NOLVAConfig\" & $NOLVAProject != \"\"",
     {{NOLVA_ITEM_PROJECT, "Project", TEMPLATE_COLUMN_SORTED}, {NOLVA_ITEM_DATABASE, "Database"}}},
    {"NOLVAConfig",
     CONFIG_SELECTION,
     {{NOLVA_ITEM_PROJECT, "Project", TEMPLATE_COLUMN_SORTED},
      {NOLVA_ITEM_DATABASE, "Database"},
      {NOLVA_ITEM_DATABASE_SERVER, "Server"},
      {NOLVA_ITEM_DATABASE_PATH, "Path"},
      {NOLVA_ITEM_ACTIVE, "Active"}}},
};

STATUS BuildConfigTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, CONFIG_TEMPLATE_TITLE, CONFIG_TEMPLATE_NAME, &db);
  if (status == NOERROR) status = AddTemplateForm(db, CONFIG_FORM);
  for (const TemplateView& view : CONFIG_VIEWS)
    if (status == NOERROR) status = AddTemplateView(db, view);
  if (db) DbClose(db);
  return status;
}

// The log template: databases made from it name "NOLVALog" as their design template.
constexpr char LOG_TEMPLATE_FILE[] = "NOLVALogf.ntf";
constexpr char LOG_BY_PATH_TEMPLATE_FILE[] = "NOLVALogByPath.ntf";
constexpr char LOG_TEMPLATE_TITLE[] = "Nolva! Log";
constexpr char LOG_TEMPLATE_NAME[] = "NOLVALog";

// Fields of the log documents' forms: what every entry carries, then what some kinds add.
const std::vector<const char*> LOG_COMMON_FIELDS = {
    NOLVA_ITEM_FORM,          LOG_ITEM_NOTE_CLASS,      LOG_ITEM_COMMENT,       LOG_ITEM_VERSION_LABEL,
    SOURCE_CONTROL_TIME_ITEM, LOG_ITEM_ACTUAL_USER,     LOG_ITEM_USER,          LOG_ITEM_UNID,
    NOLVA_ITEM_DBID,          NOLVA_ITEM_LOG_KEY,       NOLVA_ITEM_PROJECT,     NOLVA_ITEM_DATABASE,
    NOLVA_ITEM_DATABASE_SERVER, NOLVA_ITEM_DATABASE_PATH, LOG_ITEM_TYPE,        LOG_ITEM_NAME,
    LOG_ITEM_DISPLAY_NAME,    LOG_ITEM_ISSUE_LIST,      LOG_ITEM_ISSUE_NUMBERS, LOG_ITEM_ISSUE_ENCODED,
    LOG_ITEM_ISSUE_DATABASE,  LOG_ITEM_CLIENT_VERSION};

struct LogFormFields {
  const char* form;
  std::vector<const char*> extra;
};
const LogFormFields LOG_FORMS[] = {
    {NOLVA_LOG_FORMS[NOLVA_LOG_LABEL], {LOG_ITEM_VERSION_NUMBERS[0], LOG_ITEM_VERSION_NUMBERS[1], LOG_ITEM_VERSION_NUMBERS[2]}},
    {NOLVA_LOG_FORMS[NOLVA_LOG_HISTORY], {LOG_ITEM_REVISION}},
    {NOLVA_LOG_FORMS[NOLVA_LOG_DELETE], {}},
    {NOLVA_LOG_FORMS[NOLVA_LOG_GRAB], {LOG_ITEM_GRABBED_FROM}},
    {NOLVA_VERSION_FORM, {LOG_ITEM_VERSION_NUMBERS[0], LOG_ITEM_VERSION_NUMBERS[1], LOG_ITEM_VERSION_NUMBERS[2],
                          "$NOLVAOriginalName", "$NOLVAODSVersion", "$FILE"}},
};

// The lookup views' key column: a database key, or a database key and the element's
// universal id; by log key, or by the database's normalised path.
constexpr char LOG_KEY_ITEM[] = "$NOLVALookupKey";
constexpr char LOG_DATABASE_KEY_BY_KEY[] = "$NOLVALogKey";
constexpr char LOG_DATABASE_KEY_BY_PATH[] = DATABASE_PATH_KEY_FORMULA;
constexpr char LOG_ELEMENT_KEY_BY_KEY[] = "$NOLVALogKey + $NOLVAUNID";
constexpr char LOG_ELEMENT_KEY_BY_PATH[] = DATABASE_PATH_KEY_FORMULA " + $NOLVAUNID";

// Each lookup view: its names, the entries it holds, its key, and the summaries it shows
// after the key and the time (newest first within a key).
struct LogViewSpec {
  LogLookupView names;
  const char* selection;
  bool elementKey;
  std::vector<const char*> shown;
};
#define LOG_FORM_IS(kind) "Form = \"" kind "\""
const LogViewSpec LOG_VIEWS[] = {
    {LOG_VIEW_LATEST,
     "SELECT " LOG_FORM_IS("NOLVAHistory") " | " LOG_FORM_IS("NOLVADelete") " | " LOG_FORM_IS("NOLVAGrab") " | "
         LOG_FORM_IS("NOLVAVersion"),
     true,
     {NOLVA_ITEM_FORM, LOG_ITEM_REVISION, LOG_ITEM_DISPLAY_NAME}},
    {LOG_VIEW_ALL,
     "SELECT " LOG_FORM_IS("NOLVAHistory") " | " LOG_FORM_IS("NOLVADelete") " | " LOG_FORM_IS("NOLVAGrab") " | "
         LOG_FORM_IS("NOLVALabel"),
     true,
     {NOLVA_ITEM_FORM, LOG_ITEM_REVISION, LOG_ITEM_DISPLAY_NAME, LOG_ITEM_USER, LOG_ITEM_COMMENT}},
    {LOG_VIEW_CHANGES,
     "SELECT " LOG_FORM_IS("NOLVAHistory") " | " LOG_FORM_IS("NOLVADelete"),
     false,
     {NOLVA_ITEM_FORM, LOG_ITEM_UNID}},
    {LOG_VIEW_LABELS, "SELECT " LOG_FORM_IS("NOLVALabel"), false, {LOG_ITEM_COMMENT, LOG_ITEM_VERSION_LABEL}},
    {LOG_VIEW_DELETED,
     "SELECT " LOG_FORM_IS("NOLVADelete"),
     false,
     {LOG_ITEM_UNID, LOG_ITEM_DISPLAY_NAME, LOG_ITEM_TYPE, LOG_ITEM_USER, LOG_ITEM_COMMENT}},
};
#undef LOG_FORM_IS
// The marker view of logs whose entries carry issues.
const TemplateView LOG_ISSUE_VIEW{LOG_VIEW_ISSUES,
                                  "SELECT " "$NOLVAIssueListNumbers != \"\"",
                                  {{LOG_ITEM_ISSUE_NUMBERS, "Issue", TEMPLATE_COLUMN_SORTED},
                                   {SOURCE_CONTROL_TIME_ITEM, "Time"},
                                   {LOG_ITEM_DISPLAY_NAME, "Element"}}};

TemplateView LogView(const LogViewSpec& spec, bool byKey) {
  const char* key = spec.elementKey ? (byKey ? LOG_ELEMENT_KEY_BY_KEY : LOG_ELEMENT_KEY_BY_PATH)
                                    : (byKey ? LOG_DATABASE_KEY_BY_KEY : LOG_DATABASE_KEY_BY_PATH);
  TemplateView view{byKey ? spec.names.byKey : spec.names.byPath, spec.selection, {}};
  view.columns.push_back({LOG_KEY_ITEM, "Key", TEMPLATE_COLUMN_SORTED, key});
  view.columns.push_back(
      {SOURCE_CONTROL_TIME_ITEM, "Time", TEMPLATE_COLUMN_SORTED | TEMPLATE_COLUMN_DESCENDING});
  for (const char* item : spec.shown) view.columns.push_back({item, item});
  return view;
}

STATUS BuildLogDesign(const char* path, bool withKeyViews) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, LOG_TEMPLATE_TITLE, LOG_TEMPLATE_NAME, &db);
  for (const LogFormFields& form : LOG_FORMS) {
    TemplateForm design{form.form, LOG_COMMON_FIELDS};
    design.fields.insert(design.fields.end(), form.extra.begin(), form.extra.end());
    if (status == NOERROR) status = AddTemplateForm(db, design);
  }
  for (const LogViewSpec& spec : LOG_VIEWS) {
    if (status == NOERROR && withKeyViews) status = AddTemplateView(db, LogView(spec, true));
    if (status == NOERROR) status = AddTemplateView(db, LogView(spec, false));
  }
  if (status == NOERROR) status = AddTemplateView(db, LOG_ISSUE_VIEW);
  if (db) DbClose(db);
  return status;
}

STATUS BuildLogTemplate(const char* path) { return BuildLogDesign(path, true); }
STATUS BuildLogByPathTemplate(const char* path) { return BuildLogDesign(path, false); }

struct TemplateBuilder {
  const char* file;
  STATUS (*build)(const char* path);
};
constexpr TemplateBuilder TEMPLATES[] = {
    {CONFIG_TEMPLATE_FILE, BuildConfigTemplate},
    {LOG_TEMPLATE_FILE, BuildLogTemplate},
    {LOG_BY_PATH_TEMPLATE_FILE, BuildLogByPathTemplate},
};

const TemplateBuilder* FindTemplate(const char* file) {
  for (const TemplateBuilder& builder : TEMPLATES)
    if (std::strcmp(builder.file, file) == 0) return &builder;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nolvatemplates FILE... (made in the data directory; known: %s %s %s)\n",
                 CONFIG_TEMPLATE_FILE, LOG_TEMPLATE_FILE, LOG_BY_PATH_TEMPLATE_FILE);
    return 2;
  }
  for (int index = 1; index < argc; ++index)
    if (!FindTemplate(argv[index])) {
      std::fprintf(stderr, "nolvatemplates: %s: not a template this program makes\n", argv[index]);
      return 2;
    }
  if (STATUS status = RivovInit()) {
    std::fprintf(stderr, "nolvatemplates: the platform did not start (status %u)\n", status);
    return 1;
  }
  int result = 0;
  for (int index = 1; index < argc && result == 0; ++index)
    if (const STATUS status = FindTemplate(argv[index])->build(argv[index])) {
      std::fprintf(stderr, "nolvatemplates: %s: status %u\n", argv[index], status);
      result = 1;
    }
  RuntimeTerminate();
  return result;
}

// Builds the source-control templates at build time: the configuration template
// "NOLVAConfig.ntf" (the form of configuration documents and the views source control
// looks them up in). Run with the platform's data directory (RIVOV_DATA) set to the output
// folder and the templates' file names as arguments.
#include <cstdio>
#include <cstring>

#include "design/templates/TemplateDesign.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "rivov/rivov.h"

namespace {

// The configuration template: databases made from it name "NOLVAConfig" as their design
// template, and the configuration database chooser accepts only those.
constexpr char CONFIG_TEMPLATE_FILE[] = "NOLVAConfig.ntf";
constexpr char CONFIG_TEMPLATE_TITLE[] = "Nolva! Configuration";
constexpr char CONFIG_TEMPLATE_NAME[] = "NOLVAConfig";

constexpr char CONFIG_SELECTION[] = "SELECT Form = \"NOLVAConfig\"";
// The key of "NOLVAConfigByPath": the database's network path with the server abbreviated
// and every backslash turned into "/", as the suite normalises database paths.
constexpr char CONFIG_KEY_ITEM[] = "$NOLVAConfigKey";
constexpr char CONFIG_KEY_FORMULA[] =
    "@ReplaceSubstring(@If($NOLVADatabaseServer = \"\"; \"\"; @Name([Abbreviate]; $NOLVADatabaseServer) + \"!!\") + "
    "$NOLVADatabasePath; \"\\\\\"; \"/\")";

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

struct TemplateBuilder {
  const char* file;
  STATUS (*build)(const char* path);
};
constexpr TemplateBuilder TEMPLATES[] = {
    {CONFIG_TEMPLATE_FILE, BuildConfigTemplate},
};

const TemplateBuilder* FindTemplate(const char* file) {
  for (const TemplateBuilder& builder : TEMPLATES)
    if (std::strcmp(builder.file, file) == 0) return &builder;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nolvatemplates FILE... (made in the data directory; known: %s)\n",
                 CONFIG_TEMPLATE_FILE);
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

// Builds the profiler's configuration template at build time: the form of the per-agent
// documents the server hook reads and a view listing them. Run with the platform's data
// directory (RIVOV_DATA) set to the output folder and the template's file name as the argument.
#include "common/ProfilerConfigDocument.h"
#include "design/templates/TemplateDesign.h"
#include "rivov/rivov.h"

namespace {

// The template's identity.
constexpr char TEMPLATE_TITLE[] = "Korvane Profiler Configuration";
constexpr char TEMPLATE_NAME[] = "KRVProfilerConfig";

const TemplateForm AGENT_FORM{
    "Agent Profile|AgentProfile",
    {PROFCONFIG_ITEM_ENABLED, PROFCONFIG_ITEM_DATABASE_PATH, PROFCONFIG_ITEM_DATABASE_TITLE, PROFCONFIG_ITEM_TITLE,
     PROFCONFIG_ITEM_AGENT_ID, PROFCONFIG_ITEM_AGENT_UNID, PROFCONFIG_ITEM_RUN_COUNT, PROFCONFIG_ITEM_FLAGS,
     PROFCONFIG_ITEM_USER, PROFCONFIG_ITEM_SERVER_TASK}};

const TemplateView AGENTS_VIEW{
    "Agents|Agents",
    "SELECT Form = \"AgentProfile\"",
    {{PROFCONFIG_ITEM_DATABASE_PATH, "Database", TEMPLATE_COLUMN_SORTED},
     {PROFCONFIG_ITEM_TITLE, "Agent", TEMPLATE_COLUMN_SORTED},
     {PROFCONFIG_ITEM_ENABLED, "Enabled"},
     {PROFCONFIG_ITEM_RUN_COUNT, "Runs left"},
     {PROFCONFIG_ITEM_FLAGS, "Timing"},
     {PROFCONFIG_ITEM_USER, "User"}},
};

STATUS BuildTemplate(const char* path) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = CreateTemplateDatabase(path, TEMPLATE_TITLE, TEMPLATE_NAME, &db);
  if (status == NOERROR) status = AddTemplateForm(db, AGENT_FORM);
  if (status == NOERROR) status = AddTemplateView(db, AGENTS_VIEW);
  if (db) DbClose(db);
  return status;
}

}  // namespace

int main(int argc, char** argv) { return RunTemplateProgram(argc, argv, "samreltemplate", BuildTemplate); }

// Reading the last choices of the interactive analysis.
#include "setup/AnalysisSetupChoice.h"

#include "core/databases/DbPaths.h"
#include "core/settings/SuiteSettings.h"

namespace {

// A network path kept under `key`, split; false (both parts empty) when it is missing or
// does not split.
bool ReadNetPath(const char* key, CKRVString* server, CKRVString* file) {
  CKRVString path;
  if (ReadIniString(QORD_SETTINGS_SECTION, key, &path) && SplitNetPath(path.GetText(), server, file) == 0) return true;
  *server = CKRVString();
  *file = CKRVString();
  return false;
}

}  // namespace

void ReadAnalysisSetupChoice(AnalysisSetupChoice* choice) {
  if (!ReadNetPath(QORD_KEY_LAST_USED, &choice->analysisServer, &choice->analysisPath))
    choice->analysisPath = CKRVString(QORD_DEFAULT_ANALYSIS_FILE);
  choice->auditEnabled = ReadIniInt(QORD_SETTINGS_SECTION, QORD_KEY_VERIFY_FILTERS) > 0;
  ReadNetPath(QORD_KEY_FILTERS_IN, &choice->rulesServer, &choice->rulesPath);
  ReadNetPath(QORD_KEY_FILTERS_OUT, &choice->outputServer, &choice->outputPath);
  if (!ReadIniString(QORD_SETTINGS_SECTION, QORD_KEY_FILTER_CLASS, &choice->filterClass))
    choice->filterClass = CKRVString();
}

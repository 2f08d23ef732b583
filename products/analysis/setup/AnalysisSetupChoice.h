// AnalysisSetupChoice: what the interactive analysis asks of the user. The flow reads it
// from the suite's settings file, the start window's pages edit it, and the flow writes
// the choices that were used back.
#pragma once
#include "core/string/KRVString.h"
#include "design/dialogs/DesignTypeSelection.h"

// The settings section and its keys; the file outlives versions of the library.
constexpr char QORD_SETTINGS_SECTION[] = "Orimex";
constexpr char QORD_KEY_LAST_USED[] = "QORDLastUsed";
constexpr char QORD_KEY_VERIFY_FILTERS[] = "QORDVerifyFilters";
constexpr char QORD_KEY_FILTERS_IN[] = "QORDLastFiltersIn";
constexpr char QORD_KEY_FILTERS_OUT[] = "QORDLastFiltersOut";
constexpr char QORD_KEY_FILTER_CLASS[] = "QORDLastFilterClass";
constexpr char QORD_KEY_TEMPLATE[] = "QORDTemplate";

// The analysis database offered when none was used before.
constexpr char QORD_DEFAULT_ANALYSIS_FILE[] = "ANALYSIS.NSF";

struct AnalysisSetupChoice {
  CKRVString analysisServer;  // "" = this machine
  CKRVString analysisPath;
  int incremental = 1;
  int auditEnabled = 0;
  CKRVString rulesServer, rulesPath;
  CKRVString outputServer, outputPath;
  CKRVString filterClass;
  DesignTypeSelection* selection = nullptr;  // the caller's; the design page edits it
};

// The last choices from the settings file (the selection is left alone).
void ReadAnalysisSetupChoice(AnalysisSetupChoice* choice);

// The scripted analysis: an analysis (and, when asked, the audit that follows it) of
// databases named by path, with no start window, as the library's scripted exports run it.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

// Flag bits of the scripted exports; callers' scripts pass these values.
enum : uint32_t {
  QORD_SCRIPT_SILENT = 0x01,         // the audit export installs no callback
  QORD_SCRIPT_NO_CREATE = 0x02,      // a missing analysis database is not made (and, for
                                     // the plain analysis, elements are re-analysed only when changed)
  QORD_SCRIPT_FULL = 0x04,           // re-analyse every element
  QORD_SCRIPT_NO_ACL_ENTRIES = 0x10,
  QORD_SCRIPT_NO_ANALYSIS = 0x20,
};

// The template of a new analysis database when the caller names none, and the defaults
// of the short export.
constexpr char QORD_DEFAULT_TEMPLATE[] = "trelqord.ntf";
constexpr char QORD_DEFAULT_TITLE[] = "Korvane Design Analysis";

struct ScriptedAnalysisRequest {
  const char* sourcePath = nullptr;
  const char* analysisPath = nullptr;
  const char* title = nullptr;
  const char* templateName = nullptr;  // empty: QORD_DEFAULT_TEMPLATE
  const char* typeSelection = nullptr;  // type codes joined by "-"; empty: the default types
  uint32_t flags = 0;
  // The audit's databases and rule class (the audit export only).
  const char* rulesPath = nullptr;
  const char* outputPath = nullptr;
  const char* outputTitle = nullptr;
  const char* filterClass = nullptr;
};

// QORDAnalyze2: the analysis alone, no callback installed; a failing run's status comes
// back with STATUS_REPORTED_BIT, a failure before it as it is.
KRVSTATUS RunScriptedAnalysis(const ScriptedAnalysisRequest& request);
// QORDAnalyzeAndAudit: the analysis and the audit, AnalysisHostUICallback installed unless
// QORD_SCRIPT_SILENT; failures of the rules database and of the run are reported.
KRVSTATUS RunScriptedAnalysisAndAudit(const ScriptedAnalysisRequest& request);

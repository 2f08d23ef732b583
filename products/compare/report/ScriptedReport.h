// The scripted report exports' flow: the two compared databases and the report database
// opened by path (the report database made from the template when missing, an existing
// one checked to be a report database apart from both), the report run, every problem
// reported through the library's callback unless the run is silent.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

// The lowest log level the compare application shows in a box: errors only.
constexpr int VARIX_LOG_THRESHOLD = HUI_LEVEL_ERROR;

// The report template an empty template name means, and the title of a database made
// from it.
constexpr char DEFAULT_REPORT_TEMPLATE[] = "vezezed.izi";
constexpr char NEW_REPORT_DATABASE_TITLE[] = "Varix Reports";

// The exports' arguments (LMBCS, NUL-terminated; any may be null, read as empty).
struct ScriptedReportRequest {
  const char* firstPath = nullptr;
  const char* secondPath = nullptr;
  const char* reportPath = nullptr;
  const char* title = nullptr;
  const char* viewName = nullptr;  // null: the design report
  const char* templateName = nullptr;
  uint32_t flags = 0;
};

// 0, or a status with bit 0x8000 (reported unless silent): a path or view name not given
// (MSG_NO_FIRST_DATABASE, MSG_NO_SECOND_DATABASE, MSG_NO_REPORT_DATABASE, MSG_NO_VIEW_GIVEN),
// a path that cannot be opened or names a directory (540), a template that does not open
// or a report database that cannot be made, an existing report database that is one of
// the compared ones (MSG_REPORT_IS_COMPARED) or not made from the report template
// (MSG_NOT_A_REPORT_DATABASE), a view missing on a side (MSG_VIEW_NOT_FOUND), or the
// report's failure. Nothing is written before every check passed; every opened database
// is closed, and a report database the run made is removed again when the run fails.
KRVSTATUS RunScriptedReport(const ScriptedReportRequest& request);

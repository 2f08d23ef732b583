// The scripted report exports' flow: the two compared databases and the report database
// opened by path (the report database made from the template when missing), the report
// run, every problem reported through the library's callback unless the run is silent.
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

// 0, or a status with bit 0x8000 (reported unless silent): a path that cannot be opened
// or names a directory (540), a report database that cannot be made, a view missing on a
// side (MSG_VIEW_NOT_FOUND), or the report's failure. Every opened database is closed.
KRVSTATUS RunScriptedReport(const ScriptedReportRequest& request);

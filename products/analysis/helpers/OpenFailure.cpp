// Reporting databases that did not open.
#include "helpers/OpenFailure.h"

#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"

KRVSTATUS ReportOpenFailure(KRVSTATUS status, const char* path) {
  // The status is returned without the bit being added, so passing the same unreported status here
  // twice gives two error lines.
  if (!(status & STATUS_REPORTED_BIT)) {
    CKRVString text;
    LoadMessageString(status, &text);
    ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, text.GetText(), path);
  }
  return status;
}

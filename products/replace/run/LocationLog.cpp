// Writing a run's log lines at the location path.
#include "run/LocationLog.h"

#include <cstdarg>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "richtext/location/LocationPath.h"

namespace {

// The location code of an element's own entry.
constexpr int32_t kElementLocation = 7;

}  // namespace

void EnterElementLocation(CKRVLocationPath* path, const char* name) {
  if (!path) return;
  path->Unwind();
  path->Push(kElementLocation, name);
  path->MarkTopTransient();
}

void LogAtLocation(CKRVLocationPath* path, uint32_t logFlags, const char* text) {
  if (path)
    path->ReportLine(logFlags, text);
  else
    SendHostUI(HUI_LOG, logFlags, reinterpret_cast<HUIVALUE>(text));
}

void LogMessageAtLocation(CKRVLocationPath* path, uint32_t logFlags, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  LogAtLocation(path, logFlags, text);
}

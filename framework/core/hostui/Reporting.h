// Report lines through the host callback (kind 1): a product message formatted with its
// arguments, a printf-style line, or the text of a status. A status already reported
// (bit 0x8000) is not sent.
#pragma once
#include <cstdarg>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

// The callback's result; 0 when no slot is set.
HUIVALUE ReportMessage(int level, KRVSTATUS id, ...);
HUIVALUE ReportMessageV(int level, KRVSTATUS id, va_list arguments);
// A line formatted printf-style (cut at a whole character within FORMAT_TEXT_BUFFER bytes)
// sent at `level`; the callback's result, 0 when no slot is set.
HUIVALUE HostLogPrintf(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The callback's result; 0 for a reported status, MSG_STRING_NOT_FOUND when the status has no text.
HUIVALUE ReportStatus(int level, KRVSTATUS status);

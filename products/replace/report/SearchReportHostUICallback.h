// The host callback of a run that writes a report: every log line is copied into the
// report's body in the font of its level, and every call is handed on to the search
// window's callback when the run has a window.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"

// The search window's callback, which interactive runs hand every call on to; the
// framework's default until the progress window installs its own.
extern HostUICallbackProc SearchWindowCallback;

// The platform font id a log line of the level is written in.
uint32_t SearchReportFontOfLevel(uint32_t level);

// `userData` is the run's SearchReport.
HUIVALUE SearchReportHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* userData);

// The host callback of an interactive run without a report: log lines, the message line
// and progress go to the run's progress window, which it opens at the start of the run
// and waits on at the end; questions and everything else go to the framework's default.
#pragma once
#include "core/hostui/HostUICallback.h"

HUIVALUE SearchHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);

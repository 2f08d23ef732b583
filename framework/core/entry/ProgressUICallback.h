// ProgressUICallback: the host callback a product's run installs. Log lines of the
// product's level or above become message boxes; progress drives the framework's window;
// the rest is the framework's default handling.
#pragma once
#include "core/hostui/HostUICallback.h"

// The lowest log level shown as a box, for the runs of this module (warnings by default).
void SetProgressLogThreshold(int level);
int ProgressLogThreshold();

HUIVALUE ProgressUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);

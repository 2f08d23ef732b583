// AnalysisHostUICallback: the host callback of the analysis's entries. Error lines become
// message boxes, progress drives the analysis's own window (CDBQORDNProgress), the rest is
// the framework's default handling.
#pragma once
#include "core/hostui/HostUICallback.h"

// Log lines of this level and above are shown in a box, the others dropped.
constexpr int QORD_LOG_THRESHOLD = HUI_LEVEL_ERROR;

HUIVALUE AnalysisHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);

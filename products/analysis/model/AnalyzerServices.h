// Writers the form family's analyzers call whose analyzers live elsewhere: the auto-launch
// items of a form or page. Defined with the other analyzer services.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// "ffrlType" and the auto-launch items from $AUTOLAUNCH.
KRVSTATUS WriteAutoLaunchProperties(NOTEHANDLE analysisNote, NOTEHANDLE designNote);

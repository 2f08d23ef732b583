// Writers the form family's analyzers call beside their own items: the auto-launch items of
// a form or page (model/AutoLaunch.cpp).
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// "ffrlType" and, for OLE objects, the "ffrlOLE" items from the first record of $AUTOLAUNCH;
// the earlier ones removed first. Always 0.
KRVSTATUS WriteAutoLaunchProperties(NOTEHANDLE analysisNote, NOTEHANDLE designNote);

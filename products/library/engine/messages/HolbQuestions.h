// Questions the library manager asks through the host callback: a message formatted with
// its arguments in an OK box, in a Yes/No box, or in a Yes/No/Cancel box that may offer "Yes to all" and
// "No to all".
#pragma once
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

// True when the user answered Yes.
bool AskHolbYesNo(KRVSTATUS question, ...);
// The answer itself (HUI_RESULT_*; 0 without a callback), for questions where only No stops.
HUIVALUE AskHolbYesNoAnswer(KRVSTATUS question, ...);
// A message the user must see, in an OK box.
void ShowHolbMessage(KRVSTATUS message, ...);
// The button pressed (HUI_RESULT_*) in the box that may offer answers for all; they are
// offered with `offerAll`.
HUIVALUE AskHolbYesNoCancel(bool offerAll, KRVSTATUS question, ...);

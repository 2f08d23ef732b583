// Questions the library manager asks through the host callback: a message formatted with
// its arguments in a Yes/No box.
#pragma once
#include "core/messages/MessageTable.h"

// True when the user answered Yes.
bool AskHolbYesNo(KRVSTATUS question, ...);

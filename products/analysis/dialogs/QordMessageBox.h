// The message boxes of the analysis's start window and flow: a product message, or the text
// of a platform status, shown with OK through the host callback (kind 513, which a plug-in's
// callback passes on as well, where log lines would not reach the user).
#pragma once
#include "core/messages/MessageTable.h"

void ShowQordMessage(KRVSTATUS id);

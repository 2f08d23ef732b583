// Messages the comparison's dialogs show through the host callback: an OK box with a
// product message or a platform status text, and a Yes/No question.
#pragma once
#include "core/messages/MessageTable.h"

void ShowMessageText(KRVSTATUS id);
// True when the user answered Yes.
bool AskYesNo(KRVSTATUS question);

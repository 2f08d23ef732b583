// Product messages as user-interface text (UTF-16), for labels and controls.
#pragma once
#include <string>

#include "core/messages/MessageTable.h"

// The text of message `id` in the selected language, converted from LMBCS.
std::u16string LoadMessageWide(KRVSTATUS id);

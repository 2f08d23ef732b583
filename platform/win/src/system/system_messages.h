// The system message table behind FormatMessage.
#pragma once
#include "minwindef.h"

namespace win::detail {

// The message's text (without the line break FormatMessage adds), or null.
const char16_t* SystemMessage(DWORD code);

}  // namespace win::detail

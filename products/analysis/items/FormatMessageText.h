// FormatMessageText: the formatter of the analyzers' descriptive texts, which grow piece by
// piece: a product message filled in printf manner and appended to what the text holds.
#pragma once
#include <cstddef>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// The message and the formatted piece each fit this many bytes, NUL included.
enum : size_t { FORMAT_MESSAGE_TEXT_BUFFER = 8192 };

// Appends message `id` formatted with the arguments (cut at a whole character within 8191
// bytes) to `out`; the status of loading the message.
KRVSTATUS FormatMessageText(KRVSTATUS id, CKRVString* out, ...);

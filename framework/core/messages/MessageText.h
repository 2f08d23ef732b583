// Loading and formatting messages: an id above 0xFFFF is a product message of the selected
// language, an id up to 0xFFFF a platform status whose text the platform gives. Texts come
// back in LMBCS.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Buffer sizes of the loading and reporting paths.
enum : size_t { MESSAGE_TEXT_BUFFER = 1024 };

// Bits of a platform status: the code, "already reported", and a bit ignored by lookups.
enum : uint32_t { STATUS_CODE_BITS = 0x3FFF, STATUS_REPORTED_BIT = 0x8000, STATUS_IGNORED_BIT = 0x4000 };

inline bool IsPlatformStatus(KRVSTATUS id) { return (id >> 16) == 0; }

// 0 when a text was stored; MSG_STRING_NOT_FOUND otherwise (a product id then gets "Undef:
// hhhh,hhhh").
KRVSTATUS LoadMessageText(KRVSTATUS id, char* buffer, size_t size);
KRVSTATUS LoadMessageString(KRVSTATUS id, CKRVString* out);

// Formats message `id` with printf arguments; a platform status text is inserted as a whole
// and never read as a format. The result is cut at a whole character to fit `size`.
void FormatMessageV(KRVSTATUS id, char* output, size_t size, va_list arguments);
KRVSTATUS FormatMessageString(KRVSTATUS id, CKRVString* out, ...);

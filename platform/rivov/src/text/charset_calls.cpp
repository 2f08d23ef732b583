// The character-set info calls: the platform's LMBCS set, the machine's native set and
// numbered sets loaded on request.
#include "charset_info.h"

RIVOV_API const CHARSETINFO* NativeCharSetInfo(void) { return &rivov::LmbcsInfo(); }

RIVOV_API const CHARSETINFO* SystemCharSetInfo(void) { return &rivov::NativeInfo(); }

RIVOV_API STATUS CharSetInfoLoad(uint16_t charset, const CHARSETINFO** info) {
  if (!info) return STATUS_ARGUMENT_INVALID;
  *info = nullptr;
  switch (charset) {
    case CHARSET_UTF8: *info = &rivov::Utf8Info(); return NOERROR;
    case CHARSET_LMBCS: *info = &rivov::LmbcsInfo(); return NOERROR;
    case CHARSET_NATIVE: *info = &rivov::NativeInfo(); return NOERROR;
    default: return STATUS_TEXT_NO_CHARSET;
  }
}

// Infos live as long as the process, so handing one back has nothing to free.
RIVOV_API void CharSetInfoRelease(const CHARSETINFO*) {}

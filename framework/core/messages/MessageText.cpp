// LoadMessageText and the formatting built on it.
#include "core/messages/MessageText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/messages/FrameworkMessages.h"
#include "core/string/LmbcsText.h"
#include "rivov/status.h"
#include "rivov/text.h"

namespace {

KRVSTATUS LoadStatusText(KRVSTATUS id, char* buffer, size_t size) {
  // The platform takes a 16-bit size; without the clamp a 65536-byte buffer would be passed as 0.
  uint16_t bufferSize = static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF));
  uint16_t length = StatusTextLoad(0, static_cast<KRVSTATUS>(id & STATUS_CODE_BITS), buffer, bufferSize);
  return length ? 0 : MSG_STRING_NOT_FOUND;
}

// Writes the high half and the code bits of the id in hex: 70000 (0x11170) gives "Undef:
// 0001,1170". `size` must be at least 1, which LoadMessageText checks, or `size - 1` would wrap.
KRVSTATUS LoadFallbackText(KRVSTATUS id, char* buffer, size_t size) {
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "Undef: %04x,%04x", id >> 16, id & STATUS_CODE_BITS);
  size_t length = std::min(std::strlen(fallback), size - 1);
  std::memcpy(buffer, fallback, length);
  buffer[length] = '\0';
  return MSG_STRING_NOT_FOUND;
}

}  // namespace

KRVSTATUS LoadMessageText(KRVSTATUS id, char* buffer, size_t size) {
  if (size == 0) return MSG_STRING_NOT_FOUND;
  if (IsPlatformStatus(id)) return LoadStatusText(id, buffer, size);
  // Clears both flag bits so that a flagged product id still finds its text. Table ids must
  // therefore have these bits clear: 81920 (0x14000) would be looked up as 65536.
  const char* text = FindMessageText(id & ~(STATUS_REPORTED_BIT | STATUS_IGNORED_BIT));
  if (!text) return LoadFallbackText(id, buffer, size);
  // Holds back one byte for the NUL written after the translation.
  uint32_t capacity = static_cast<uint32_t>(std::min<size_t>(size - 1, UINT32_MAX));
  uint32_t written = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, text, static_cast<uint32_t>(std::strlen(text)), buffer, capacity);
  // The min keeps the NUL inside the buffer even if the reported length exceeds the capacity.
  buffer[std::min(written, capacity)] = '\0';
  return 0;
}

KRVSTATUS LoadMessageString(KRVSTATUS id, CKRVString* out) {
  char buffer[MESSAGE_TEXT_BUFFER] = {};  // a status without text leaves it empty
  KRVSTATUS status = LoadMessageText(id, buffer, sizeof buffer);
  buffer[sizeof buffer - 1] = '\0';
  out->AssignCString(buffer);
  return status;
}

// The arguments must match the specifiers in the message's text in number and type;
// MSG_NOTE_UPDATE_ERROR, for one, takes three strings.
void FormatMessageV(KRVSTATUS id, char* output, size_t size, va_list arguments) {
  if (size == 0) return;
  char format[MESSAGE_TEXT_BUFFER];
  LoadMessageText(id, format, sizeof format);
  format[sizeof format - 1] = '\0';
  int length = IsPlatformStatus(id) ? std::snprintf(output, size, "%s", format)
                                    : std::vsnprintf(output, size, format, arguments);
  // A negative length means formatting failed, so the output is made empty rather than left with
  // partial contents.
  if (length < 0) {
    output[0] = '\0';
  } else if (static_cast<size_t>(length) >= size) {
    // vsnprintf returns the length the full text needs, so 12 with a size of 10 means only 9 bytes
    // were kept. The ninth may begin a multi-byte character, so the NUL moves back to the last
    // whole one.
    output[WholeCharBytes(output, static_cast<uint32_t>(size - 1), NativeCharSetInfo())] = '\0';
  }
}

// Returns 0 even when the message was not found; `out` then holds whatever FormatMessageV
// produced, such as the "Undef" text for a product id.
KRVSTATUS FormatMessageString(KRVSTATUS id, CKRVString* out, ...) {
  char formatted[FORMAT_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, out);
  FormatMessageV(id, formatted, sizeof formatted, arguments);
  va_end(arguments);
  out->AssignCString(formatted);
  return 0;
}

// Appending formatted messages.
#include "items/FormatMessageText.h"

#include <cstdarg>
#include <cstdio>

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "rivov/text.h"

KRVSTATUS FormatMessageText(KRVSTATUS id, CKRVString* out, ...) {
  char format[FORMAT_MESSAGE_TEXT_BUFFER];
  char piece[FORMAT_MESSAGE_TEXT_BUFFER];
  const KRVSTATUS status = LoadMessageText(id, format, sizeof format);
  // The format is terminated here so that reading it stays inside the buffer whatever the load
  // left there.
  format[sizeof format - 1] = '\0';
  va_list arguments;
  va_start(arguments, out);
  // A platform status text is taken whole, never read as a format.
  const int length = IsPlatformStatus(id) ? std::snprintf(piece, sizeof piece, "%s", format)
                                          : std::vsnprintf(piece, sizeof piece, format, arguments);
  va_end(arguments);
  // When formatting fails, `out` stays as it was and the load's status is answered.
  if (length < 0) return status;
  // The length is what the full text would have needed, so reaching the buffer size means it was
  // cut, and the end is moved back to a whole character.
  if (static_cast<size_t>(length) >= sizeof piece)
    piece[WholeCharBytes(piece, sizeof piece - 1, NativeCharSetInfo())] = '\0';
  out->Append(CKRVString(piece));
  return status;
}

// Formatting the message of a decoding failure.
#include "objectcode/code/IllegalArgumentException.h"

#include <cstdarg>

#include "core/string/LmbcsText.h"

// A negative length means formatting failed, so the buffer is not used and the message is empty;
// the exception is still returned.
CIllegalArgumentException CIllegalArgumentException::Formatted(const char* format, ...) {
  char text[FORMAT_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatTextV(text, format, arguments);
  va_end(arguments);
  return CIllegalArgumentException(CKRVString(length < 0 ? "" : text));
}

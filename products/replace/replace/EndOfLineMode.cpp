// Counting the line ends of a text.
#include "replace/EndOfLineMode.h"

#include "Scintilla.h"

int ChooseEndOfLineMode(const char16_t* text, size_t length, int current) {
  size_t pairs = 0, lonelyCr = 0, lonelyLf = 0;
  // The last character is not examined as a line end.
  const size_t end = length > END_OF_LINE_SCAN_LIMIT ? END_OF_LINE_SCAN_LIMIT : (length ? length - 1 : 0);
  for (size_t index = 0; index < end; ++index) {
    if (text[index] == u'\r' && text[index + 1] == u'\n') {
      ++pairs;
      ++index;
    } else if (text[index] == u'\r') {
      ++lonelyCr;
    } else if (text[index] == u'\n') {
      ++lonelyLf;
    }
  }
  if (pairs > lonelyCr && pairs > lonelyLf) return SC_EOL_CRLF;
  if (pairs == lonelyCr && pairs == lonelyLf) return current;
  if (lonelyLf >= lonelyCr && lonelyLf >= pairs) return SC_EOL_LF;
  return SC_EOL_CR;
}

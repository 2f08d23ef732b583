// Window titles of documents.
#include <cstring>
#include <string>

#include "rivov/formula.h"
#include "formula/formula_functions.h"

RIVOV_API STATUS WindowTitleFinish(const char* title, uint16_t length, NOTEID, char* out, uint16_t size) {
  if (out == nullptr || size == 0 || (title == nullptr && length != 0)) return STATUS_ARGUMENT_INVALID;
  std::string text(title ? title : "", std::min<uint16_t>(length, 1024));
  // An embedded NUL would end the title early for anyone reading it as a C string, so it becomes a
  // blank like the line breaks and tabs.
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t' || c == '\0') c = ' ';
  const size_t first = text.find_first_not_of(' ');
  // Blanks inside the title stay: "  a b " has its first character at 2 and its last at 4, giving
  // "a b".
  text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.empty()) text = "Untitled";
  // Whole characters only: the bytes of as many characters as fit.
  const size_t limit = std::min<size_t>(size, WINDOW_TITLE_MAX) - 1u;
  // A size of 1 leaves a limit of 0, so only the NUL is written.
  size_t bytes = 0;
  for (size_t offset : rivov::formula::CharOffsets(text))
    if (offset <= limit) bytes = offset;
  std::memcpy(out, text.data(), bytes);
  out[bytes] = '\0';
  return NOERROR;
}

// The argument in a product's command line.
#include "core/opendb/CommandLineArgument.h"

#include <cstring>

#include "core/string/WideText.h"

CKRVString CommandLineArgument(const char16_t* commandLine) {
  const CKRVString line = FromWideText(commandLine ? commandLine : u"");
  const char* text = line.GetText();
  if (text[0] != '"') return line;
  const char* closing = std::strchr(text + 1, '"');
  // For `"a b" x` the second quote is at offset 4, so the length is 4 - 0 - 1 = 3 and `a b` is
  // taken.
  return CKRVString(text + 1, closing ? static_cast<size_t>(closing - text - 1) : std::strlen(text + 1));
}

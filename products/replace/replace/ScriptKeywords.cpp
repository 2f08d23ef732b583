// Reading the keyword strings.
#include "replace/ScriptKeywords.h"

#include <vector>

#include "afxwin.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

// Builds the keyword set: ReadKeywords lower-cases each string resource and has it split here at
// line feeds, and ScriptKeywords keeps the result. Empty lines add nothing, and the last line
// needs no line feed.
void AddLines(const std::string& text, std::unordered_set<std::string>* keywords) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) keywords->insert(text.substr(start, end - start));
    start = end + 1;
  }
}

std::unordered_set<std::string> ReadKeywords() {
  std::unordered_set<std::string> keywords;
  for (unsigned id = SCRIPT_KEYWORDS_FIRST_STRING; id <= SCRIPT_KEYWORDS_LAST_STRING; ++id) {
    const char16_t* resource = nullptr;
    // A size of 0 answers a pointer to the resource's own text and its length.
    const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
    // An id without a string answers 0 and is passed over, so the id range may have gaps.
    if (length <= 0 || !resource) continue;
    const CKRVString text = FromWideString(std::u16string(resource, static_cast<size_t>(length)));
    std::vector<uint8_t> lower;
    TranslateText(text.GetText(), static_cast<uint32_t>(text.GetLength()), TRANSLATE_LOWER, lower);
    AddLines(std::string(lower.begin(), lower.end()), &keywords);
  }
  return keywords;
}

}  // namespace

const std::unordered_set<std::string>& ScriptKeywords() {
  // The initializer runs once, even when several threads arrive together; callers share this one
  // set.
  static const std::unordered_set<std::string> keywords = ReadKeywords();
  return keywords;
}

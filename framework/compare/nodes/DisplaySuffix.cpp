// Display suffixes, and the words of "$Flags" letters for forms, subforms and views.
#include "compare/nodes/DisplaySuffix.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/MessageText.h"

namespace {

constexpr char SUFFIX_OPEN[] = "     [";
constexpr char SUFFIX_CUT[] = "...";
// An LMBCS character is at most a group byte and two bytes.
constexpr size_t LMBCS_CHAR_MOST_BYTES = 3;

// One rule: the word when the letter is present (or, with `absent`, when it is not).
struct FlagWord {
  char letter;
  bool absent;
  const char* word;
};

// 'x' works in reverse: flags "A" give AddSubform because 'A' is present and RenderHTML because
// 'x' is not.
constexpr FlagWord kSubformWords[] = {{'A', false, "AddSubform"}, {'N', false, "NewForm"}, {'x', true, "RenderHTML"}};
constexpr FlagWord kViewWords[] = {{'V', false, "Private"}, {'p', false, "Share_Private"}, {'d', false, "Design"},
                                   {'Y', true, "Menu"},     {'c', false, "Calendar"}};

// Case matters: 'C' is tested for forms and 'c' for views, and they are different flags.
bool Has(const CKRVString& flags, char letter) { return std::strchr(flags.GetText(), letter) != nullptr; }

template <size_t N>
void AddWords(const FlagWord (&rules)[N], const CKRVString& flags, std::vector<std::string>& words) {
  for (const FlagWord& rule : rules)
    if (Has(flags, rule.letter) != rule.absent) words.emplace_back(rule.word);
}

// Both words depend on a missing letter: 'C' drops the first and 'D' the second, so "CD" gives no
// words. 'H' only chooses between the two forms of the first word and has no effect beside 'C'.
void AddFormWords(const CKRVString& flags, std::vector<std::string>& words) {
  if (!Has(flags, 'C')) words.emplace_back(Has(flags, 'H') ? "IncludeMenu_OtherDlg" : "IncludeMenu_Create");
  if (!Has(flags, 'D')) words.emplace_back("IncludeMenu_SrchBuilder");
}

// The order sets the precedence: flags holding both 'F' and 'c' give the folder style, though
// kViewWords still adds "Calendar" for the 'c'.
std::string ViewStyle(const CKRVString& flags) {
  KRVSTATUS id = MSG_VIEW_STYLE_VIEW;
  if (Has(flags, 'F'))
    id = MSG_VIEW_STYLE_FOLDER;
  else if (Has(flags, 'c'))
    id = MSG_VIEW_STYLE_CALENDAR;
  else if (Has(flags, '<'))
    id = MSG_VIEW_STYLE_QUERY;
  CKRVString text;
  LoadMessageString(id, &text);
  return text.GetText();
}

CKRVString Bracketed(const std::string& text) {
  const std::string suffix = SUFFIX_OPEN + text + "]";
  return CKRVString(suffix.data(), suffix.size());
}

}  // namespace

CKRVString MakeDisplaySuffix(const CKRVString& value) {
  if (value.IsEmpty()) return CKRVString();
  if (value.GetLength() <= DISPLAY_SUFFIX_VALUE_BYTES) return Bracketed(value.GetText());
  // The characters are counted in the bytes that can hold them only: values can be long.
  const CKRVString lead(value.GetText(),
                        std::min(value.GetLength(), DISPLAY_SUFFIX_VALUE_BYTES * LMBCS_CHAR_MOST_BYTES));
  // Mid counts characters, not bytes; the 66 bytes of `lead` hold 22 characters even at three
  // bytes each. A value of 26 plain letters becomes its first 22 and "...".
  const CKRVString head = lead.Mid(0, static_cast<int32_t>(DISPLAY_SUFFIX_VALUE_BYTES));
  return Bracketed(std::string(head.GetText()) + SUFFIX_CUT);
}

CKRVString MakeFlagsSuffix(DesignElementKind kind, const CKRVString& flags) {
  if (flags.IsEmpty()) return CKRVString();
  std::vector<std::string> words;
  switch (kind) {
    case DESIGN_KIND_FORM: AddFormWords(flags, words); break;
    case DESIGN_KIND_SUBFORM: AddWords(kSubformWords, flags, words); break;
    case DESIGN_KIND_VIEW:
      // The style always comes first, so a view with any flags never ends up without words.
      words.push_back(ViewStyle(flags));
      AddWords(kViewWords, flags, words);
      break;
    // Other kinds have no word table and show the letters themselves.
    default: return flags.IsEmpty() ? CKRVString() : Bracketed(flags.GetText());
  }
  if (words.empty()) return CKRVString();
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : ",") + word;
  // Not shortened here: a form with the flags "H" gives two words and a suffix of 51 bytes, which
  // GetDisplayText cuts to 32.
  return Bracketed(joined);
}

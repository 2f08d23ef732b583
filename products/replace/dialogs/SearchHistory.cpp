// Reading, searching and writing the search window's histories.
#include "dialogs/SearchHistory.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "replace/DAXRNReplaceDialog.h"

namespace {

// Gives "DAXRFindText3" for the find prefix and number 3. Numbers start at 1 while list positions
// start at 0.
std::string KeyName(const char* prefix, int number) { return prefix + std::to_string(number); }

// An entry of the list, whatever its length.
std::u16string EntryText(HWND combo, int index) {
  const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  // CB_GETLBTEXTLEN leaves out the NUL that CB_GETLBTEXT writes, hence the extra unit, cut off
  // again below.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int EntryCount(HWND combo) { return static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)); }

}  // namespace

void FillHistory(HWND combo, const char* keyPrefix) {
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  int next = 0;
  for (int number = 1; number <= SEARCH_HISTORY_SIZE; ++number) {
    CKRVString value;
    // A missing key takes no place in the list: with keys 1, 3 and 4 present, their texts get
    // positions 0, 1 and 2.
    if (!ReadIniString(DAXR_SETTINGS_SECTION, KeyName(keyPrefix, number).c_str(), &value)) continue;
    const std::u16string wide = ToWideString(value);
    SendMessage(combo, CB_INSERTSTRING, next++, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

int FindHistoryEntry(HWND combo, const CKRVString& text, int picked, bool matchCase) {
  // A picked entry is trusted as it is, so the caller must reset it to -1 once the text is edited.
  if (picked >= 0) return picked;
  const std::u16string wide = ToWideString(text);
  if (!matchCase) {
    // Starting at -1 searches the whole list from its first entry.
    const LRESULT found = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(wide.c_str()));
    return found == CB_ERR ? -1 : static_cast<int>(found);
  }
  const int depth = std::min(EntryCount(combo), CASE_HISTORY_SEARCH_DEPTH);
  for (int index = 0; index < depth; ++index)
    if (EntryText(combo, index) == wide) return index;
  return -1;
}

void WriteHistory(HWND combo, const char* keyPrefix, const CKRVString& text, int position) {
  // The text is already the newest, so the order would not change.
  if (position == 0) return;
  // The number of entries that move down one key. For position 3, entries 0 to 2 go to keys 2 to 4
  // and keys 5 and 6 stay. For a new text, entries 0 to 4 go to keys 2 to 6 and the sixth is
  // dropped.
  const int moved = position > 0 ? position : SEARCH_HISTORY_SIZE - 1;
  // The old texts come from the combo box, not from the settings, so the list must still be as
  // FillHistory left it. Places past its end are written as empty texts: a new text over two
  // entries empties keys 4 to 6.
  std::vector<CKRVString> entries;
  for (int index = 0; index < moved; ++index)
    entries.push_back(index < EntryCount(combo) ? FromWideString(EntryText(combo, index)) : CKRVString());
  WriteIniString(DAXR_SETTINGS_SECTION, KeyName(keyPrefix, 1).c_str(), text);
  for (int index = 0; index < moved; ++index)
    WriteIniString(DAXR_SETTINGS_SECTION, KeyName(keyPrefix, index + 2).c_str(), entries[index]);
}

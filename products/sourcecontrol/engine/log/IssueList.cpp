/*
 * Stores a change's issues in a log note as three text lists and reads them back. The display
 * texts and numbers are written for other uses; reading relies on the encoded list alone, which
 * holds three entries per issue: number, description and hexadecimal note id.
 */
#include "engine/log/IssueList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/log/LogItems.h"

namespace {

constexpr size_t ISSUE_TRIPLE = 3;

constexpr char ISSUE_DISPLAY_FORMAT[] = "[%s] - %s (NT%.8X)";

CKRVString DisplayText(const NolvaIssue& issue) {
  const char* number = issue.number.GetText();
  const char* description = issue.description.GetText();
  // The first pass only measures; the second writes, its extra byte being the string's own
  // terminator.
  const int length = std::snprintf(nullptr, 0, ISSUE_DISPLAY_FORMAT, number, description, issue.noteId);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, ISSUE_DISPLAY_FORMAT, number, description, issue.noteId);
  return CKRVString(text.c_str());
}

// A note id as "%X" writes it: 1 to 8 hexadecimal digits and nothing else.
bool ParseHexNoteId(const char* text, uint32_t* noteId) {
  const size_t length = std::strlen(text);
  // The digit test comes first because strtoul alone would also accept spaces, a sign or a 0x
  // prefix.
  if (length == 0 || length > 8 || std::strspn(text, "0123456789abcdefABCDEF") != length) return false;
  *noteId = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
  return true;
}

}  // namespace

KRVSTATUS WriteIssueList(NOTEHANDLE note, const std::vector<NolvaIssue>& issues) {
  std::vector<CKRVString> shown, numbers, encoded;
  // Number 12, description Crash and note id 0x1A2 give the shown text "[12] - Crash (NT000001A2)"
  // and the encoded entries 12, Crash and 1A2.
  for (const NolvaIssue& issue : issues) {
    shown.push_back(DisplayText(issue));
    numbers.push_back(issue.number);
    encoded.push_back(issue.number);
    encoded.push_back(issue.description);
    char noteId[sizeof(uint32_t) * 2 + 1] = {};
    std::snprintf(noteId, sizeof noteId, "%X", issue.noteId);
    encoded.emplace_back(noteId);
  }
  // No issues are written as one empty entry per item. Read back, one entry is no multiple of
  // three, so it gives no issues.
  if (issues.empty()) shown = numbers = encoded = {CKRVString()};
  if (KRVSTATUS status = WriteTextListFromList(note, LOG_ITEM_ISSUE_LIST, shown)) return status;
  if (KRVSTATUS status = WriteTextListFromList(note, LOG_ITEM_ISSUE_NUMBERS, numbers)) return status;
  return WriteTextListFromList(note, LOG_ITEM_ISSUE_ENCODED, encoded);
}

KRVSTATUS ReadIssueList(NOTEHANDLE note, std::vector<NolvaIssue>& issues) {
  std::vector<CKRVString> entries;
  if (ReadTextListItem(note, LOG_ITEM_ISSUE_ENCODED, entries) != NOERROR) return NOERROR;
  if (entries.size() % ISSUE_TRIPLE != 0) return NOERROR;
  for (size_t at = 0; at < entries.size(); at += ISSUE_TRIPLE) {
    NolvaIssue issue{entries[at], entries[at + 1], 0};
    // A triple with a bad id is skipped and the rest still count. Issues are appended; the
    // caller's earlier ones stay.
    if (ParseHexNoteId(entries[at + 2], &issue.noteId)) issues.push_back(issue);
  }
  return NOERROR;
}

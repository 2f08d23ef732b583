/*
 * Reads number and description pairs from an issue database, either by walking a view or by
 * searching with a compiled formula. Both ways hand each entry to a callback that appends to the
 * same vector through AddIssue, and the result is then sorted and freed of duplicates. Single
 * entries that cannot be used are passed over without ending the walk or search; a database that
 * does not open is reported and returned as an error.
 */
#include "engine/issues/IssueReader.h"

#include <algorithm>
#include <cstring>

#include "core/databases/DbDisplayPath.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewWalk.h"
#include "rivov/rivov.h"

namespace {

// A summary buffer: total length and value count, then a name length and a value length per
// value, then each name followed by its value (type word first).
constexpr size_t SUMMARY_FIXED_BYTES = 4;
constexpr size_t SUMMARY_LENGTHS_BYTES = 4;

// The text of the summary's value at `position`; false when it is missing, not text or does
// not fit the buffer.
bool SummaryTextAt(const uint8_t* summary, size_t position, CKRVString& text) {
  // The fixed part is read against its own size because the total is not known yet; later reads
  // are bounded by that total.
  uint16_t total = 0, count = 0;
  if (!ReadLittleWordAt(summary, SUMMARY_FIXED_BYTES, 0, &total) ||
      !ReadLittleWordAt(summary, SUMMARY_FIXED_BYTES, 2, &count) || position >= count)
    return false;
  size_t data = SUMMARY_FIXED_BYTES + SUMMARY_LENGTHS_BYTES * count;
  // Values have no stored offsets, so the lengths before the wanted one are summed. Example with
  // two unnamed values of 7 and 12 bytes: the data starts at 4 + 4 * 2 = 12, the second value at
  // 19, and its text at 21 with 10 bytes, ending at the total of 31.
  for (size_t i = 0; i <= position; ++i) {
    uint16_t nameLength = 0, valueLength = 0;
    const size_t lengths = SUMMARY_FIXED_BYTES + SUMMARY_LENGTHS_BYTES * i;
    if (!ReadLittleWordAt(summary, total, lengths, &nameLength) ||
        !ReadLittleWordAt(summary, total, lengths + 2, &valueLength) || data + nameLength + valueLength > total)
      return false;
    if (i == position) {
      uint16_t type = 0;
      const size_t value = data + nameLength;
      if (valueLength < sizeof type || !ReadLittleWordAt(summary, total, value, &type) || type != TYPE_TEXT)
        return false;
      text = CKRVString(reinterpret_cast<const char*>(summary), value + sizeof type, valueLength - sizeof type);
      return true;
    }
    data += nameLength + valueLength;
  }
  return false;
}

void AddIssue(std::vector<NolvaIssue>& issues, const CKRVString& number, const CKRVString& description,
              NOTEID noteId) {
  // An issue needs both texts; entries lacking either are dropped here for the view and the
  // formula alike.
  if (!number.IsEmpty() && !description.IsEmpty()) issues.push_back({number, description, noteId});
}

KRVSTATUS TakeViewEntry(DBHANDLE, uint32_t, const void* entry, void* userData) {
  NOTEID noteId = 0;
  // The entry starts with the note id, followed directly by the summary. It is copied with memcpy
  // because the buffer need not be aligned for a NOTEID.
  std::memcpy(&noteId, entry, sizeof noteId);
  const auto* summary = static_cast<const uint8_t*>(entry) + sizeof noteId;
  CKRVString number, description;
  if (SummaryTextAt(summary, 0, number) && SummaryTextAt(summary, 1, description))
    AddIssue(*static_cast<std::vector<NolvaIssue>*>(userData), number, description, noteId);
  // Returned for unusable entries as well, since an error status would end the walk.
  return NOERROR;
}

void CollectFromView(DBHANDLE db, const CKRVString& viewName, std::vector<NolvaIssue>& issues) {
  NOTEID viewId = 0;
  // The second lookup runs only when the first fails; when both fail nothing is collected.
  if (DesignNoteFind(db, viewName, NOTE_CLASS_VIEW, &viewId) != NOERROR &&
      DesignNoteFindExt(db, viewName, NOTE_CLASS_VIEW, &viewId) != NOERROR)
    return;
  WalkViewEntries(db, viewId, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_SUMMARY, WALK_ALL_ENTRIES, TakeViewEntry,
                  &issues);
}

// Carries the item names and the target vector through the search's single context pointer. It
// holds references, so both must outlive the DbSearch call.
struct FormulaSearch {
  const CNOLVAConfigInfo& settings;
  std::vector<NolvaIssue>& issues;
};

CKRVString SummaryValueText(const void* summary, const char* item) {
  CKRVString text;
  ReadSummaryText(summary, item, text);
  // Longer values are cut by bytes, not characters: of 300 bytes the first 254 stay.
  return text.GetLength() > ISSUE_SUMMARY_TEXT_BYTES ? CKRVString(text.GetText(), ISSUE_SUMMARY_TEXT_BYTES) : text;
}

STATUS TakeMatch(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<FormulaSearch*>(context);
  // Deleted notes are told by a flag in their id, and a match without a summary has no items to
  // read.
  if (!summary || (match->ID & NOTEID_DELETED_FLAG)) return NOERROR;
  AddIssue(search->issues, SummaryValueText(summary, search->settings.issueNumberItem),
           SummaryValueText(summary, search->settings.issueDescriptionItem), match->ID);
  return NOERROR;
}

void CollectFromFormula(DBHANDLE db, const CNOLVAConfigInfo& settings, std::vector<NolvaIssue>& issues) {
  const CKRVString& text = settings.issueFormula;
  if (text.IsEmpty()) return;
  CINAPMemoryHandle formula;
  if (FormulaCompile(text, static_cast<uint16_t>(text.GetLength()), nullptr, 0, &formula.handle, nullptr, nullptr,
                     nullptr, nullptr) != NOERROR)
    return;
  // Ownership is taken only after a successful compile, so a failed one leaves no handle marked as
  // owned.
  formula.owns = true;
  FormulaSearch search{settings, issues};
  DbSearch(db, formula.handle, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, TakeMatch, &search, nullptr);
}

int CompareNumbers(const NolvaIssue& a, const NolvaIssue& b) {
  return CompareText(a.number, static_cast<uint32_t>(a.number.GetLength()), b.number,
                     static_cast<uint32_t>(b.number.GetLength()), COMPARE_TEXT_NOCASE);
}

// By number, ascending and stable; of numbers equal without regard to case the first stays.
void SortAndDropDuplicates(std::vector<NolvaIssue>& issues) {
  std::stable_sort(issues.begin(), issues.end(),
                   [](const NolvaIssue& a, const NolvaIssue& b) { return CompareNumbers(a, b) < 0; });
  // std::unique compares neighbours only, so it relies on the sort above using the same
  // comparison.
  const auto sameNumber = [](const NolvaIssue& kept, const NolvaIssue& next) {
    return CompareNumbers(kept, next) == 0;
  };
  issues.erase(std::unique(issues.begin(), issues.end(), sameNumber), issues.end());
}

}  // namespace

void CollectIssues(const CNOLVAConfigInfo& settings, DBHANDLE issueDb, std::vector<NolvaIssue>& issues) {
  // Cleared before either way runs, so even a missing view or a bad formula leaves no old issues
  // behind.
  issues.clear();
  if (settings.selectMethod) CollectFromView(issueDb, settings.issueView, issues);
  else CollectFromFormula(issueDb, settings, issues);
  SortAndDropDuplicates(issues);
}

KRVSTATUS LoadIssuesFromDatabase(const CNOLVAConfigInfo& settings, CKRVString* displayText,
                                 std::vector<NolvaIssue>* issues) {
  CINAPDbHandle db;
  if (KRVSTATUS status = DbOpenByPath(settings.issueDatabasePath, &db.handle)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  // Set only once the open succeeded. The handle must stay open until the display text and the
  // issues have been read.
  db.owns = true;
  if (displayText) GetDbDisplayPath(db.handle, DB_DISPLAY_WITH_FILE, displayText);
  if (issues) CollectIssues(settings, db.handle, *issues);
  return NOERROR;
}

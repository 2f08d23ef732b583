/*
 * Answers questions about the log by walking one of its lookup views and letting a callback pick
 * what it needs from each entry's summary. FindLogView chooses the view and the matching database
 * key, WalkKey adds an element's UNID text to that key when one element is wanted, and the Take
 * callbacks fill the result that travels as userData. IsVersionLogged goes one step further and
 * opens the entry found, to compare items stored in it. BuildChangeList reads a whole database's
 * changes in one walk and does the range selection and sorting in memory.
 */
#include "engine/log/LogLookup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/platformcalls/NetPath.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewWalk.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Three characters, so a cut comment comes to 77 + 3 = 80 characters, the same length as the
// longest comment left whole.
constexpr char LABEL_CUT_MARK[] = "...";
// An element's version: sequence, sequence time and check-out time, in hexadecimal.
constexpr char ELEMENT_VERSION_FORMAT[] = "%08X-%08X%08X-%08X%08X";
// The format gives 8 + 1 + 16 + 1 + 16 = 42 characters, so 48 bytes hold the text and its
// terminator.
constexpr size_t ELEMENT_VERSION_BYTES = 48;

// Any lookup failure counts as the view being absent, so FindLogView goes on to its next choice.
bool HasView(DBHANDLE db, const char* name, NOTEID* viewId) {
  return DesignNoteFind(db, name, NOTE_CLASS_VIEW, viewId) == NOERROR;
}

CKRVString PathKey(DBHANDLE db) {
  char canonical[DB_PATH_SIZE] = {};
  DbPathGet(db, canonical, nullptr);
  CKRVString key;
  GetDbFilePath(key, CKRVString(canonical));
  return key;
}

// The key is empty when the configuration is missing or is of another type, since the cast then
// gives null.
CKRVString LogKeyOf(const LogDbContext& context) {
  const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(context.config.get());
  return info ? info->logKey : CKRVString();
}

// An entry of a walk with note ids and summaries.
struct KeyedEntry {
  NOTEID noteId;
  const void* summary;
};
// Relies on WalkKey asking for ENTRY_NOTEID | ENTRY_SUMMARY: the note id comes first and the
// summary follows it directly. The id is copied because the entry may not be aligned; the summary
// stays a pointer into the entry, so callbacks copy out what they keep.
KeyedEntry SplitEntry(const void* entry) {
  KeyedEntry split{};
  std::memcpy(&split.noteId, entry, sizeof split.noteId);
  split.summary = static_cast<const uint8_t*>(entry) + sizeof(NOTEID);
  return split;
}

// Type and length are checked before the copy, so a text value or a short one is refused; `number`
// is then left as it was.
bool SummaryNumber(const void* summary, const char* name, double* number) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, name, &type, &value, &length) || type != TYPE_NUMBER || length < sizeof(double))
    return false;
  std::memcpy(number, value, sizeof(double));
  return true;
}

bool SummaryTime(const void* summary, const char* name, TIMEDATE* time) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, name, &type, &value, &length) || type != TYPE_TIME || length < sizeof(TIMEDATE))
    return false;
  std::memcpy(time, value, sizeof(TIMEDATE));
  return true;
}

// The limit counts bytes, unlike the label limits in LabelText, which count characters.
CKRVString SummaryText(const void* summary, const char* name, size_t maxBytes) {
  CKRVString text;
  ReadSummaryText(summary, name, text);
  if (text.GetLength() > maxBytes) text = CKRVString(text.GetText(), maxBytes);
  return text;
}

// Label and grab entries do not count as changes.
bool IsChangeForm(const CKRVString& form) {
  return std::strcmp(form, NOLVA_LOG_FORMS[NOLVA_LOG_HISTORY]) == 0 ||
         std::strcmp(form, NOLVA_LOG_FORMS[NOLVA_LOG_DELETE]) == 0;
}

// Walks every entry filed under `key` in the view of the pair the log has.
KRVSTATUS WalkKey(const LogDbContext& context, const LogLookupView& view, const CKRVString& suffix, uint32_t count,
                  DesignEntryCallback callback, void* userData) {
  // The suffix is joined to the database key with nothing between them. An empty suffix asks for
  // the entries of the whole database, a UNID text for those of one element.
  NOTEID viewId = 0;
  CKRVString key;
  if (KRVSTATUS status = FindLogView(context, view, &viewId, &key)) return status;
  key.Append(suffix);
  return WalkViewEntries(context.logDatabase, viewId, key, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_SUMMARY, count,
                         callback, userData);
}

// Each call overwrites the result, so this callback depends on a walk limited to one entry and on
// the view listing the latest entry first.
KRVSTATUS TakeLatest(DBHANDLE, uint32_t, const void* entry, void* userData) {
  const KeyedEntry split = SplitEntry(entry);
  auto* latest = static_cast<LogLatestEntry*>(userData);
  latest->noteId = split.noteId;
  double revision = 0;
  // The test for a positive value comes before the cast, as a negative double has no defined
  // unsigned value. The 0 left otherwise makes ContinueFromLatest read the revision from the note
  // itself.
  latest->revision = SummaryNumber(split.summary, LOG_ITEM_REVISION, &revision) && revision > 0
                         ? static_cast<uint32_t>(revision)
                         : 0;
  CKRVString form;
  latest->deleted = ReadSummaryText(split.summary, NOLVA_ITEM_FORM, form) == NOERROR &&
                    std::strcmp(form, NOLVA_LOG_FORMS[NOLVA_LOG_DELETE]) == 0;
  return NOERROR;
}

// The table in userData must exist before the walk; both collectors create it first.
KRVSTATUS TakeNoteId(DBHANDLE, uint32_t, const void* entry, void* userData) {
  return IdTableInsert(*static_cast<DHANDLE*>(userData), SplitEntry(entry).noteId, nullptr);
}

// Picks the first text available: the version label, then the comment, then the entry's time, so
// that a label without either still has something to show.
CKRVString LabelText(const void* summary, const TIMEDATE& time) {
  CKRVString label = SummaryText(summary, LOG_ITEM_VERSION_LABEL, LABEL_TEXT_BYTES);
  if (!label.IsEmpty()) return label;
  const CKRVString comment = SummaryText(summary, LOG_ITEM_COMMENT, LABEL_COMMENT_BYTES);
  if (comment.IsEmpty()) {
    FormatTimeDateText(time, label);
    return label;
  }
  // Probes for a character at index 80. A comment of 80 characters has none there and is kept
  // whole; one of 81 is cut to its first 77 and the mark.
  if (comment.Mid(LABEL_COMMENT_LIMIT_CHARS, 1).IsEmpty()) return comment;
  label = comment.Mid(0, LABEL_COMMENT_KEPT_CHARS);
  label.Append(CKRVString(LABEL_CUT_MARK));
  return label;
}

KRVSTATUS TakeLabel(DBHANDLE, uint32_t, const void* entry, void* userData) {
  const KeyedEntry split = SplitEntry(entry);
  LogLabelEntry label;
  // An entry without a time is passed over; returning NOERROR keeps that from counting as a
  // failure of the walk.
  if (!SummaryTime(split.summary, SOURCE_CONTROL_TIME_ITEM, &label.time)) return NOERROR;
  label.label = LabelText(split.summary, label.time);
  label.comment = SummaryText(split.summary, LOG_ITEM_COMMENT, LABEL_COMMENT_BYTES);
  label.noteId = split.noteId;
  static_cast<std::vector<LogLabelEntry>*>(userData)->push_back(label);
  return NOERROR;
}

// Every history and delete entry of the database, in view order.
struct ChangeEntry {
  CKRVString unid;
  LogChange change;
};
KRVSTATUS TakeChange(DBHANDLE, uint32_t, const void* entry, void* userData) {
  const KeyedEntry split = SplitEntry(entry);
  ChangeEntry change;
  CKRVString form;
  ReadSummaryText(split.summary, NOLVA_ITEM_FORM, form);
  change.unid = SummaryText(split.summary, LOG_ITEM_UNID, UINT16_MAX);
  // Form, element id and time are all required: BuildChangeList groups by the id and selects and
  // sorts by the time.
  if (!IsChangeForm(form) || change.unid.IsEmpty() || !SummaryTime(split.summary, SOURCE_CONTROL_TIME_ITEM, &change.change.time))
    return NOERROR;
  change.change.noteId = split.noteId;
  static_cast<std::vector<ChangeEntry>*>(userData)->push_back(change);
  return NOERROR;
}

bool Earlier(const LogChange& a, const LogChange& b) { return TimeCompare(&a.time, &b.time) < 0; }

// The latest entry of `unid` strictly before `first` (the first of equal ones).
const LogChange* EntryBefore(const std::vector<ChangeEntry>& all, const CKRVString& unid, const TIMEDATE& first) {
  const LogChange* before = nullptr;
  for (const ChangeEntry& entry : all) {
    // Ids are compared without regard to case, as NoCaseLess does for the map, so both agree on
    // which entries belong to one element.
    if (!SameText(entry.unid, static_cast<uint32_t>(entry.unid.GetLength()), unid,
                  static_cast<uint32_t>(unid.GetLength()), COMPARE_TEXT_NOCASE) ||
        TimeCompare(&entry.change.time, &first) >= 0)
      continue;
    if (!before || TimeCompare(&entry.change.time, &before->time) > 0) before = &entry.change;
  }
  return before;
}

}  // namespace

bool NoCaseLess::operator()(const CKRVString& a, const CKRVString& b) const {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                     COMPARE_TEXT_NOCASE) < 0;
}

// Takes just the File and Note halves of the originator id. The sequence is left out, so the text
// stays the same when the element is saved again.
CKRVString LogUnidText(NOTEHANDLE element) {
  ORIGINATORID oid{};
  NoteHeaderGet(element, NOTE_FIELD_OID, &oid);
  UNID unid{oid.File, oid.Note};
  CKRVString text;
  FormatUnid(text, unid);
  return text;
}

// Fixed-width fields make equal versions give equal text, which IsVersionLogged compares as
// strings. Sequence 3 starts the text with "00000003-"; a new save or a new check-out changes a
// later or earlier field.
CKRVString LogElementVersion(NOTEHANDLE element) {
  ORIGINATORID oid{};
  NoteHeaderGet(element, NOTE_FIELD_OID, &oid);
  TIMEDATE checkedOut{};
  ItemGetTime(element, CHECK_OUT_TIME_ITEM, &checkedOut);
  char text[ELEMENT_VERSION_BYTES] = {};
  std::snprintf(text, sizeof text, ELEMENT_VERSION_FORMAT, static_cast<unsigned>(oid.Sequence),
                static_cast<unsigned>(oid.SequenceTime.Innards[1]), static_cast<unsigned>(oid.SequenceTime.Innards[0]),
                static_cast<unsigned>(checkedOut.Innards[1]), static_cast<unsigned>(checkedOut.Innards[0]));
  return CKRVString(text);
}

// A failed lookup or open answers false, the same as a version that was not logged.
bool IsVersionLogged(const LogDbContext& context, NOTEHANDLE element) {
  LogLatestEntry latest;
  CINAPNoteHandle entry;
  if (FindLatestLogEntry(context, element, &latest) != NOERROR || !latest.noteId ||
      NoteOpenById(context.logDatabase, latest.noteId, 0, &entry.handle) != NOERROR)
    return false;
  entry.owns = true;
  CKRVString form, version;
  ReadTextItem(entry.handle, NOLVA_ITEM_FORM, form);
  ReadTextItem(entry.handle, LOG_ITEM_ELEMENT_VERSION, version);
  // The form is tested too, because the latest entry may be a deletion or a grab.
  return std::strcmp(form, NOLVA_LOG_FORMS[NOLVA_LOG_HISTORY]) == 0 &&
         std::strcmp(version, LogElementVersion(element)) == 0;
}

// View and key are chosen together: a by-key view goes with the configured log key, a by-path view
// with the path. Mixing them would look under a key the view does not use.
KRVSTATUS FindLogView(const LogDbContext& context, const LogLookupView& view, NOTEID* viewId,
                      CKRVString* databaseKey) {
  if (HasView(context.logDatabase, view.byKey, viewId)) {
    *databaseKey = LogKeyOf(context);
    return NOERROR;
  }
  if (HasView(context.logDatabase, view.byPath, viewId)) {
    *databaseKey = PathKey(context.database);
    return NOERROR;
  }
  return MSG_NOLVA_LOG_VIEW_MISSING;
}

// The result is reset first, so after a failure the caller finds note id 0 and not an older
// answer.
KRVSTATUS FindLatestLogEntry(const LogDbContext& context, NOTEHANDLE element, LogLatestEntry* latest) {
  *latest = LogLatestEntry();
  return WalkKey(context, LOG_VIEW_LATEST, LogUnidText(element), 1, TakeLatest, latest);
}

// STATUS_NOT_FOUND is passed on here, unlike in CollectDeletedIds. The table already exists when
// the walk fails, so the caller still has to destroy it.
KRVSTATUS CollectHistoryIds(const LogDbContext& context, DHANDLE* table, NOTEHANDLE element, bool withLabels) {
  if (KRVSTATUS status = IdTableCreate(sizeof(NOTEID), table)) return status;
  return WalkKey(context, withLabels ? LOG_VIEW_ALL : LOG_VIEW_LATEST, LogUnidText(element), WALK_ALL_ENTRIES,
                 TakeNoteId, table);
}

KRVSTATUS CollectDeletedIds(const LogDbContext& context, DHANDLE* table) {
  if (KRVSTATUS status = IdTableCreate(sizeof(NOTEID), table)) return status;
  const KRVSTATUS status = WalkKey(context, LOG_VIEW_DELETED, CKRVString(), WALK_ALL_ENTRIES, TakeNoteId, table);
  // A database without deletions is a normal case: the caller gets an empty table and success.
  return IsStatus(status, STATUS_NOT_FOUND) ? NOERROR : status;
}

KRVSTATUS ListLabels(const LogDbContext& context, std::vector<LogLabelEntry>& labels) {
  const KRVSTATUS status = WalkKey(context, LOG_VIEW_LABELS, CKRVString(), WALK_ALL_ENTRIES, TakeLabel, &labels);
  return IsStatus(status, STATUS_NOT_FOUND) ? NOERROR : status;
}

KRVSTATUS BuildChangeList(const LogDbContext& context, const TIMEDATE& begin, const TIMEDATE& end,
                          LogChangeList& changes) {
  std::vector<ChangeEntry> all;
  const KRVSTATUS status = WalkKey(context, LOG_VIEW_CHANGES, CKRVString(), WALK_ALL_ENTRIES, TakeChange, &all);
  if (status != NOERROR && !IsStatus(status, STATUS_NOT_FOUND)) return status;
  // Both ends of the range are inclusive. An element gets a list only when at least one of its
  // entries lies in the range.
  for (const ChangeEntry& entry : all)
    if (TimeCompare(&begin, &entry.change.time) <= 0 && TimeCompare(&entry.change.time, &end) <= 0)
      changes[entry.unid].push_back(entry.change);
  for (auto& [unid, entries] : changes) {
    std::stable_sort(entries.begin(), entries.end(), Earlier);
    // The entry before the range shows what the first change started from. With entries at 9:00,
    // 10:00, 11:00 and 12:00 and a range from 10:30 to 12:00, the list becomes 10:00, 11:00,
    // 12:00. An element first logged within the range has no such entry, so its list starts with a
    // change inside it.
    if (const LogChange* before = EntryBefore(all, unid, entries.front().time)) entries.insert(entries.begin(), *before);
  }
  return NOERROR;
}

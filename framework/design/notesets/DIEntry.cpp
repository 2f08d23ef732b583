// Filling an entry from a summary or from the note, and the protection flags both share.
#include "design/notesets/DIEntry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notes/DesignRefreshFlag.h"
#include "design/walks/ViewWalk.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/textlist.h"
#include "rivov/time.h"

namespace {

// The parts of a view or search entry in the order they arrive, with their sizes.
struct EntryPartSize {
  uint32_t flag;
  uint32_t size;
};
// The order is fixed: LoadFromSummary indexes this table by position, with 0 for the note id, 1
// for the universal id and 2 for the class. With all four parts present the summary begins at byte
// 4 + 16 + 2 + 2 = 24.
constexpr EntryPartSize kPartsBeforeSummary[] = {
    {ENTRY_NOTEID, 4}, {ENTRY_UNID, 16}, {ENTRY_NOTECLASS, 2}, {ENTRY_INDENT, 2}};
// Filling from the summary needs all of these at once. The note id is not among them, so an entry
// without that part keeps NoteId 0.
constexpr uint32_t kSummaryParts = ENTRY_UNID | ENTRY_NOTECLASS | ENTRY_SUMMARY;

// Folds the old macro kind into agents, so entries never carry it; MatchName folds a requested
// kind the same way.
DesignElementKind StoredKind(DesignElementKind kind) {
  return kind == DESIGN_KIND_V3_MACRO ? DESIGN_KIND_AGENT : kind;
}

// The item holding an entry's names: documents keep theirs apart from design titles.
constexpr const char* kDesignTitleItem = "$TITLE";
constexpr const char* kDocumentTitleItem = "$KRVTitle";
const char* TitleItem(DesignElementKind kind) {
  return kind == DESIGN_KIND_DOCUMENT ? kDocumentTitleItem : kDesignTitleItem;
}

// The "absent" time that the time readers here start from and fall back to.
TIMEDATE NoTime() {
  TIMEDATE time;
  TimeConstantSet(TIME_CONSTANT_NONE, &time);
  return time;
}

// The text of a value, with NUL bytes (the platform's line breaks) as line feeds.
CKRVString TextOf(const char* bytes, uint32_t length) {
  // The length is tested first, so an empty value is never scanned; only a text that holds a NUL
  // pays for the second copy.
  if (length == 0 || !std::memchr(bytes, '\0', length)) return CKRVString(bytes, length);
  std::string text(bytes, length);
  std::replace(text.begin(), text.end(), '\0', '\n');
  return CKRVString(text.c_str(), text.size());
}

// The summary items an entry reads, looked up together in one pass over the summary.
enum EntryItem {
  // The order must match kEntryItemNames, because each value is the index of its name there and of
  // its result in EntryItems. A name missing from the end of that table would still compile, but
  // leave a null pointer for LookupOf to measure.
  ITEM_FLAGS, ITEM_FLAGS_EXT, ITEM_TITLE, ITEM_DOCUMENT_TITLE, ITEM_CLASS, ITEM_COMMENT, ITEM_CONFLICT,
  ITEM_LAST_MODIFIED, ITEM_OWNER, ITEM_CONTROL_TIME, ITEM_CHECK_OUT_TIME, ITEM_CHECK_OUT_COMMENT, ITEM_ISSUE_LIST,
  ITEM_LANGUAGE, ITEM_COUNT
};
constexpr const char* kEntryItemNames[ITEM_COUNT] = {"$Flags",
                                                     "$FlagsExt",
                                                     kDesignTitleItem,
                                                     kDocumentTitleItem,
                                                     "$Class",
                                                     "$Comment",
                                                     "$Conflict",
                                                     "$KRVLastModified",
                                                     CHECK_OUT_OWNER_ITEM,
                                                     SOURCE_CONTROL_TIME_ITEM,
                                                     CHECK_OUT_TIME_ITEM,
                                                     CHECK_OUT_COMMENT_ITEM,
                                                     SOURCE_CONTROL_ISSUE_LIST_ITEM,
                                                     "$LANGUAGE"};

// The length leaves out the terminating NUL. The value starts as null, which ValueOfType takes to
// mean that the item was not found.
SUMMARY_LOOKUP LookupOf(const char* name) {
  return SUMMARY_LOOKUP{name, static_cast<uint16_t>(std::strlen(name)), 0, nullptr, 0};
}

struct EntryItems {
  SUMMARY_LOOKUP items[ITEM_COUNT];
  const SUMMARY_LOOKUP& operator[](EntryItem item) const { return items[item]; }
};

EntryItems LocateEntryItems(const void* summary) {
  // The names are measured once, on the first call. Each call then works on its own copy, since
  // the lookup writes its results into the array it is given.
  static const EntryItems kNames = [] {
    EntryItems names;
    for (int i = 0; i < ITEM_COUNT; ++i) names.items[i] = LookupOf(kEntryItemNames[i]);
    return names;
  }();
  EntryItems found = kNames;
  SummaryValuesLocate(summary, found.items, ITEM_COUNT);
  return found;
}

// A looked-up value of the type, or false.
bool ValueOfType(const SUMMARY_LOOKUP& item, uint16_t wantedType, const char** value, uint16_t* length) {
  // On false neither output is written, so callers set their own defaults first. An item of
  // another type counts as absent, with no conversion.
  if (!item.value || item.type != wantedType) return false;
  *value = static_cast<const char*>(item.value);
  *length = item.value_length;
  return true;
}

// The entries of a text-list value; empty when there is none or it is damaged.
std::vector<std::string_view> ListEntries(const SUMMARY_LOOKUP& item) {
  // The views point into the summary itself and copy nothing, so they must be used or copied
  // before the summary goes away.
  std::vector<std::string_view> entries;
  const char* list = nullptr;
  uint16_t length = 0;
  // A non-zero answer from ListCheck rejects the list before its entry count is read from the same
  // bytes.
  if (!ValueOfType(item, TYPE_TEXT_LIST, &list, &length) || ListCheck(list, LIST_NO_PREFIX, length)) return entries;
  const uint16_t count = ListEntryCount(list, LIST_NO_PREFIX);
  for (uint16_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    uint16_t textLength = 0;
    // A failing entry ends the reading, but those before it are kept: if the third of five fails,
    // two are returned.
    if (ListEntryGet(list, LIST_NO_PREFIX, i, &text, &textLength)) break;
    entries.emplace_back(text, textLength);
  }
  return entries;
}

// A text value whole, or the first entry of a text list; empty otherwise.
CKRVString TextValue(const SUMMARY_LOOKUP& item) {
  const char* text = nullptr;
  uint16_t length = 0;
  if (ValueOfType(item, TYPE_TEXT, &text, &length)) return TextOf(text, length);
  const auto entries = ListEntries(item);
  // Later entries are ignored here; NamesValue and IssueListValue are the readers that look at the
  // whole list.
  return entries.empty() ? CKRVString() : TextOf(entries.front().data(), static_cast<uint32_t>(entries.front().size()));
}

TIMEDATE TimeValue(const SUMMARY_LOOKUP& item) {
  const char* value = nullptr;
  uint16_t length = 0;
  TIMEDATE time = NoTime();
  // A value shorter than a TIMEDATE leaves the absent time in place. The bytes are copied rather
  // than cast because a summary value need not be aligned.
  if (ValueOfType(item, TYPE_TIME, &value, &length) && length >= sizeof time) std::memcpy(&time, value, sizeof time);
  return time;
}

// The "|"-separated names of an alias text, blanks trimmed; an empty text has none.
void SplitAliases(const CKRVString& text, std::vector<CKRVString>* names) {
  names->clear();
  if (text.IsEmpty()) return;
  for (std::string_view entry : AliasEntries(text)) names->emplace_back(entry.data(), entry.size());
}

// Names from a value: a text cut to the title bytes and split, or every list entry.
void NamesValue(const SUMMARY_LOOKUP& item, std::vector<CKRVString>* names) {
  const char* text = nullptr;
  uint16_t length = 0;
  if (ValueOfType(item, TYPE_TEXT, &text, &length)) {
    // The cut comes before the split, so of a 200-byte title only the first 130 bytes are seen: a
    // name crossing that point is shortened and those after it are lost. Entries of a text list
    // are not cut.
    SplitAliases(CKRVString(text, std::min<uint32_t>(length, DIENTRY_TITLE_BYTES)), names);
    return;
  }
  names->clear();
  for (std::string_view entry : ListEntries(item)) names->emplace_back(entry.data(), entry.size());
}

// The issue text of an issue-list value (see ReadIssueList).
CKRVString IssueListValue(const SUMMARY_LOOKUP& item) {
  const char* whole = nullptr;
  uint16_t length = 0;
  if (ValueOfType(item, TYPE_TEXT, &whole, &length)) return TextOf(whole, length);
  // A damaged or missing list gives no entries, falls through the loop and ends as an empty text.
  const auto entries = ListEntries(item);
  if (entries.size() == 1) return TextOf(entries.front().data(), static_cast<uint32_t>(entries.front().size()));
  CKRVString joined;
  for (std::string_view entry : entries) {
    const CKRVString issue(entry.data(), entry.size());
    if (issue.GetText()[0] != '[') continue;
    const int32_t close = issue.Find(CKRVString("]"));
    if (!joined.IsEmpty()) joined.Append(CKRVString(", "));
    // For "[A-1] first" the bracket is found at 4, so Mid(0, 5) keeps "[A-1]". Together with
    // "plain" and "[B-2] second" the result is "[A-1], [B-2]". An entry that opens a bracket and
    // never closes it is kept whole.
    joined.Append(close < 0 ? issue : issue.Mid(0, close + 1));
  }
  return joined;
}

// Whether a flag text holds the flag character.
bool HasFlag(const CKRVString& flags, char flag) {
  const char text[] = {flag, '\0'};
  return flags.Find(CKRVString(text)) >= 0;
}

// Decides which entries LoadFromSummary answers with DIENTRY_NOT_LISTED. It reads Kind, Names and
// Flags, so it must run after these are filled.
bool IsNotListed(const CKRVDIEntry& entry) {
  if (entry.Kind == DESIGN_KIND_XPAGE && entry.Names.empty()) return true;
  // The emptiness test guards front(); only the first name, not an alias, decides for a file
  // resource.
  if (!entry.Names.empty() && IsUnwatchedFileResource(entry.Kind, entry.Names.front())) return true;
  return entry.Kind == DESIGN_KIND_FORM && HasFlag(entry.Flags, '%');
}

TIMEDATE NoteTime(NOTEHANDLE note, const char* name) {
  TIMEDATE time = NoTime();
  // The time is set again on failure, so nothing a failed read may have written gets through.
  if (!ItemGetTime(note, name, &time)) time = NoTime();
  return time;
}

// Asks for presence alone: every output is null, and the item's type and value play no part.
bool NoteHasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

}  // namespace

// The times have no initial value in the class, so they are set here; otherwise an unfilled entry
// would hold indeterminate times.
CKRVDIEntry::CKRVDIEntry() : ControlTime(NoTime()), CheckOutTime(NoTime()), LastModified(NoTime()) {}

// Needs Kind, Flags and InheritFrom, so both loaders call it after filling those. The two groups
// of kinds read opposite flags: where a refresh must be allowed, a missing R protects the element;
// elsewhere a present P does. With empty flags the first group is therefore protected and the
// second is not.
void CKRVDIEntry::SetDesignFlags() {
  const bool hasR = HasFlag(Flags, 'R');
  const bool hasP = HasFlag(Flags, 'P');
  RefreshProtected = IsRefreshedOnlyWhenAllowed(Kind) ? !hasR : hasP;
  // Protection wins over a template name: a protected element does not inherit even when "$Class"
  // is filled.
  InheritsDesign = !RefreshProtected && !InheritFrom.IsEmpty();
}

KRVSTATUS CKRVDIEntry::LoadFromSummary(DBHANDLE database, uint32_t partFlags, const void* entry) {
  const auto* at = static_cast<const uint8_t*>(entry);
  const uint8_t* parts[std::size(kPartsBeforeSummary)] = {};
  for (size_t i = 0; i < std::size(kPartsBeforeSummary); ++i) {
    // An absent part takes no bytes, so the position moves only for parts that are present. With
    // note id, universal id and class but no indent, the summary begins at 22.
    if (!(partFlags & kPartsBeforeSummary[i].flag)) continue;
    parts[i] = at;
    at += kPartsBeforeSummary[i].size;
  }
  if (parts[0]) std::memcpy(&NoteId, parts[0], sizeof NoteId);
  // The test also guarantees that parts[1] and parts[2] are not null. At this point `at` is past
  // the fixed parts, at the summary.
  if ((partFlags & kSummaryParts) == kSummaryParts) {
    std::memcpy(UniversalId, parts[1], sizeof UniversalId);
    std::memcpy(&NoteClass, parts[2], sizeof NoteClass);
    LoadFromSummaryBuffer(at);
    return IsNotListed(*this) ? DIENTRY_NOT_LISTED : 0;
  }
  CINAPNoteHandle note;
  // Without those parts the note id is the only way to the data, so it must have arrived in the
  // entry.
  if (KRVSTATUS status = NoteOpenById(database, NoteId, OPEN_SUMMARY, &note.handle)) return status;
  // Ownership is set only once the open has succeeded; the handle then closes the note on return.
  note.owns = true;
  return LoadFromNote(note.handle);
}

// The order matters: NoteClass comes from the caller, class and flags give the kind, the kind
// selects the title item, and SetDesignFlags needs kind, flags and "$Class".
void CKRVDIEntry::LoadFromSummaryBuffer(const void* summary) {
  const EntryItems items = LocateEntryItems(summary);
  Flags = TextValue(items[ITEM_FLAGS]);
  FlagsExt = TextValue(items[ITEM_FLAGS_EXT]);
  DesignElementKind kind = DESIGN_KIND_NONE;
  ClassifyDesignFlags(NoteClass, Flags, static_cast<uint32_t>(Flags.GetLength()), FlagsExt,
                      static_cast<uint32_t>(FlagsExt.GetLength()), &kind);
  Kind = StoredKind(kind);
  NamesValue(items[Kind == DESIGN_KIND_DOCUMENT ? ITEM_DOCUMENT_TITLE : ITEM_TITLE], &Names);
  InheritFrom = TextValue(items[ITEM_CLASS]);
  SetDesignFlags();
  Comment = TextValue(items[ITEM_COMMENT]);
  IsConflict = items[ITEM_CONFLICT].value && items[ITEM_CONFLICT].type == TYPE_TEXT;
  LastModified = TimeValue(items[ITEM_LAST_MODIFIED]);
  Owner = TextValue(items[ITEM_OWNER]);
  ControlTime = TimeValue(items[ITEM_CONTROL_TIME]);
  // A check-out time counts only while somebody owns the check-out, so a leftover time item is not
  // shown. Owner must be read first.
  CheckOutTime = Owner.IsEmpty() ? NoTime() : TimeValue(items[ITEM_CHECK_OUT_TIME]);
  CheckOutComment = TextValue(items[ITEM_CHECK_OUT_COMMENT]);
  IssueList = IssueListValue(items[ITEM_ISSUE_LIST]);
  Language = TextValue(items[ITEM_LANGUAGE]);
}

KRVSTATUS CKRVDIEntry::LoadFromNote(NOTEHANDLE note) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  Kind = StoredKind(kind);
  char title[DIENTRY_TITLE_BYTES + 1] = {};
  // The values of a multi-value title are joined with "|", the same separator SplitAliases takes
  // apart again. The buffer has one byte more than the title limit, for the terminating NUL.
  const uint16_t titleLength = ItemConvertToText(note, TitleItem(Kind), title, sizeof title, '|');
  SplitAliases(CKRVString(title, std::min<uint32_t>(titleLength, DIENTRY_TITLE_BYTES)), &Names);

  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_ID, &NoteId);
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &NoteClass);
  static_assert(sizeof UniversalId == sizeof oid.File + sizeof oid.Note, "a universal id is the oid's first 16 bytes");
  std::memcpy(UniversalId, &oid, sizeof UniversalId);
  // Here the modification time is the sequence time of the note's originator id, whereas a summary
  // supplies it through "$KRVLastModified".
  LastModified = oid.SequenceTime;

  ReadTextItem(note, CHECK_OUT_OWNER_ITEM, Owner);
  ControlTime = NoteTime(note, SOURCE_CONTROL_TIME_ITEM);
  CheckOutTime = Owner.IsEmpty() ? NoTime() : NoteTime(note, CHECK_OUT_TIME_ITEM);
  ReadTextItem(note, CHECK_OUT_COMMENT_ITEM, CheckOutComment);
  ReadTextItem(note, "$Flags", Flags);
  ReadTextItem(note, "$FlagsExt", FlagsExt);
  ReadTextItem(note, "$Class", InheritFrom);
  ReadTextItem(note, "$Comment", Comment);
  SetDesignFlags();
  IsConflict = NoteHasItem(note, "$Conflict");
  ReadTextItem(note, "$LANGUAGE", Language);
  return 0;
}

// Runs the ordinary load first, then replaces the names and kind it found. A name that is given,
// even an empty one, wins over its half of "$Name"; only null falls back. Profile "Prefs" with
// user "Ann" gives ProfileName "Prefs - Ann" and the single name "Prefs"; without a user both are
// "Prefs".
KRVSTATUS CKRVDIEntry::LoadFromNamedNote(NOTEHANDLE note, const char* profileName, const char* userName) {
  if (KRVSTATUS status = LoadFromNote(note)) return status;
  CKRVString stored, storedProfile, storedUser;
  ReadTextItem(note, "$Name", stored);
  ParseProfileName(stored, &storedProfile, &storedUser);
  const CKRVString profile = profileName ? CKRVString(profileName) : storedProfile;
  const CKRVString user = userName ? CKRVString(userName) : storedUser;
  ProfileName = profile;
  if (!user.IsEmpty()) {
    ProfileName.Append(CKRVString(" - "));
    ProfileName.Append(user);
  }
  Names.assign(1, profile);
  Kind = DESIGN_KIND_PROFILE_DOCUMENT;
  return 0;
}

void ReadIssueList(const void* summary, CKRVString* text) {
  // Looks up this one item instead of the whole entry set, for callers that need no entry.
  SUMMARY_LOOKUP item = LookupOf(SOURCE_CONTROL_ISSUE_LIST_ITEM);
  SummaryValuesLocate(summary, &item, 1);
  *text = IssueListValue(item);
}

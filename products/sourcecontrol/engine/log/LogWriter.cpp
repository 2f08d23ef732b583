/*
 * Builds a log entry from an element and saves it as a new document in the log database.
 * WriteLogDocument works on a copy of the note, or on an empty note for a label, and fills it in
 * stages: request and database items, then name, revision and time carried on from the latest
 * entry, then the form and class that make it a log document. The stages depend on their order,
 * since later ones overwrite values that earlier ones save under other names. StoreRenamedItems
 * and RestoreRenamedItems are a mirrored pair: the first is used while logging, the second while
 * restoring.
 */
#include "engine/log/LogWriter.h"

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "core/servers/UserNames.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/log/IssueList.h"
#include "engine/log/LogLookup.h"
#include "engine/log/Placeholders.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/OwnerMark.h"
#include "rivov/rivov.h"

namespace {

// The title items of data documents and of design notes.
constexpr char DATA_TITLE_ITEM[] = "$KRVTitle";
// An element renamed from "Old" to "New" is shown as "New( was Old )".
constexpr char DISPLAY_NAME_WAS[] = "( was ";
constexpr char DISPLAY_NAME_END[] = " )";
constexpr uint16_t DOC_FORM_BYTES = 130;

// Without the flag the stored list is plain data, so the element's readers do not limit who can
// read the log entry.
STATUS AppendWithoutReaders(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t nameLength, uint16_t type,
                            const void* value, uint32_t valueLength) {
  return ItemAppend(note, flags & ~ITEM_READERS, name, nameLength, type, value, valueLength);
}

// Sets the flag again on restore, so that the list limits access to the element once more.
STATUS AppendWithReaders(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t nameLength, uint16_t type,
                         const void* value, uint32_t valueLength) {
  return ItemAppend(note, flags | ITEM_READERS, name, nameLength, type, value, valueLength);
}

// A rename of an item the note does not have changes nothing.
KRVSTATUS Renamed(KRVSTATUS status) { return IsStatus(status, STATUS_ITEM_NOT_FOUND) ? NOERROR : status; }

// The title's entries as lines of one text.
CKRVString ElementName(NOTEHANDLE note, bool dataDocument) {
  std::vector<CKRVString> entries;
  ReadTextListItem(note, dataDocument ? DATA_TITLE_ITEM : FIELD_TITLE, entries);
  CKRVString name;
  for (size_t index = 0; index < entries.size(); ++index) {
    if (index) name.Append(CKRVString("\n"));
    name.Append(entries[index]);
  }
  return name;
}

// A change of case alone does not count as a rename.
bool SameName(const CKRVString& a, const CKRVString& b) {
  return SameText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                  COMPARE_TEXT_NOCASE);
}

CKRVString KindLabel(NOTEHANDLE note) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  CKRVString label;
  // The labels are consecutive messages in the order of DesignElementKind, so a new kind needs its
  // message at the same offset.
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &label);
  return label;
}

// What the element's latest entry carries on: display name, revision and time.
struct Continuation {
  CKRVString displayName;
  // The value for an element's first entry, kept when no earlier entry is found.
  uint32_t revision = 1;
  TIMEDATE latestTime{};
  bool hasLatest = false;
};

KRVSTATUS ContinueFromLatest(const LogDbContext& context, NOTEHANDLE element, const CKRVString& name,
                             Continuation* next) {
  next->displayName = name;
  LogLatestEntry latest;
  // Any lookup failure, and not just a missing entry, leaves the defaults: the plain name,
  // revision 1 and no earlier time.
  if (FindLatestLogEntry(context, element, &latest) != NOERROR || latest.noteId == 0) return NOERROR;
  CINAPNoteHandle entry;
  if (KRVSTATUS status = NoteOpenById(context.logDatabase, latest.noteId, 0, &entry.handle)) {
    ReportNoteOpenError(status, context.logDatabase);
    // The bit marks a status whose error has already been reported here.
    return status | STATUS_REPORTED_BIT;
  }
  entry.owns = true;
  CKRVString previousName, previousDisplay;
  ReadTextItem(entry.handle, LOG_ITEM_NAME, previousName);
  ReadTextItem(entry.handle, LOG_ITEM_DISPLAY_NAME, previousDisplay);
  // Compares with the name in the latest entry. After a rename from A to B the display name is "B(
  // was A )", and a later rename to C gives "C( was B )", without A.
  if (!SameName(name, previousName)) {
    next->displayName.Append(CKRVString(DISPLAY_NAME_WAS));
    next->displayName.Append(previousName);
    next->displayName.Append(CKRVString(DISPLAY_NAME_END));
  } else {
    // With the name unchanged the earlier display name is carried on, so "B( was A )" stays on the
    // following entries of B.
    next->displayName = previousDisplay;
  }
  double revision = latest.revision;
  // The view may not supply a revision; then the entry's own item is read, and without that
  // counting starts from 0. A latest revision of 4 gives 5, none gives 1.
  if (latest.revision == 0 && !ItemGetNumber(entry.handle, LOG_ITEM_REVISION, &revision)) revision = 0;
  next->revision = static_cast<uint32_t>(revision) + 1;
  next->hasLatest = ItemGetTime(entry.handle, SOURCE_CONTROL_TIME_ITEM, &next->latestTime) != 0;
  return NOERROR;
}

// Now, or just after the latest entry, so that an element's entries sort by time.
TIMEDATE EntryTime(const Continuation& next) {
  TIMEDATE now{};
  TimeNow(&now);
  // The clock may stand at or behind the latest entry, for example after two entries within the
  // same hundredth of a second or when it was set back.
  if (!next.hasLatest || TimeCompare(&now, &next.latestTime) > 0) return now;
  TIMEDATE later = next.latestTime;
  // Innards[0] counts hundredths of a second within the day and Innards[1] holds the date. One
  // tick past the last hundredth of a day therefore becomes 0 on the next day.
  if (++later.Innards[0] >= TIME_HUNDREDTHS_PER_DAY) {
    later.Innards[0] = 0;
    ++later.Innards[1];
  }
  return later;
}

KRVSTATUS WriteText(NOTEHANDLE note, const char* name, const CKRVString& text) {
  return WriteTextItem(note, name, text);
}

// Without a matching configuration the replica id is still written and the other items are written
// as empty text, so the set of items is the same in both cases.
KRVSTATUS WriteDatabaseItems(const LogDbContext& context, NOTEHANDLE copy) {
  const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(context.config.get());
  CKRVString replicaId;
  FormatReplicaId(context.database, replicaId);
  char server[NAME_BUFFER_SIZE] = {}, path[NETWORK_PATH_BUFFER_SIZE] = {};
  if (info) PathSplitNetwork(info->databasePath, nullptr, 0, server, sizeof server, path, sizeof path);
  const std::pair<const char*, CKRVString> items[] = {
      {NOLVA_ITEM_DBID, replicaId},
      {NOLVA_ITEM_LOG_KEY, info ? info->logKey : CKRVString()},
      {NOLVA_ITEM_PROJECT, info ? info->project : CKRVString()},
      {NOLVA_ITEM_DATABASE, info ? info->databaseText : CKRVString()},
      {NOLVA_ITEM_DATABASE_SERVER, CKRVString(server)},
      {NOLVA_ITEM_DATABASE_PATH, CKRVString(path)},
  };
  for (const auto& [name, value] : items)
    if (KRVSTATUS status = WriteText(copy, name, value)) return status;
  return NOERROR;
}

// The comment and version label are references, so a request must not outlive the arguments it was
// built from. Null pointers mean that no issues or no version numbers were given.
struct LogRequest {
  const CKRVString& comment;
  const std::vector<NolvaIssue>* issues;
  const CKRVString& versionLabel;
  const NolvaVersionNumbers* versionNumbers;
  const char* userName;
  NolvaLogKind kind;
};

// An empty comment or label and absent version numbers write no item, while both user items are
// written every time.
KRVSTATUS WriteRequestItems(NOTEHANDLE copy, const LogRequest& request) {
  if (!request.comment.IsEmpty())
    if (KRVSTATUS status = WriteMultilineTextItem(copy, LOG_ITEM_COMMENT, request.comment)) return status;
  if (!request.versionLabel.IsEmpty())
    if (KRVSTATUS status = WriteText(copy, LOG_ITEM_VERSION_LABEL, request.versionLabel)) return status;
  if (request.versionNumbers)
    for (size_t position = 0; position < request.versionNumbers->size(); ++position)
      if (KRVSTATUS status = ItemSetNumber(copy, LOG_ITEM_VERSION_NUMBERS[position], (*request.versionNumbers)[position]))
        return status;
  CKRVString actualUser;
  GetCurrentUserName(&actualUser);
  if (KRVSTATUS status = WriteText(copy, LOG_ITEM_ACTUAL_USER, actualUser)) return status;
  // This is the name passed by the caller, which can differ from the current user recorded just
  // above.
  return WriteText(copy, LOG_ITEM_USER, CKRVString(request.userName));
}

// Steps on the copy before the element's history is looked at.
KRVSTATUS PrepareCopy(const LogDbContext& context, NOTEHANDLE element, NOTEHANDLE copy, const LogRequest& request,
                      uint16_t noteClass) {
  // The class is recorded as a number because WriteKindItems later turns the copy into a document;
  // RestoreClassAndForm reads it back.
  if (KRVSTATUS status = ItemSetNumber(copy, LOG_ITEM_NOTE_CLASS, noteClass)) return status;
  if (noteClass & NOTE_CLASS_FORM)
    if (KRVSTATUS status = MovePlaceholdersToLists(copy)) return status;
  // The copy must not carry the element's owner mark into the log. Code that needs the owner
  // afterwards has to ask the element.
  if (KRVSTATUS status = RemoveOwnerMark(copy)) return status;
  DeleteItemAll(copy, CHECK_OUT_COMMENT_ITEM);
  if (KRVSTATUS status = WriteRequestItems(copy, request)) return status;
  if (KRVSTATUS status = WriteText(copy, LOG_ITEM_UNID, LogUnidText(element))) return status;
  if (KRVSTATUS status = WriteDatabaseItems(context, copy)) return status;
  if (KRVSTATUS status = WriteText(copy, LOG_ITEM_TYPE, KindLabel(element))) return status;
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(element, &kind);
  // A label starts from an empty note, so it has no element items to rename.
  return request.kind == NOLVA_LOG_LABEL ? NOERROR : StoreRenamedItems(copy, kind == DESIGN_KIND_FRAMESET);
}

KRVSTATUS WriteKindItems(NOTEHANDLE element, NOTEHANDLE copy, const LogRequest& request, uint16_t noteClass,
                         const Continuation& next) {
  if (request.issues)
    if (KRVSTATUS status = WriteIssueList(copy, *request.issues)) return status;
  // Revision and element version go on history entries alone; IsVersionLogged accepts no other
  // kind when it compares the version.
  if (request.kind == NOLVA_LOG_HISTORY) {
    if (KRVSTATUS status = ItemSetNumber(copy, LOG_ITEM_REVISION, next.revision)) return status;
    if (KRVSTATUS status = WriteText(copy, LOG_ITEM_ELEMENT_VERSION, LogElementVersion(element))) return status;
  }
  if (request.kind == NOLVA_LOG_GRAB)
    if (KRVSTATUS status = WriteText(copy, LOG_ITEM_GRABBED_FROM, ReadOwner(element))) return status;
  // The document's own form has to be saved before the next step replaces Form with the log's
  // form; a restore takes it from here.
  if (noteClass & NOTE_CLASS_DOCUMENT) {
    char form[DOC_FORM_BYTES + 1] = {};
    ItemGetText(copy, NOLVA_ITEM_FORM, form, sizeof form);
    if (KRVSTATUS status = WriteText(copy, LOG_ITEM_DOC_FORM, CKRVString(form))) return status;
  }
  const uint16_t documentClass = NOTE_CLASS_DOCUMENT;
  // The kind is used as an index, so NolvaLogKind and NOLVA_LOG_FORMS must keep the same order.
  if (KRVSTATUS status = WriteText(copy, NOLVA_ITEM_FORM, CKRVString(NOLVA_LOG_FORMS[request.kind]))) return status;
  // Whatever the element was, a form or a view for example, its entry is stored as a document.
  return NoteHeaderSet(copy, NOTE_FIELD_CLASS, &documentClass);
}

KRVSTATUS SaveInLog(const LogDbContext& context, NOTEHANDLE copy) {
  ORIGINATORID oid{};
  // The entry needs an originator id of its own. A copied one would give it the element's
  // universal id, and all entries of one element would share it.
  if (KRVSTATUS status = DbOidGenerate(context.logDatabase, &oid)) {
    ReportNoteOpenError(status, context.logDatabase);
    return status | STATUS_REPORTED_BIT;
  }
  // Note id 0 makes the save add a new note; the id copied from the element belongs to another
  // database.
  const NOTEID newNote = 0;
  const DBHANDLE logDb = context.logDatabase;
  KRVSTATUS status = NoteHeaderSet(copy, NOTE_FIELD_DB, &logDb);
  // Each step runs only if those before it succeeded, so a partly prepared copy is never saved,
  // and one report below covers a failure of any step.
  if (status == NOERROR) status = NoteHeaderSet(copy, NOTE_FIELD_OID, &oid);
  if (status == NOERROR) status = NoteHeaderSet(copy, NOTE_FIELD_ID, &newNote);
  if (status == NOERROR) status = WriteText(copy, LOG_ITEM_CLIENT_VERSION, CKRVString(NOLVA_LOG_CLIENT_VERSION));
  if (status == NOERROR) status = NoteSave(copy, 0);
  if (status == NOERROR) return NOERROR;
  ReportNoteUpdateError(status, copy);
  return status | STATUS_REPORTED_BIT;
}

// Both ways give a note that is not yet stored in the log; SaveInLog does that at the end.
KRVSTATUS OpenCopy(const LogDbContext& context, NOTEHANDLE element, NolvaLogKind kind, CINAPNoteHandle& copy) {
  const KRVSTATUS status =
      kind == NOLVA_LOG_LABEL ? NoteCreate(context.logDatabase, &copy.handle) : NoteCopy(element, &copy.handle);
  if (status != NOERROR) {
    ReportNoteOpenError(status, context.logDatabase);
    return status | STATUS_REPORTED_BIT;
  }
  copy.owns = true;
  return NOERROR;
}

}  // namespace

KRVSTATUS StoreRenamedItems(NOTEHANDLE copy, bool frameset) {
  KRVSTATUS status = Renamed(RenameItemWith(copy, LOG_READERS.element, LOG_READERS.stored, AppendWithoutReaders));
  // Other kinds keep "$FrameSet" under its own name, so the caller has to say whether this is a
  // frameset.
  if (status == NOERROR && frameset) status = Renamed(RenameItem(copy, LOG_FRAMESET.element, LOG_FRAMESET.stored));
  for (const LogRenamedItem& item : LOG_HTML_ITEMS)
    if (status == NOERROR) status = Renamed(RenameItem(copy, item.element, item.stored));
  return status;
}

KRVSTATUS RestoreRenamedItems(NOTEHANDLE note) {
  KRVSTATUS status = Renamed(RenameItemWith(note, LOG_READERS.stored, LOG_READERS.element, AppendWithReaders));
  // No kind is needed here: an item that was not renamed when stored is not found under the stored
  // name, and Renamed turns that into success.
  if (status == NOERROR) status = Renamed(RenameItem(note, LOG_FRAMESET.stored, LOG_FRAMESET.element));
  for (const LogRenamedItem& item : LOG_HTML_ITEMS)
    if (status == NOERROR) status = Renamed(RenameItem(note, item.stored, item.element));
  return status;
}

KRVSTATUS WriteLogDocument(const LogDbContext& context, NOTEHANDLE element, const CKRVString& comment,
                           const std::vector<NolvaIssue>* issues, const CKRVString& versionLabel,
                           const NolvaVersionNumbers* versionNumbers, const char* userName, NolvaLogKind kind) {
  const LogRequest request{comment, issues, versionLabel, versionNumbers, userName, kind};
  CINAPNoteHandle copy;
  if (KRVSTATUS status = OpenCopy(context, element, kind, copy)) return status;
  uint16_t noteClass = 0;
  if (KRVSTATUS status = NoteHeaderGet(element, NOTE_FIELD_CLASS, &noteClass)) return status;
  if (KRVSTATUS status = PrepareCopy(context, element, copy.handle, request, noteClass)) return status;
  // The title is read from the element, because the note of a label has none.
  const CKRVString name = ElementName(element, noteClass & NOTE_CLASS_DOCUMENT);
  Continuation next;
  if (KRVSTATUS status = ContinueFromLatest(context, element, name, &next)) return status;
  // The time depends on the latest entry, so ContinueFromLatest has to run before it is set.
  const TIMEDATE now = EntryTime(next);
  KRVSTATUS status = ItemSetTime(copy.handle, SOURCE_CONTROL_TIME_ITEM, &now);
  if (status == NOERROR) status = WriteText(copy.handle, LOG_ITEM_NAME, name);
  if (status == NOERROR) status = WriteText(copy.handle, LOG_ITEM_DISPLAY_NAME, next.displayName);
  // The issue database is recorded whenever a list is passed, even an empty one.
  if (status == NOERROR && issues) {
    const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(context.config.get());
    status = WriteText(copy.handle, LOG_ITEM_ISSUE_DATABASE, info ? info->issueDatabasePath : CKRVString());
  }
  if (status == NOERROR) status = WriteKindItems(element, copy.handle, request, noteClass, next);
  // Saving is the last step, so a failure in any earlier one leaves no entry in the log.
  return status == NOERROR ? SaveInLog(context, copy.handle) : status;
}

KRVSTATUS WriteLogDatabaseItems(const LogDbContext& context, NOTEHANDLE note) { return WriteDatabaseItems(context, note); }

/*
 * Keeps one log database open and writes a document into it for each recorded copy, paste or group
 * object. Open and SetLog choose the database and hand it to UseLog, which replaces the handle and
 * path the recording methods share. The copy and paste methods collect name and value pairs in a
 * list that SaveDocument writes to a new note. Group objects take another path: RecordGroupObject
 * creates the note and its action, and WriteGroupObjectDocument fills and saves it. A failed item
 * write returns before the save, so no partly filled document is stored.
 */
#include "engine/history/HolbHistory.h"

#include <cstring>

#include "compare/report/CopyHistoryDocument.h"
#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/settings/SuiteSettings.h"
#include "engine/copy/ElementLabels.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/messages/HolbQuestions.h"
#include "engine/options/HolbrineOptions.h"
#include "rivov/rivov.h"

namespace {

// Bytes of a status text quoted in the open-failure line, and of a user name.
constexpr size_t HISTORY_STATUS_TEXT_BYTES = 255;
constexpr uint16_t HISTORY_USER_NAME_BUFFER = 256;

using HistoryItems = std::vector<std::pair<const char*, CKRVString>>;

CKRVString CurrentTimeText() {
  TIMEDATE now;
  TimeNow(&now);
  CKRVString text;
  FormatTimeDateText(now, text);
  return text;
}

CKRVString CurrentUser() {
  char name[HISTORY_USER_NAME_BUFFER] = {};
  // The status is not looked at: the zeroed buffer reads as an empty name if the call writes
  // nothing.
  GetCurrentUserName(name, sizeof name);
  return CKRVString(name);
}

CKRVString ReplicaIdOf(DBHANDLE database) {
  CKRVString text;
  FormatReplicaId(database, text);
  return text;
}

// Title, server, file and replica id of a target database under the items' names.
void AddTargetItems(DBHANDLE database, HistoryItems* items) {
  CKRVString title, server, file;
  GetDbDisplayPath(database, DB_DISPLAY_NO_SERVER, &title);
  GetDbServerAndFile(database, nullptr, &server, &file, nullptr);
  items->insert(items->end(), {{HISTORY_ITEM_TARGET_DB, title},
                               {HISTORY_ITEM_TARGET_SERVER, server},
                               {HISTORY_ITEM_TARGET_FILE, file},
                               {HISTORY_ITEM_TARGET_DBID, ReplicaIdOf(database)}});
}

CKRVString FormatDescription(KRVSTATUS id, const CKRVString& what, const CKRVString& time) {
  CKRVString text;
  // The order of the arguments must match the placeholders of the message: "%s copied at %s" takes
  // the element first and the time second.
  FormatMessageString(id, &text, what.GetText(), time.GetText());
  return text;
}

// The entry a copy added to the target for a library element: the first copied entry of
// the same label, its copied bit then cleared; null when there is none.
CKRVNoteSetNode* TakeCopiedTwin(CKRVNoteSet* target, const CKRVNoteSetNode& source) {
  // A target without a collection has no entries to search, so the caller records the copy without
  // the target's id.
  if (!target) return nullptr;
  CKRVString wanted;
  GetEntryKindLabel(source, ENTRY_LABEL_WITH_KIND | ENTRY_LABEL_FIRST_NAME, &wanted);
  for (CKRVNoteSetNode& node : target->GetEntries()) {
    if (!(node.entry->SelectionBits & HOLB_ENTRY_COPIED)) continue;
    CKRVString label;
    GetEntryKindLabel(node, ENTRY_LABEL_WITH_KIND | ENTRY_LABEL_FIRST_NAME, &label);
    if (strcasecmp(label, wanted) != 0) continue;
    // Using up the bit gives each copied entry to one source element only. When two elements with
    // the same label are copied, the second call passes over this entry and finds the next one
    // still marked.
    node.entry->SelectionBits &= ~HOLB_ENTRY_COPIED;
    return &node;
  }
  return nullptr;
}

}  // namespace

// Until a caller sets another prompt, a new log gets the preset title without a question.
CHolbHistory::CHolbHistory() : askTitle([](CKRVString*) { return true; }) {}

// Tries the path kept in the settings. A missing or empty path is reported but returns NOERROR, so
// the status alone does not tell whether a log is open; GetLog does. Both early returns come
// before UseLog and leave the current log as it was.
KRVSTATUS CHolbHistory::Open() {
  CKRVString path;
  if (!ReadIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, &path) || path.IsEmpty()) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_HISTORY_NOT_SET);
    return NOERROR;
  }
  DBHANDLE log = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(path, &log)) {
    char text[HISTORY_STATUS_TEXT_BYTES] = {};
    LoadMessageText(status, text, sizeof text);
    ReportMessage(HUI_LEVEL_ERROR, MSG_HOLB_HISTORY_OPEN_FAILED, text);
    return status;
  }
  UseLog(log, path);
  return NOERROR;
}

KRVSTATUS CHolbHistory::SetLog(const CKRVString& path) {
  if (path.IsEmpty()) {
    // A null handle makes UseLog close the current log and skip its "recorded in" message;
    // clearing the setting as well keeps the next Open from finding the old path.
    UseLog(NULLHANDLE, CKRVString());
    WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, CKRVString());
    ReportMessage(HUI_LEVEL_INFO, MSG_COPY_HISTORY_DISABLED);
    return NOERROR;
  }
  DBHANDLE log = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(path, &log);
  // Only a missing file leads to the offer to create one. Other failures go back to the caller
  // with the old log and the stored path untouched.
  if (status == STATUS_FILE_NOT_FOUND) status = CreateLog(path, &log);
  if (status != NOERROR) return status;
  // The switch waits until the new database is open, and the setting is written last, so a path
  // that could not be opened is never stored here.
  UseLog(log, path);
  WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, path);
  return NOERROR;
}

// Takes over `log` and closes it at the next switch. The old handle must be closed before it is
// overwritten, since m_log holds just one. A null `log` leaves the object owning nothing, which is
// the state the recording methods test for.
void CHolbHistory::UseLog(DBHANDLE log, const CKRVString& path) {
  if (m_log.owns) DbClose(m_log.handle);
  m_log.handle = log;
  m_log.owns = log != NULLHANDLE;
  m_path = path;
  if (log) ReportMessage(HUI_LEVEL_INFO, MSG_HOLB_HISTORY_RECORDED_IN, path.GetText());
}

KRVSTATUS CHolbHistory::CreateLog(const CKRVString& path, DBHANDLE* log) {
  // Declining here or cancelling the title returns the same status as the missing file, so SetLog
  // passes it on and keeps the previous log.
  if (!AskHolbYesNo(MSG_HOLB_HISTORY_ASK_CREATE)) return STATUS_FILE_NOT_FOUND;
  CKRVString title;
  LoadMessageString(MSG_HOLB_HISTORY_DEFAULT_TITLE, &title);
  if (!askTitle(&title)) return STATUS_FILE_NOT_FOUND;
  const KRVSTATUS status = CreateDatabaseFromTemplate(path, title, HOLB_HISTORY_TEMPLATE, log);
  if (status == NOERROR) return NOERROR;
  // A failed creation may still have set the handle. It is closed and nulled here because SetLog
  // returns on the error without looking at it. This relies on SetLog passing in a handle that
  // starts as NULLHANDLE.
  if (*log) DbClose(*log);
  *log = NULLHANDLE;
  ReportStatus(HUI_LEVEL_ERROR, status);
  CKRVString failure;
  LoadMessageString(MSG_HOLB_HISTORY_CREATE_FAILED, &failure);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(failure.GetText()), HUI_BOX_OK);
  // The user has already seen the failure, and the added bit tells the caller so. The result
  // therefore differs from the plain status and should not be compared with it directly.
  return status | STATUS_REPORTED_BIT;
}

KRVSTATUS CHolbHistory::SaveDocument(const HistoryItems& items) {
  CINAPNoteHandle document(NULLHANDLE, false);
  KRVSTATUS status = NoteCreate(m_log.handle, &document.handle);
  if (status != NOERROR) return status;
  document.owns = true;
  // After the first failure the remaining items are skipped, and that first status is the one
  // returned.
  for (const auto& [name, value] : items)
    if (status == NOERROR) status = WriteTextItem(document.handle, name, value);
  return status != NOERROR ? status : NoteSave(document.handle, 0);
}

KRVSTATUS CHolbHistory::WriteCopyDocument(const HolbCopiedElement& element, CHOLBDatabase& target) {
  // A group object's own node, or an element without its library or entry, counts as nothing to
  // record and not as an error.
  if (!m_log.handle || element.isGroupObject || !element.library || !element.entry) return NOERROR;
  const CKRVDIEntry& entry = *element.entry->entry;
  const bool group = (entry.SelectionBits & HOLB_ENTRY_GROUP_MEMBER) != 0;
  // Read once, so that the description and the time item of one document show the same moment.
  const CKRVString time = CurrentTimeText();
  CKRVString label;
  GetEntryKindLabel(*element.entry, ENTRY_LABEL_FIRST_NAME, &label);
  CKRVString server, file;
  GetDbServerAndFile(element.library->GetHandle(), nullptr, &server, &file, nullptr);
  HistoryItems items{{HISTORY_ITEM_ACTION, CKRVString(group ? HISTORY_ACTION_GROUP : HISTORY_ACTION_DROP)}};
  if (group) items.push_back({HISTORY_ITEM_GROUP_NAME, element.groupObjectName});
  items.insert(items.end(), {{HISTORY_ITEM_TYPE, KindLabelOf(entry.Kind)},
                             {HISTORY_ITEM_DESCRIPTION, FormatDescription(MSG_HOLB_HISTORY_COPIED_AT, label, time)},
                             {HISTORY_ITEM_NAME, label},
                             {HISTORY_ITEM_SOURCE_UNID, EntryUnidText(entry)},
                             {HISTORY_ITEM_SOURCE_DB, element.library->GetTitle()},
                             {HISTORY_ITEM_SOURCE_SERVER, server},
                             {HISTORY_ITEM_SOURCE_FILE, file},
                             {HISTORY_ITEM_TEMPLATE, element.library->GetTemplateName()},
                             {HISTORY_ITEM_SOURCE_DBID, ReplicaIdOf(element.library->GetHandle())}});
  // The target's id is recorded only when a copied entry with the same kind and name is found, and
  // the link only when that entry inherits its design. The call changes the target's entries, so
  // it must run once per element, after the copy has set their copied bits.
  if (const CKRVNoteSetNode* twin = TakeCopiedTwin(target.GetCollection(), *element.entry)) {
    items.push_back({HISTORY_ITEM_TARGET_UNID, EntryUnidText(*twin->entry)});
    if (twin->entry->InheritsDesign) items.push_back({HISTORY_ITEM_TARGET_LINK, twin->entry->InheritFrom});
  }
  AddTargetItems(target.GetHandle(), &items);
  items.insert(items.end(), {{HISTORY_ITEM_USER, CurrentUser()},
                             {HISTORY_ITEM_TIME_COPIED, time},
                             {HISTORY_ITEM_FORM, CKRVString(HISTORY_FORM_COPY)}});
  return SaveDocument(items);
}

KRVSTATUS CHolbHistory::WritePasteDocument(CKRVNoteSet& target, const std::vector<CKRVString>& source) {
  if (!m_log.handle) return NOERROR;
  // The list comes from a clipboard note: entries it lacks read as empty.
  std::vector<CKRVString> list(source.begin(),
                               source.begin() + std::min<size_t>(source.size(), HOLB_SOURCE_ENTRY_COUNT));
  // HOLB_SOURCE_ENTRY_COUNT is 11, so a list of 9 gains two empty entries and one of 13 has lost
  // its last two above. Every index used below is then in range.
  list.resize(HOLB_SOURCE_ENTRY_COUNT);
  // No entry bits are at hand for a paste, so a group name in the list is what marks a group
  // member.
  const bool group = !list[HOLB_SOURCE_GROUP_NAME].IsEmpty();
  const CKRVString time = CurrentTimeText();
  // The description names kind and label together: "Form" and "Main" give "Form Main copied at
  // ...". The name item further down holds the label alone.
  CKRVString what = list[HOLB_SOURCE_KIND_LABEL];
  what.Append(CKRVString(" "));
  what.Append(list[HOLB_SOURCE_LABEL]);
  HistoryItems items{{HISTORY_ITEM_ACTION, CKRVString(group ? HISTORY_ACTION_GROUP : HISTORY_ACTION_PASTE)}};
  if (group) items.push_back({HISTORY_ITEM_GROUP_NAME, list[HOLB_SOURCE_GROUP_NAME]});
  items.insert(items.end(), {{HISTORY_ITEM_TYPE, list[HOLB_SOURCE_KIND_LABEL]},
                             {HISTORY_ITEM_DESCRIPTION, FormatDescription(MSG_HOLB_HISTORY_COPIED_AT, what, time)},
                             {HISTORY_ITEM_NAME, list[HOLB_SOURCE_LABEL]},
                             {HISTORY_ITEM_SOURCE_UNID, list[HOLB_SOURCE_UNID]},
                             {HISTORY_ITEM_SOURCE_DB, list[HOLB_SOURCE_TITLE]},
                             {HISTORY_ITEM_SOURCE_SERVER, list[HOLB_SOURCE_SERVER]},
                             {HISTORY_ITEM_SOURCE_FILE, list[HOLB_SOURCE_FILE]},
                             {HISTORY_ITEM_TEMPLATE, list[HOLB_SOURCE_TEMPLATE]},
                             {HISTORY_ITEM_SOURCE_DBID, list[HOLB_SOURCE_REPLICA_ID]},
                             {HISTORY_ITEM_TARGET_UNID, list[HOLB_SOURCE_NEW_UNID]}});
  if (!list[HOLB_SOURCE_CLASS_KEPT].IsEmpty())
    items.push_back({HISTORY_ITEM_TARGET_LINK, list[HOLB_SOURCE_CLASS_KEPT]});
  AddTargetItems(target.GetDatabase(), &items);
  items.insert(items.end(), {{HISTORY_ITEM_USER, CurrentUser()},
                             {HISTORY_ITEM_TIME_COPIED, time},
                             {HISTORY_ITEM_FORM, CKRVString(HISTORY_FORM_COPY)}});
  return SaveDocument(items);
}

// Fills and saves a note that the caller created and still owns. It does not write the action
// item, so a caller that wants one must add it before this call, which ends with the save.
KRVSTATUS CHolbHistory::WriteGroupObjectDocument(NOTEHANDLE document, CHOLBDatabase& database,
                                                 const std::vector<CKRVString>& members, const CKRVString& name,
                                                 bool edited) {
  const CKRVString time = CurrentTimeText();
  const KRVSTATUS description = edited ? MSG_HOLB_HISTORY_GROUP_EDITED : MSG_HOLB_HISTORY_GROUP_CREATED;
  HistoryItems items{{HISTORY_ITEM_TYPE, CKRVString(HISTORY_TYPE_GROUP_OBJECT)}, {HISTORY_ITEM_GROUP_NAME, name}};
  AddTargetItems(database.GetHandle(), &items);
  items.insert(items.end(), {{HISTORY_ITEM_TEMPLATE, database.GetTemplateName()},
                             {HISTORY_ITEM_TIME_UPDATED, time},
                             {HISTORY_ITEM_DESCRIPTION, FormatDescription(description, name, time)},
                             {HISTORY_ITEM_FORM, CKRVString(HISTORY_FORM_GROUP_OBJECT)}});
  // The members go in as one text list, apart from the single-text items. If this write fails, the
  // loop below writes nothing and the note is not saved.
  KRVSTATUS status = WriteTextListFromList(document, HISTORY_ITEM_GROUP_MEMBERS, members);
  for (const auto& [item, value] : items)
    if (status == NOERROR) status = WriteTextItem(document, item, value);
  return status != NOERROR ? status : NoteSave(document, 0);
}

KRVSTATUS CHolbHistory::RecordGroupObject(CHOLBDatabase& database, const std::vector<CKRVString>& members,
                                          const CKRVString& name, bool edited) {
  if (m_log.handle == NULLHANDLE) return NOERROR;
  CINAPNoteHandle document;
  if (KRVSTATUS status = NoteCreate(m_log.handle, &document.handle)) return status;
  // Set only once the note exists, so the early return above leaves nothing to close.
  document.owns = true;
  const CKRVString action(edited ? HISTORY_ACTION_EDITED : HISTORY_ACTION_CREATED);
  if (KRVSTATUS status = WriteTextItem(document.handle, HISTORY_ITEM_ACTION, action)) return status;
  return WriteGroupObjectDocument(document.handle, database, members, name, edited);
}

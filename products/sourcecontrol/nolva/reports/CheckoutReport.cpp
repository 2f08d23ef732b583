/*
 * Lists the checked-out elements of the databases named in a configuration database, as a tree of
 * documents in the report database. Run writes the category document, collects the configuration
 * ids from a view and passes them to ReportDatabase. That probes the database with Reachable,
 * writes its document under the category and, if it opened, lets ReportElements add element
 * documents beneath it. StartCategory must come first, because it sets the time text and category
 * id that later documents use. Servers that fail with a network error are remembered for the rest
 * of the report.
 */
#include "nolva/reports/CheckoutReport.h"

#include <memory>
#include <vector>

#include "compare/report/ReportDocument.h"
#include "core/design/DesignElementKind.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/notesets/NoteSet.h"
#include "design/walks/ViewWalk.h"
#include "engine/config/ConfigLocation.h"
#include "engine/log/LogItems.h"
#include "engine/operations/HostProgress.h"
#include "engine/state/OwnerItems.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

constexpr char CONFIG_VIEW[] = "NOLVAConfig";
// Platform status of a server that does not answer; the 0x0800 bit marks network failures.
constexpr KRVSTATUS STATUS_SERVER_UNREACHABLE = 2051;
// 2051 is 0x0803, so the status above carries this bit itself.
constexpr KRVSTATUS NETWORK_STATUS_BIT = 0x0800;
// An owner this long or longer is not a name.
constexpr size_t OWNER_MAX_BYTES = 256;

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

CKRVString Joined(const CKRVString& first, const CKRVString& second) { return CKRVString::Concat(first, second.GetText()); }

CKRVString ReadText(NOTEHANDLE note, const char* item) {
  CKRVString text;
  ReadTextItem(note, item, text);
  return text;
}

// The kind's number is added to the first label id, so the label messages must be numbered in the
// order of the enum.
CKRVString KindLabel(NOTEHANDLE note) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  return Message(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind));
}

struct ViewEntries {
  std::vector<NOTEID> ids;
};

// Only gathers ids, so the databases are opened after the view walk has ended. The flag is checked
// first because the entry pointer is read as a note id.
KRVSTATUS TakeId(DBHANDLE, uint32_t fieldFlags, const void* entry, void* userData) {
  if (fieldFlags & ENTRY_NOTEID) static_cast<ViewEntries*>(userData)->ids.push_back(*static_cast<const NOTEID*>(entry));
  return NOERROR;
}

}  // namespace

CheckoutReport::CheckoutReport(DbConfigCache& cache, DBHANDLE reportDb, const CKRVString& title)
    : m_cache(cache), m_reportDb(reportDb), m_title(title) {}

// Creates a report document with its form and the report time, so m_timeText must be set before
// the call. A creation failure is reported here and returned with the reported bit set.
KRVSTATUS CheckoutReport::NewDocument(const char* form, CINAPNoteHandle& note) {
  if (KRVSTATUS status = NoteCreate(m_reportDb, &note.handle)) {
    ReportNoteOpenError(status, m_reportDb);
    return status | STATUS_REPORTED_BIT;
  }
  note.owns = true;
  WriteTextItem(note.handle, REPORT_ITEM_FORM, CKRVString(form));
  return WriteTextItem(note.handle, NOLVA_RPT_REPORT_TIME, m_timeText);
}

KRVSTATUS CheckoutReport::StartCategory() {
  TIMEDATE now{};
  TimeNow(&now);
  FormatTimeDateText(now, m_timeText);
  CINAPNoteHandle note;
  if (KRVSTATUS status = NewDocument(NOLVA_REPORT_CATEGORY_FORM, note)) return status;
  WriteTextItem(note.handle, NOLVA_RPT_DESCRIPTION, m_title);
  WriteTextItem(note.handle, NOLVA_RPT_TITLE, m_title);
  if (KRVSTATUS status = SaveReportDocument(note.handle, REPORT_SAVE_FLAGS)) return status;
  // Taken after the save succeeded, so database documents refer to a stored parent.
  m_category = NoteUnid(note.handle);
  return NOERROR;
}

KRVSTATUS CheckoutReport::Run(DBHANDLE db) {
  const CKRVString configPath = GetConfigDatabasePath(db);
  if (configPath.IsEmpty()) return MSG_NOLVA_NO_CONFIG_DATABASE;
  CINAPDbHandle configDb;
  if (KRVSTATUS status = DbOpenByPath(configPath.GetText(), &configDb.handle)) return status;
  configDb.owns = true;
  if (KRVSTATUS status = StartCategory()) return status;
  HostProgress progress;
  progress.Open(MSG_NOLVA_GENERATING_REPORT);
  progress.FirstLine(MSG_NOLVA_GENERATING_REPORT);
  NOTEID viewId = 0;
  KRVSTATUS status = DesignNoteFind(configDb.handle, CONFIG_VIEW, NOTE_CLASS_VIEW, &viewId);
  // The second lookup runs only when the first one fails, and its status then decides.
  if (status) status = DesignNoteFindExt(configDb.handle, CONFIG_VIEW, NOTE_CLASS_VIEW, &viewId);
  if (status) return status;
  ViewEntries entries;
  status = WalkViewEntries(configDb.handle, viewId, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, TakeId,
                           &entries);
  progress.Range(static_cast<uint32_t>(entries.ids.size()));
  for (NOTEID id : entries.ids) {
    // After a failed walk or database the remaining ids are not processed, but the progress still
    // steps to its end.
    if (status == NOERROR) status = ReportDatabase(configDb.handle, id);
    progress.Step();
  }
  return status;
}

// Probes by opening and closing the database. If three databases sit on a server that is down, the
// first open fails and records the server, and the other two return at once without another
// network wait. Failures without the network bit are not recorded, so one missing file does not
// rule out its server, and neither is an empty server name.
KRVSTATUS CheckoutReport::Reachable(const CKRVString& server, const CKRVString& path) {
  if (path.IsEmpty()) return MSG_NOLVA_DATABASE_PATH_EMPTY;
  if (!server.IsEmpty() && m_unreachable.count(server)) return STATUS_SERVER_UNREACHABLE;
  DBHANDLE db = NULLHANDLE;
  const CKRVString networkPath = ConfiguredDatabasePath(server.GetText(), path.GetText());
  const KRVSTATUS status = DbOpenByPath(networkPath.GetText(), &db);
  if (status == NOERROR) {
    DbClose(db);
    return NOERROR;
  }
  if (!server.IsEmpty() && (status & NETWORK_STATUS_BIT)) m_unreachable.insert(server);
  return status;
}

// Only a configuration note that cannot be opened is returned as a failure, which makes Run skip
// the rest. Later problems end the work on this database alone.
KRVSTATUS CheckoutReport::ReportDatabase(DBHANDLE configDb, NOTEID configId) {
  CINAPNoteHandle config;
  if (KRVSTATUS status = NoteOpenById(configDb, configId, 0, &config.handle)) {
    ReportNoteOpenError(status, configDb);
    return status | STATUS_REPORTED_BIT;
  }
  config.owns = true;
  const CKRVString server = ReadText(config.handle, NOLVA_ITEM_DATABASE_SERVER);
  const CKRVString path = ReadText(config.handle, NOLVA_ITEM_DATABASE_PATH);
  // A database that does not open is reported as not found like the others, never left out.
  const KRVSTATUS unusable = Reachable(server, path);
  UNID parent{};
  // Elements are added only under a database document that was saved, since they refer to it as
  // their parent.
  if (WriteDatabaseDocument(config.handle, unusable, &parent) != NOERROR || unusable) return NOERROR;
  const ReportDatabaseTexts texts{ReadText(config.handle, NOLVA_ITEM_DATABASE),
                                  ReadText(config.handle, NOLVA_ITEM_PROJECT)};
  ReportElements(ConfiguredDatabasePath(server.GetText(), path.GetText()), texts, parent);
  return NOERROR;
}

// Builds the document from a copy of the configuration note, so items not overwritten below, the
// form among them, are carried over.
KRVSTATUS CheckoutReport::WriteDatabaseDocument(NOTEHANDLE config, KRVSTATUS unusable, UNID* unid) {
  CINAPNoteHandle copy;
  ORIGINATORID oid{};
  KRVSTATUS status = NoteCopy(config, &copy.handle);
  if (status == NOERROR) {
    copy.owns = true;
    status = DbOidGenerate(m_reportDb, &oid);
  }
  const NOTEID fresh = 0;
  // The copy still has the identity of the configuration note. Pointing it at the report database
  // with a new originator id and note id 0 makes the save create a new note there.
  if (status == NOERROR) status = NoteHeaderSet(copy.handle, NOTE_FIELD_DB, &m_reportDb);
  if (status == NOERROR) status = NoteHeaderSet(copy.handle, NOTE_FIELD_OID, &oid);
  if (status == NOERROR) status = NoteHeaderSet(copy.handle, NOTE_FIELD_ID, &fresh);
  if (status) {
    ReportNoteOpenError(status, m_reportDb);
    return status | STATUS_REPORTED_BIT;
  }
  const CKRVString database = ReadText(config, NOLVA_ITEM_DATABASE);
  // An unusable database called "Sales" is shown as "Not found: Sales", with the reason in the
  // comment item.
  const CKRVString shown = unusable ? Joined(Message(MSG_NOLVA_NOT_FOUND_PREFIX), database) : database;
  const CKRVString comment =
      unusable ? Joined(Message(MSG_NOLVA_DATABASE_NOT_FOUND), StatusText(unusable)) : CKRVString();
  const std::pair<const char*, CKRVString> items[] = {
      {NOLVA_RPT_REPORT_TIME, m_timeText}, {NOLVA_RPT_DESCRIPTION, shown}, {NOLVA_RPT_DATABASE, shown}, {NOLVA_RPT_TITLE, m_title},
      {NOLVA_RPT_PROJECT, ReadText(config, NOLVA_ITEM_PROJECT)}, {NOLVA_RPT_COMMENT, comment}};
  for (const auto& [name, value] : items)
    if (status == NOERROR) status = WriteTextItem(copy.handle, name, value);
  if (status == NOERROR) status = SetParentReference(copy.handle, m_category);
  if (status == NOERROR) status = SaveReportDocument(copy.handle, REPORT_SAVE_FLAGS);
  *unid = NoteUnid(copy.handle);
  return status;
}

// Opens the database again, because the probe closed its handle. A failure to open it, read its
// configuration or build the note set gives one message, and the caller goes on with the next
// database.
void CheckoutReport::ReportElements(const CKRVString& path, const ReportDatabaseTexts& texts, const UNID& parent) {
  CINAPDbHandle db;
  KRVSTATUS status = DbOpenByPath(path.GetText(), &db.handle);
  db.owns = status == NOERROR;
  NolvaDbConfigPtr config;
  std::unique_ptr<CKRVNoteSet> set;
  if (status == NOERROR) status = m_cache.GetConfig(db.handle, config);
  // Data documents join the set only if the configuration watches them.
  if (status == NOERROR)
    status = CKRVNoteSet::Create(db.handle, config->WatchesData() ? NOTESET_DATA_DOCUMENTS : 0, &set);
  if (status) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, StatusText(status).GetText(), path.GetText());
    return;
  }
  for (const CKRVNoteSetNode& node : set->GetEntries()) {
    CINAPNoteHandle note;
    status = NoteOpenById(db.handle, node.entry->NoteId, 0, &note.handle);
    note.owns = status == NOERROR;
    if (status == NOERROR) {
      const CKRVString owner = ReadOwner(note.handle);
      // An element without an owner is not checked out and gets no document.
      if (owner.IsEmpty() || owner.GetLength() >= OWNER_MAX_BYTES) continue;
      status = WriteElementDocument(note.handle, texts, parent);
    } else {
      // The open error is replaced by the result of writing its document, so one unreadable note
      // does not stop the loop, while a failed write does.
      status = WriteOpenFailure(status, path, parent);
    }
    if (status) break;
  }
}

// Puts the failure into the tree as an item document, with the status text and database path in
// its description.
KRVSTATUS CheckoutReport::WriteOpenFailure(KRVSTATUS failure, const CKRVString& path, const UNID& parent) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NewDocument(NOLVA_REPORT_ITEM_FORM, note)) return status;
  CKRVString text;
  FormatMessageString(MSG_NOTE_OPEN_ERROR, &text, StatusText(failure).GetText(), path.GetText());
  KRVSTATUS status = WriteTextItem(note.handle, NOLVA_RPT_DESCRIPTION, text);
  if (status == NOERROR) status = SetParentReference(note.handle, parent);
  return status ? status : SaveReportDocument(note.handle, REPORT_SAVE_FLAGS);
}

KRVSTATUS CheckoutReport::WriteElementDocument(NOTEHANDLE element, const ReportDatabaseTexts& texts,
                                               const UNID& parent) {
  CINAPNoteHandle note;
  if (KRVSTATUS status = NewDocument(NOLVA_REPORT_ITEM_FORM, note)) return status;
  std::vector<CKRVString> names;
  ReadTextListItem(element, FIELD_TITLE, names);
  const CKRVString kind = KindLabel(element);
  // An untitled element goes by its kind label, so the name list written below has at least one
  // value.
  if (names.empty()) names.push_back(kind);
  const std::pair<const char*, CKRVString> items[] = {
      {NOLVA_RPT_PROJECT, texts.project},
      {NOLVA_RPT_DATABASE, texts.database},
      {NOLVA_RPT_TITLE, m_title},
      {NOLVA_RPT_COMMENT, ReadText(element, CHECK_OUT_COMMENT_ITEM)},
      {NOLVA_RPT_OWNER, ReadOwner(element)},
      {NOLVA_RPT_TYPE, kind}};
  KRVSTATUS status = NOERROR;
  for (const auto& [name, value] : items)
    if (status == NOERROR) status = WriteTextItem(note.handle, name, value);
  for (const char* item : {NOLVA_RPT_DESCRIPTION, NOLVA_RPT_ITEM_NAME})
    if (status == NOERROR) status = WriteTextListFromList(note.handle, item, names);
  std::vector<CKRVString> issues;
  if (status == NOERROR && ReadTextListItem(element, LOG_ITEM_ISSUE_LIST, issues) == NOERROR && !issues.empty())
    status = WriteTextListFromList(note.handle, NOLVA_RPT_ISSUE, issues);
  TIMEDATE checkedOut{};
  // The item's type varies: a time value if the check-out time is recorded, otherwise the text
  // "Unavailable". Readers of the item must accept both.
  if (status == NOERROR)
    status = ItemGetTime(element, CHECK_OUT_TIME_ITEM, &checkedOut)
                 ? ItemSetTime(note.handle, NOLVA_RPT_TIME, &checkedOut)
                 : WriteTextItem(note.handle, NOLVA_RPT_TIME, Message(MSG_NOLVA_TIME_UNAVAILABLE));
  // The parent is set before saving, so the stored document already hangs under its database.
  if (status == NOERROR) status = SetParentReference(note.handle, parent);
  return status ? status : SaveReportDocument(note.handle, REPORT_SAVE_FLAGS);
}

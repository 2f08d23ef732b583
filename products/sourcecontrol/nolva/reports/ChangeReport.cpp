/*
 * Writes documents to a report database that show how the elements of a controlled database
 * changed between two labels. Run stores the labels and options in members the later steps read,
 * then Collect groups log and archive entries by element in m_changes, sorted by time.
 * ReportElement goes through an element's entries from newest to oldest, giving neighbours to
 * WritePair and an oldest entry without a predecessor to WriteSingle. Both create their document
 * with StartDocument and save it with Finish, which counts it. If that count is still zero at the
 * end, WriteNoChange adds a single document.
 */
#include "nolva/reports/ChangeReport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compare/session/CompareEntryPoints.h"
#include "core/databases/DbDisplayPath.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/log/LogItems.h"
#include "engine/log/LogRestore.h"
#include "engine/operations/HostProgress.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "render/writer/RichTextField.h"
#include "rivov/rivov.h"

namespace {

// Change types.
constexpr char CHANGE_CHANGE[] = "CHANGE";
constexpr char CHANGE_ADD[] = "ADD";
constexpr char CHANGE_DELETE[] = "DELETE";
constexpr char CHANGE_NONE[] = "NOCHANGE";

constexpr size_t PATH_BUFFER_BYTES = 256;

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

CKRVString Text(NOTEHANDLE note, const char* item) {
  CKRVString text;
  ReadTextItem(note, item, text);
  return text;
}

bool IsForm(NOTEHANDLE note, NolvaLogKind kind) {
  return std::strcmp(Text(note, NOLVA_ITEM_FORM).GetText(), NOLVA_LOG_FORMS[kind]) == 0;
}

// Two texts match when neither sorts before the other, so the pseudo-label is recognized under the
// same case rule as NoCaseLess and shown as "Current".
CKRVString LabelText(const ReportLabel& label) {
  const CKRVString current(CHANGE_REPORT_CURRENT_LABEL);
  const NoCaseLess less;
  return !less(label.text, current) && !less(current, label.text) ? Message(MSG_NOLVA_CURRENT_LABEL) : label.text;
}

KRVSTATUS CopyText(NOTEHANDLE from, const char* item, NOTEHANDLE to, const char* target) {
  return WriteTextItem(to, target, Text(from, item));
}

// A missing time is not a failure: the target item is left out and the caller carries on.
KRVSTATUS CopyTime(NOTEHANDLE from, const char* item, NOTEHANDLE to, const char* target) {
  TIMEDATE time{};
  return ItemGetTime(from, item, &time) ? ItemSetTime(to, target, &time) : NOERROR;
}

// A body of plain paragraphs appended to the document.
KRVSTATUS WriteParagraphs(NOTEHANDLE doc, const std::vector<CKRVString>& paragraphs) {
  std::unique_ptr<CKRVRichTextField> body;
  if (KRVSTATUS status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, doc, NOLVA_DIFF_BODY, &body)) return status;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // Breaks go between texts, so three texts get two breaks and the body does not start with an
    // empty paragraph.
    if (i > 0)
      if (KRVSTATUS status = body->NewParagraph(false)) return status;
    if (KRVSTATUS status = body->AppendTextRun(paragraphs[i], 0, RICH_TEXT_DEFAULT_FONT | RICH_TEXT_CONVERT_LINE_ENDS))
      return status;
  }
  return body->AppendToNote(0);
}

// The log entry turned back into the element it copied, in memory.
KRVSTATUS OpenAsElement(DBHANDLE logDb, NOTEID id, CINAPNoteHandle& note) {
  if (KRVSTATUS status = NoteOpenById(logDb, id, 0, &note.handle)) return status;
  // Ownership is set before the preparation step, which can still fail, so the caller's wrapper
  // holds the note either way.
  note.owns = true;
  return PrepareLogCopyForRestore(note.handle);
}

}  // namespace

// The cache is kept by reference and the database as a bare handle, so both must outlive the
// report.
ChangeReport::ChangeReport(DbConfigCache& cache, DBHANDLE reportDb) : m_cache(cache), m_reportDb(reportDb) {}

// Polls the break routine registered with the platform; with none registered the report cannot be
// interrupted here. A break is reported to the user at once, so callers just stop.
bool ChangeReport::BreakAsked() const {
  using BreakRoutine = int (*)();
  const auto routine = reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
  if (!routine || routine() == 0) return false;
  ReportStatus(HUI_LEVEL_ERROR, STATUS_STOPPED);
  return true;
}

// Fills m_changes from the log first and then the archive, if one is open, and trims each element
// to the entries the report needs.
KRVSTATUS ChangeReport::Collect(const LogDbContext& log, DBHANDLE archiveDb) {
  const DBHANDLE sources[] = {log.logDatabase, archiveDb};
  for (DBHANDLE source : sources) {
    if (!source) continue;
    LogDbContext context;
    context.database = log.database;
    context.logDatabase = source;
    context.config = log.config;
    LogChangeList changes;
    const KRVSTATUS status = BuildChangeList(context, m_first.time, m_second.time, changes);
    // Cleared before the status check, so the failure path does not leave the handle in the
    // context either.
    context.logDatabase = NULLHANDLE;  // the caller closes it
    if (status) return status;
    // The source handle travels with the note id because an id has meaning only inside its own
    // database.
    for (const auto& [unid, entries] : changes)
      for (const LogChange& change : entries) m_changes[unid].push_back({change.time, change.noteId, source});
  }
  for (auto& [unid, entries] : m_changes) {
    // Entries from two databases arrive one after the other, so they need sorting; a stable sort
    // leaves equal times with the log's entry ahead of the archive's.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return TimeCompare(&a.time, &b.time) < 0; });
    // Only the latest entry from before the range stays, as the element's earlier state.
    auto firstInRange = std::find_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return TimeCompare(&e.time, &m_first.time) >= 0; });
    // With entries at 1, 3, 5 and 8 and the first label at 4, the search stops at index 2, so 1 is
    // erased and 3, 5 and 8 stay. If all entries are earlier, the last one remains, so a list is
    // not emptied here.
    if (firstInRange - entries.begin() > 1) entries.erase(entries.begin(), firstInRange - 1);
  }
  return NOERROR;
}

KRVSTATUS ChangeReport::Run(const ReportLabel& first, const ReportLabel& second, uint32_t options, DBHANDLE db) {
  m_first = first;
  m_second = second;
  m_options = options;
  HostProgress progress;
  if (!(options & CHANGE_REPORT_QUIET)) {
    CKRVString path, line;
    GetDbDisplayPath(db, 0, &path);
    FormatMessageString(MSG_NOLVA_CHANGE_DATABASE, &line, path.GetText());
    progress.Open(MSG_NOLVA_CREATING_CHANGES);
    progress.FirstLine(MSG_NOLVA_CREATING_CHANGES);
    progress.SecondLineText(line.GetText());
    progress.FirstLine(MSG_NOLVA_FINDING_CHANGES);
  }
  m_progress = &progress;
  // Taken once, so all documents of a run carry the same report time.
  TimeNow(&m_reportTime);
  LogDbContext log;
  if (KRVSTATUS status = m_cache.OpenLog(db, log)) return status;
  // Null when the configuration is of another type; then no archive is opened and server, path and
  // project are written empty.
  m_config = dynamic_cast<const CNOLVAConfigInfo*>(log.config.get());
  CINAPDbHandle archive;
  // The archive stays open until Run returns, because the collected entries refer to its handle.
  if ((options & CHANGE_REPORT_ARCHIVE) && m_config && !m_config->logArchivePath.IsEmpty()) {
    if (KRVSTATUS status = OpenLogDatabasePath(m_config->logArchivePath, &archive.handle)) return status;
    archive.owns = true;
  }
  if (KRVSTATUS status = Collect(log, archive.handle)) return status;
  progress.Range(static_cast<uint32_t>(m_changes.size()));
  KRVSTATUS result = NOERROR;
  for (auto& [unid, entries] : m_changes) {
    if (BreakAsked()) return result;
    const KRVSTATUS status = ReportElement(entries);
    if (status == STATUS_STOPPED) return result;
    // A failing element does not end the run; the first failure is kept and the remaining elements
    // are still reported.
    if (result == NOERROR) result = status;
    progress.Step();
  }
  // Also reached when changes were found but none produced a document, for example when the skip
  // option left out the single entries. A break returns earlier, without this document.
  if (m_written == 0) {
    const KRVSTATUS status = WriteNoChange(db);
    if (result == NOERROR) result = status;
  }
  return result;
}

// Expects a sorted, non-empty list: with no entries the unsigned start index would wrap. Entries
// e0, e1, e2 give the pairs (e1, e2) and (e0, e1); e0 then gets its own document only if it is not
// older than the first label.
KRVSTATUS ChangeReport::ReportElement(std::vector<Entry>& entries) {
  const bool hasEarlier = TimeCompare(&entries.front().time, &m_first.time) < 0;
  KRVSTATUS result = NOERROR;
  for (size_t newer = entries.size() - 1; newer >= 1; --newer) {
    const KRVSTATUS status = WritePair(entries[newer - 1], entries[newer]);
    if (result == NOERROR) result = status;
    // Not asked after the last pair, since Run asks again before the next element.
    if (newer > 1 && BreakAsked()) return STATUS_STOPPED;
  }
  // The oldest entry without an earlier version is reported on its own.
  if (!hasEarlier && !(m_options & CHANGE_REPORT_SKIP_SINGLE)) {
    const KRVSTATUS status = WriteSingle(entries[0]);
    if (result == NOERROR) result = status;
  }
  return result;
}

// Creates the document and fills the items common to all change types. A null entry is allowed and
// leaves out what is copied from the log.
KRVSTATUS ChangeReport::StartDocument(NOTEHANDLE entry, const char* changeType, CINAPNoteHandle& doc) {
  if (KRVSTATUS status = NoteCreate(m_reportDb, &doc.handle)) {
    ReportNoteOpenError(status, m_reportDb);
    return status | STATUS_REPORTED_BIT;
  }
  doc.owns = true;
  char server[PATH_BUFFER_BYTES] = {}, path[PATH_BUFFER_BYTES] = {};
  if (m_config) PathSplitNetwork(m_config->databasePath, nullptr, 0, server, sizeof server, path, sizeof path);
  const std::pair<const char*, CKRVString> texts[] = {
      {NOLVA_ITEM_FORM, CKRVString(NOLVA_REPORT_DIFF_FORM)},
      {NOLVA_DIFF_BEGIN_TEXT, LabelText(m_first)},
      {NOLVA_DIFF_END_TEXT, LabelText(m_second)},
      {NOLVA_DIFF_CHANGE_TYPE, CKRVString(changeType)},
      {NOLVA_DIFF_DATABASE_SERVER, CKRVString(server)},
      {NOLVA_DIFF_DATABASE_PATH, CKRVString(path)}};
  KRVSTATUS status = NOERROR;
  // Once a write fails, the status checks skip the remaining ones, so the first failure is what
  // the caller gets.
  for (const auto& [name, value] : texts)
    if (status == NOERROR) status = WriteTextItem(doc.handle, name, value);
  if (status == NOERROR) status = ItemSetTime(doc.handle, NOLVA_DIFF_BEGIN_TIME, &m_first.time);
  if (status == NOERROR) status = ItemSetTime(doc.handle, NOLVA_DIFF_END_TIME, &m_second.time);
  if (status == NOERROR) status = ItemSetTime(doc.handle, NOLVA_RPT_REPORT_TIME, &m_reportTime);
  if (status || !entry) return status;
  const std::pair<const char*, const char*> copied[] = {
      {NOLVA_ITEM_DBID, NOLVA_DIFF_DATABASE_DBID}, {NOLVA_ITEM_DATABASE, NOLVA_RPT_DATABASE}, {NOLVA_ITEM_PROJECT, NOLVA_RPT_PROJECT},
      {LOG_ITEM_NAME, NOLVA_DIFF_ELEMENT},        {LOG_ITEM_TYPE, NOLVA_DIFF_ELEMENT_TYPE},  {LOG_ITEM_ISSUE_DATABASE, NOLVA_DIFF_ISSUES_DATABASE}};
  for (const auto& [from, to] : copied)
    if (status == NOERROR) status = CopyText(entry, from, doc.handle, to);
  if (status == NOERROR && (m_options & CHANGE_REPORT_OWNER))
    status = CopyText(entry, LOG_ITEM_ACTUAL_USER, doc.handle, NOLVA_DIFF_OWNER);
  if (status == NOERROR && (m_options & CHANGE_REPORT_COMMENT))
    status = CopyText(entry, LOG_ITEM_COMMENT, doc.handle, NOLVA_DIFF_COMMENT);
  // The sort time is written whatever the options are, while the date item below depends on them.
  if (status == NOERROR) status = CopyTime(entry, SOURCE_CONTROL_TIME_ITEM, doc.handle, NOLVA_DIFF_SORT);
  if (status == NOERROR && (m_options & CHANGE_REPORT_DATES))
    status = CopyTime(entry, SOURCE_CONTROL_TIME_ITEM, doc.handle, NOLVA_DIFF_DATE);
  if (status == NOERROR && (m_options & (CHANGE_REPORT_DATES | CHANGE_REPORT_ARCHIVE)))
    status = CopyTime(entry, CHECK_OUT_TIME_ITEM, doc.handle, NOLVA_DIFF_CHECK_OUT_DATE);
  std::vector<CKRVString> issues;
  // An unreadable or empty issue list just leaves the item out.
  if (status == NOERROR && ReadTextListItem(entry, LOG_ITEM_ISSUE_LIST, issues) == NOERROR && !issues.empty())
    status = WriteTextListFromList(doc.handle, NOLVA_DIFF_ISSUES_LIST, issues);
  return status;
}

// Counts before saving, so a failed save still keeps Run from adding the "NOCHANGE" document.
KRVSTATUS ChangeReport::Finish(CINAPNoteHandle& doc) {
  ++m_written;
  if (m_progress) m_progress->SecondLineText(Text(doc.handle, NOLVA_DIFF_ELEMENT).GetText());
  return SaveReportDocument(doc.handle, 0);
}

// The newer entry decides the outcome: a deletion gets a sentence, a history entry a comparison of
// both copies, and other forms no body.
KRVSTATUS ChangeReport::WritePair(const Entry& older, const Entry& newer) {
  CINAPNoteHandle entry;
  if (KRVSTATUS status = NoteOpenById(newer.logDb, newer.noteId, 0, &entry.handle)) return status;
  entry.owns = true;
  // With no option bits set, the document is typed "CHANGE" and has no body.
  const bool deleted = m_options && IsForm(entry.handle, NOLVA_LOG_DELETE);
  CINAPNoteHandle doc;
  if (KRVSTATUS status = StartDocument(entry.handle, deleted ? CHANGE_DELETE : CHANGE_CHANGE, doc)) return status;
  KRVSTATUS status = NOERROR;
  if (deleted) {
    status = WriteParagraphs(doc.handle, {Message(MSG_NOLVA_WAS_DELETED)});
  } else if (m_options && IsForm(entry.handle, NOLVA_LOG_HISTORY)) {
    CINAPNoteHandle left, right;
    status = OpenAsElement(older.logDb, older.noteId, left);
    if (status == NOERROR) status = OpenAsElement(newer.logDb, newer.noteId, right);
    if (status == NOERROR)
      status = CompareRivovToReport(left.handle, right.handle, doc.handle, NOLVA_DIFF_BODY,
                                    Message(MSG_NOLVA_CAPTION_BEFORE).GetText(),
                                    Message(MSG_NOLVA_CAPTION_AFTER).GetText());
  }
  if (status == STATUS_STOPPED) {
    Finish(doc);
    return STATUS_STOPPED;
  }
  // The document is saved even if its body failed, and the body's error takes precedence over the
  // save's.
  const KRVSTATUS saved = Finish(doc);
  return status ? status : saved;
}

// Reports an entry that has no earlier version to compare with, using explanatory sentences in
// place of a comparison.
KRVSTATUS ChangeReport::WriteSingle(const Entry& single) {
  CINAPNoteHandle entry;
  if (KRVSTATUS status = NoteOpenById(single.logDb, single.noteId, 0, &entry.handle)) return status;
  entry.owns = true;
  const bool deleted = IsForm(entry.handle, NOLVA_LOG_DELETE);
  const char* type = deleted ? CHANGE_DELETE : IsForm(entry.handle, NOLVA_LOG_HISTORY) ? CHANGE_ADD : CHANGE_CHANGE;
  CINAPNoteHandle doc;
  if (KRVSTATUS status = StartDocument(entry.handle, m_options ? type : CHANGE_CHANGE, doc)) return status;
  KRVSTATUS status = NOERROR;
  if (m_options) {
    double noteClass = 0;
    ItemGetNumber(entry.handle, LOG_ITEM_NOTE_CLASS, &noteClass);
    // The class is stored as a number and tested as bits; if it is absent, the 0 set above makes
    // the entry count as a design element.
    const bool document = static_cast<uint16_t>(noteClass) & NOTE_CLASS_DOCUMENT;
    const CKRVString kind = Message(document ? MSG_NOLVA_KIND_DOCUMENT : MSG_NOLVA_KIND_ELEMENT);
    std::vector<CKRVString> paragraphs{Message(MSG_NOLVA_NO_PREVIOUS)};
    if (deleted) {
      paragraphs.push_back(Message(MSG_NOLVA_WAS_DELETED));
    } else if (type == CHANGE_ADD) {
      // With the label at 12:00:00, an entry at 12:00:40 is 40 seconds away and gets the Make
      // Version note; one at 12:01:30 is 90 away and is reported as added.
      const bool duringVersion =
          std::llabs(TimeDiffSeconds(&single.time, &m_first.time)) <= CHANGE_REPORT_VERSION_SECONDS;
      CKRVString text;
      FormatMessageString(duringVersion ? MSG_NOLVA_FIRST_IN_VERSION : MSG_NOLVA_WAS_ADDED, &text, kind.GetText());
      if (duringVersion && document) text = CKRVString::Concat(text, Message(MSG_NOLVA_DOCUMENT_EXISTED).GetText());
      paragraphs.push_back(text);
    }
    status = WriteParagraphs(doc.handle, paragraphs);
  }
  const KRVSTATUS saved = Finish(doc);
  return status ? status : saved;
}

// There is no log entry to copy from, so the replica id and path come from the database itself and
// the project from the configuration.
KRVSTATUS ChangeReport::WriteNoChange(DBHANDLE db) {
  CINAPNoteHandle doc;
  if (KRVSTATUS status = StartDocument(NULLHANDLE, CHANGE_NONE, doc)) return status;
  CKRVString replicaId, path;
  FormatReplicaId(db, replicaId);
  GetDbDisplayPath(db, 0, &path);
  KRVSTATUS status = WriteTextItem(doc.handle, NOLVA_DIFF_DATABASE_DBID, replicaId);
  if (status == NOERROR) status = WriteTextItem(doc.handle, NOLVA_RPT_DATABASE, path);
  if (status == NOERROR) status = WriteTextItem(doc.handle, NOLVA_RPT_PROJECT, m_config ? m_config->project : CKRVString());
  const KRVSTATUS saved = Finish(doc);
  return status ? status : saved;
}

// Writing the profiler's log documents.
#include "hook/HKSamrelLog.h"

#include <cstring>
#include <string>

#include "common/SamrelMessageIds.h"
#include "compare/report/ProfilerLogDocument.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/settings/SuiteSettings.h"
#include "rivov/attach.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// The setting naming the log database, its default, and what a missing one is made from.
constexpr char kSamrelSection[] = "Samrel";
constexpr char kLogPathKey[] = "LogPath";
constexpr char kLogPathDefault[] = "Korvane/ProfilerLog.nsf";
constexpr char kLogTemplate[] = "vezezed.izi";
constexpr char kLogTitle[] = "QX Profiler Log";
// The console's lines when the log cannot be had, whatever the logging setting: the
// database, the template it is made from, and the reason.
constexpr char kNotMadeLine[] = "Samrel Server Hook: Could not make the log database '%s' from the template '%s': %s";
constexpr char kNotOpenedLine[] = "Samrel Server Hook: Could not open the log database '%s': %s";
constexpr char kNotWrittenLine[] = "Samrel Server Hook: Could not write to the log database '%s': %s";
// The longest error text written, and the size of the server's name.
constexpr size_t ERROR_TEXT_BYTES = 256;
constexpr uint16_t NAME_BYTES = 257;

// The message text of a platform status or a message id.
std::string StatusText(KRVSTATUS status) {
  char text[ERROR_TEXT_BYTES] = {};
  LoadMessageText(status, text, sizeof text);
  return text;
}

CKRVString FileNameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return CKRVString(slash ? slash + 1 : path);
}

// The items of the table every document carries, in order, up to the error.
STATUS WriteItems(NOTEHANDLE note, const AgentConfigEntry& entry, const char* user, KRVSTATUS error) {
  char server[NAME_BYTES] = {};
  UserNameGet(server, sizeof server);
  TIMEDATE now{};
  TimeNow(&now);
  CKRVString unid;
  FormatUnid(unid, entry.agentUnid);
  STATUS status = WriteTextItem(note, "Form", CKRVString(PROFLOG_FORM));
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_SERVER, CKRVString(server));
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_PATH, entry.databasePath);
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_TITLE, entry.databaseTitle);
  if (status == NOERROR) status = ItemSetTime(note, PROFLOG_ITEM_START, &now);
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_AGENT_TITLE, entry.title);
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_AGENT_UNID, unid);
  if (status == NOERROR) status = ItemSetNumber(note, PROFLOG_ITEM_AGENT_ID, entry.agentNoteId);
  if (status == NOERROR) status = WriteTextItem(note, PROFLOG_ITEM_AGENT_USER, CKRVString(user));
  if (status == NOERROR) status = ItemSetNumber(note, PROFLOG_ITEM_ERROR, error);
  return status;
}

}  // namespace

CHKSamrelLog::CHKSamrelLog(const CServerConsole& console) : m_console(console) {
  if (!ReadIniString(kSamrelSection, kLogPathKey, &m_path) || m_path.IsEmpty()) m_path = CKRVString(kLogPathDefault);
}

STATUS CHKSamrelLog::WriteRunLog(const AgentConfigEntry& entry, const char* user, const char* snapshotPath) {
  return Write(entry, user, NOERROR, snapshotPath);
}

STATUS CHKSamrelLog::WriteErrorLog(const AgentConfigEntry& entry, const char* user, KRVSTATUS status) {
  return Write(entry, user, status, nullptr);
}

// A database made whose template could not be applied again is used as it is. A log that
// cannot be had is never missing silently: the console names the reason.
STATUS CHKSamrelLog::OpenLog(DBHANDLE* db) {
  STATUS status = DbOpenByPath(m_path, db);
  const bool made = status == STATUS_FILE_NOT_FOUND;
  if (made) status = CreateDatabaseFromTemplate(m_path, kLogTitle, kLogTemplate, db);
  if (status == NOERROR || *db != NULLHANDLE) return NOERROR;
  const std::string reason = StatusText(status);
  if (made)
    m_console.Write(kNotMadeLine, m_path.GetText(), kLogTemplate, reason.c_str());
  else
    m_console.Write(kNotOpenedLine, m_path.GetText(), reason.c_str());
  m_console.Error(status, MSG_SAMREL_LOG_OPEN_ERROR, m_path);
  return status;
}

STATUS CHKSamrelLog::Write(const AgentConfigEntry& entry, const char* user, KRVSTATUS error, const char* snapshotPath) {
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = OpenLog(&db)) return status;
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NoteCreate(db, &note);
  if (status == NOERROR) status = WriteItems(note, entry, user, error);
  if (status == NOERROR && error != NOERROR)
    status = WriteTextItem(note, PROFLOG_ITEM_ERROR_TEXT, CKRVString(StatusText(error).c_str()));
  if (status == NOERROR && snapshotPath)
    status = NoteAttachFile(note, ATTACH_ITEM_NAME, sizeof ATTACH_ITEM_NAME - 1, snapshotPath, FileNameOf(snapshotPath),
                            FILE_COMPRESS_NONE);
  if (status == NOERROR) status = NoteSave(note, 0);
  if (note) NoteClose(note);
  DbClose(db);
  // A path the log cannot be written at (a folder, a damaged file) is named too.
  if (status != NOERROR) m_console.Write(kNotWrittenLine, m_path.GetText(), StatusText(status).c_str());
  return status;
}

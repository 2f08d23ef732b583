// The server application: runs per thread, the note-open hook, finalisation and start-up.
#include "hook/HKSamrelSvr.h"

#include <filesystem>
#include <optional>
#include <string>

#include "common/DataDirectoryPath.h"
#include "common/SamrelMessageIds.h"
#include "core/design/DesignElementKind.h"
#include "core/entry/ProductEntry.h"
#include "core/items/ItemText.h"
#include "core/settings/SuiteSettings.h"
#include "design/notes/SignNote.h"
#include "processthreadsapi.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/runtime.h"

namespace {

// The snapshot's setting and default (relative to the data directory).
constexpr char kSamrelSection[] = "Samrel";
constexpr char kReportPathKey[] = "ReportPath";
constexpr char kReportPathDefault[] = "Korvane/hkreport.qvf";
// Instrumentation flags added for the agent itself, by its kind.
constexpr uint32_t AGENT_FLAG = 0x20;
constexpr uint32_t WEB_SERVICE_FLAG = 0x100;
// Buffers: names and the command line.
constexpr uint16_t NAME_BYTES = 257;
constexpr uint16_t COMMAND_LINE_BUFFER = 4096;

// Console lines.
constexpr char kOpenedLine[] = "HKSAMREL: Agent '%s' (0x%.4X) in Opened By: %s\nDB: %s\nUser: %s\nFlags %.4X\n";
constexpr char kProfilingLine[] = "HKSAMREL(%.4X): Profiling '%s' (0x%.4X) in DB: %s\nUser: %s\nFlags %.4X\n";
constexpr char kSignedLine[] = "HKSAMREL(%.4X): '%s' (0x%.4X) signed by %s / %s\n";
constexpr char kFinalizeLine[] = "HKSAMREL: FinalizeAgentRun - %s (%X)";
constexpr char kStartedLine[] = "(%s) - Samrel Server Hook started. (HKSAMREL %s)";
constexpr char kConfigInvalidLine[] = "Samrel Server Hook: Configuration File: '%s' is invalid";
constexpr char kConfigUsedLine[] = "Samrel Server Hook: Using Configuration File: %s";

// The program as the command line names it (its first word).
std::string ProgramPath() {
  char line[COMMAND_LINE_BUFFER] = {};
  CommandLineGet(line, sizeof line);
  const std::string text = line;
  // A quoted program name ends at its closing quote, so spaces in the path survive: in "ab" c that
  // quote is at 3, and two characters from 1 give ab. Unquoted text ends at the first space, or
  // runs to its end when there is none.
  if (!text.empty() && text[0] == '"') return text.substr(1, text.find('"', 1) - 1);
  return text.substr(0, text.find(' '));
}

CKRVString Title(NOTEHANDLE note) {
  CKRVString title;
  ReadTextItem(note, "$TITLE", title);
  return title;
}

// The first of the title's names.
CKRVString DisplayName(NOTEHANDLE note) {
  // A bar separates the names, so a title of Import|imp gives Import. Without a bar find returns
  // npos, and substr keeps the whole title.
  const std::string title = Title(note).GetText();
  return CKRVString(title.substr(0, title.find('|')).c_str());
}

DesignElementKind KindOf(NOTEHANDLE note) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  return kind;
}

bool IsRunnable(DesignElementKind kind) { return kind == DESIGN_KIND_AGENT || kind == DESIGN_KIND_WEB_SERVICE; }

uint16_t NoteClass(NOTEHANDLE note) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  return noteClass;
}

bool IsDesignHidden(DBHANDLE db) {
  DBREPLICAINFO info{};
  // When the replication info cannot be read the design counts as hidden, so StartRun refuses to
  // profile that database.
  return DbReplicationInfoGet(db, &info) != NOERROR || (info.Flags & REPLFLG_HIDDEN_DESIGN);
}

}  // namespace

CHKSamrelSvr::CHKSamrelSvr() : CHKSamrelApp(SERVER_BASE_FLAGS), m_log(m_console) {
  char server[NAME_BYTES] = {};
  UserNameGet(server, sizeof server);
  SetServerName(server);
  CKRVString report;
  if (!ReadIniString(kSamrelSection, kReportPathKey, &report) || report.IsEmpty())
    report = CKRVString(kReportPathDefault);
  m_reportPath = CKRVString(DataDirectoryPath(report.GetText()).c_str());
}

uint32_t CHKSamrelSvr::GetRunKey() { return GetCurrentThreadId(); }

// StartRun and CheckSigner call this while NoteOpened already holds the lock, so Lock has to stay
// re-entrant for one thread.
void CHKSamrelSvr::Enable(bool enable, bool resetData, int32_t mode) {
  Lock();
  m_enabled.store(enable);
  if (enable)
    PrepareProfile(resetData, mode);
  else if (CurrentProfile())
    DeleteCurrentProfile();
  Unlock();
}

size_t CHKSamrelSvr::RunDepth() {
  const auto runs = m_runs.find(GetRunKey());
  return runs == m_runs.end() ? 0 : runs->second.size();
}

// Null when the calling thread has no open run. The pointer leads into the deque, so it must not
// be used once that run is popped.
CHKSamrelSvr::AgentRun* CHKSamrelSvr::CurrentRun() {
  const auto runs = m_runs.find(GetRunKey());
  return runs == m_runs.end() || runs->second.empty() ? nullptr : &runs->second.back();
}

void CHKSamrelSvr::PushAgentRun(const AgentRun& run) {
  std::deque<AgentRun>& runs = m_runs[GetRunKey()];
  // The first run of a thread is taken whatever its kind. On top of another run a web service is
  // not stacked, nor is the agent already at the back, so reopening its note does not open a
  // second run.
  if (runs.empty() || (run.designKind != DESIGN_KIND_WEB_SERVICE && run.agentNoteId != runs.back().agentNoteId))
    runs.push_back(run);
}

void CHKSamrelSvr::PopAgentRun(uint32_t agentNoteId) {
  const auto runs = m_runs.find(GetRunKey());
  if (runs == m_runs.end()) return;
  std::optional<AgentRun> popped;
  // Matching starts and stops at the back: with 0x10A below 0x20B, popping 0x20B leaves 0x10A,
  // while popping 0x10A changes nothing. A copy is kept because pop_back destroys the run whose
  // path and id find the entry below.
  while (!runs->second.empty() && runs->second.back().agentNoteId == agentNoteId) {
    popped = runs->second.back();
    runs->second.pop_back();
  }
  if (runs->second.empty()) m_runs.erase(runs);
  // One call takes one off the count, however many runs the loop removed. The entry may have left
  // the configuration, hence the null check.
  if (popped)
    if (AgentConfigEntry* entry = FindEntry(popped->databasePath, popped->agentNoteId)) --entry->runCount;
}

AgentConfigEntry CHKSamrelSvr::EntryOrStub(const AgentRun& run) {
  if (const AgentConfigEntry* entry = FindEntry(run.databasePath, run.agentNoteId)) return *entry;
  AgentConfigEntry stub;
  stub.databasePath = run.databasePath;
  stub.agentNoteId = run.agentNoteId;
  return stub;
}

// Unwinding goes through PopAgentRun so that the entries' counts follow. An agent that is not on
// the stack empties it, and then neither snapshot nor log is written.
void CHKSamrelSvr::FinalizeAgentRun(uint32_t agentNoteId) {
  Lock();
  while (CurrentRun() && CurrentRun()->agentNoteId != agentNoteId) PopAgentRun(CurrentRun()->agentNoteId);
  if (const AgentRun* current = CurrentRun()) {
    const AgentRun run = *current;
    m_console.Trace(kFinalizeLine, run.displayName.GetText(), run.agentNoteId);
    if (CLSProfileApp* profile = CurrentProfile()) {
      std::error_code ignored;
      // The error is dropped here; the result of WriteReport then decides whether a log document
      // is written.
      std::filesystem::create_directories(std::filesystem::path(m_reportPath.GetText()).parent_path(), ignored);
      if (profile->WriteReport(m_reportPath, RunDepth() != 0))
        m_log.WriteRunLog(EntryOrStub(run), run.user, m_reportPath);
      profile->filterDatabases.clear();
    }
    // The run is over: the next one starts from a clean profile.
    PopAgentRun(agentNoteId);
    // An outer run still needs the profile, so it is deleted when the thread's last run has
    // closed. The depth shows that only after the pop.
    if (RunDepth() == 0 && CurrentProfile()) DeleteCurrentProfile();
  }
  Unlock();
}

void CHKSamrelSvr::NoteOpened(const char* user, DBHANDLE db, NOTEID noteId, NOTEHANDLE note, uint32_t openFlags) {
  if (!(NoteClass(note) & NOTE_CLASS_FILTER)) return;
  char path[DB_PATH_SIZE] = {};
  DbPathGet(db, path, nullptr);
  const CKRVString databasePath(path);
  m_console.Trace(kOpenedLine, Title(note).GetText(), noteId, ProgramPath().c_str(), path, user, openFlags);
  Lock();
  Refresh();
  // StartRun comes first so that the agent note that opens a run is itself instrumented by the
  // next line. Notes opened later on the thread, such as script libraries, find the run already
  // there.
  if (IsAgentProfiled(path, noteId, user)) StartRun(db, databasePath, noteId, note, user);
  if (IsEnabled() && CurrentRun()) ProfileOpenedNote(databasePath, noteId, note, user);
  Unlock();
}

void CHKSamrelSvr::StartRun(DBHANDLE db, const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user) {
  if (IsDesignHidden(db)) {
    m_log.WriteErrorLog(*FindEntry(path, noteId), user, MSG_SAMREL_LOG_DESIGN_HIDDEN);
    return;
  }
  // The first run resets the data; a nested one joins the profile already running, so what the
  // outer agent has collected is kept.
  if (RunDepth() == 0) Enable(true, true, PROFILE_MODE_KEEP);
  SetDatabaseFilter(path);
  PushAgentRun({path, CKRVString(user), KindOf(note), noteId, DisplayName(note)});
}

bool CHKSamrelSvr::InstrumentationFlags(const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user,
                                        const AgentConfigEntry* entry, uint32_t* flags) {
  const DesignElementKind kind = KindOf(note);
  // An agent or web service has to be configured in its own right, even inside another's run.
  // Other notes follow the current run's entry.
  if (!entry || (IsRunnable(kind) && !IsAgentProfiled(path, noteId, user))) return false;
  *flags = static_cast<uint32_t>(entry->profileFlags);
  // With entry flags of 0x01 a library keeps 0x01, an agent gets 0x21 and a web service 0x101.
  if (!IsRunnable(kind)) return true;
  *flags |= kind == DESIGN_KIND_WEB_SERVICE ? WEB_SERVICE_FLAG : AGENT_FLAG;
  CurrentRun()->user = CKRVString(user);
  return true;
}

bool CHKSamrelSvr::CheckSigner(AgentConfigEntry* entry, const char* user, CKRVString* signer) {
  const STATUS status = VerifySigner(ConfigNoteIdOf(entry), signer);
  if (status == NOERROR) return true;
  m_log.WriteErrorLog(*entry, user, status);
  Enable(false, false, PROFILE_MODE_KEEP);
  // The pop takes one off the entry's count, so it has to come before the count is set to zero.
  PopAgentRun(CurrentRun()->agentNoteId);
  entry->runCount = 0;  // not profiled again until its document changes
  return false;
}

void CHKSamrelSvr::ProfileOpenedNote(const CKRVString& path, NOTEID noteId, NOTEHANDLE note, const char* user) {
  const AgentRun* run = CurrentRun();
  // The entry is that of the run's agent, not of the note just opened, so a library from another
  // database is instrumented with the agent's settings.
  AgentConfigEntry* entry = FindEntry(run->databasePath, run->agentNoteId);
  uint32_t flags = 0;
  if (!InstrumentationFlags(path, noteId, note, user, entry, &flags)) return;
  const CKRVString title = Title(note);
  m_console.Trace(kProfilingLine, GetRunKey(), title.GetText(), noteId, path.GetText(), user, flags);
  CKRVString signer;
  if (entry->hasIdFile && !CheckSigner(entry, user, &signer)) return;
  InstrumentNote(note, flags);
  // Signing follows the instrumentation, because a signature made earlier would not match the
  // changed items. Without an id file no signer is passed.
  SignNote(note, true, entry->hasIdFile ? signer.GetText() : nullptr);
  char signedBy[NAME_BYTES] = {}, certifier[NAME_BYTES] = {};
  NoteSignatureVerify(note, signedBy, certifier, sizeof signedBy, nullptr);
  m_console.Trace(kSignedLine, GetRunKey(), title.GetText(), noteId, signedBy, certifier);
}

void CHKSamrelSvr::WriteStartupLines() {
  const std::string program = ProgramPath();
  m_console.Write(kStartedLine, std::filesystem::path(program).filename().c_str(), SUITE_EDITION_TEXT);
  const std::string config = DataDirectoryPath(ConfigPath().GetText());
  std::error_code error;
  // Valid means here that something other than a directory exists at the path; its content is not
  // read. The error_code overloads report failures without throwing.
  const bool valid = std::filesystem::exists(config, error) && !std::filesystem::is_directory(config, error);
  if (valid)
    m_console.Write(kConfigUsedLine, config.c_str());
  else
    m_console.Write(kConfigInvalidLine, config.c_str());
}

// The session's run: the configuration checks, putting a database under control, the
// elements loaded once, the log's design checked, and the window run with the hook
// suspended, again after a restart.
#include "nolva/session/SourceControlSession.h"

#include <cstring>

#include "core/databases/DbDisplayPath.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "core/servers/Location.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/ConfigWriter.h"
#include "engine/config/NolvaDbConfig.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationSupport.h"
#include "engine/version/VersionOptions.h"
#include "nolva/dialogs/NOLVANClientInfoDialog.h"
#include "nolva/dialogs/NOLVANConfigDialog.h"
#include "nolva/dialogs/NOLVANVersionDialog.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/ClientStatusLine.h"
#include "nolva/session/HookSuspension.h"
#include "nolva/session/OutdatedLogWarning.h"
#include "rivov/db.h"
#include "rivov/names.h"

namespace {

// The first version of a database put under control.
constexpr char BASELINE_LABEL[] = "BASELINE";
constexpr char BASELINE_COMMENT[] = "Baseline";
constexpr uint32_t BASELINE_OPTIONS = VERSION_NO_INCREMENT;
constexpr uint32_t BASELINE_UI = VERSION_UI_ASK_COMMENT | VERSION_UI_PROGRESS | VERSION_UI_FINAL_STATUS | VERSION_UI_DIALOG;
// The server name shown for this machine.
constexpr char LOCAL_SERVER[] = "Local";
// Buffers of the database's information fields and of a split path's parts.
constexpr uint16_t INFO_FIELD_BYTES = 128 + 1;
constexpr uint32_t PATH_PART_BYTES = 256;

// Reads the information buffer and picks one field from it. The value starts zeroed, so a failed
// read gives an empty text.
CKRVString InfoField(DBHANDLE db, uint16_t field) {
  char info[DB_INFO_SIZE] = {};
  char value[INFO_FIELD_BYTES] = {};
  if (DbInfoGet(db, info, sizeof info) == NOERROR) DbInfoFieldGet(info, field, value, sizeof value);
  return CKRVString(value);
}

// The database as the questions name it: its title.
CKRVString DatabaseName(DBHANDLE db) {
  CKRVString title;
  GetDbDisplayPath(db, DB_DISPLAY_NO_SERVER, &title);
  return title;
}

// Compares with Yes alone, so every other answer counts as a refusal.
bool IsYes(HUIVALUE answer) { return answer == HUI_RESULT_YES; }

// The server part of a network path, "Local" for this machine.
CKRVString ServerShown(const CKRVString& path) {
  // The buffers start zeroed, so a path without a server part leaves `server` empty and shows as
  // "Local".
  char server[PATH_PART_BYTES] = {}, file[PATH_PART_BYTES] = {};
  PathSplitNetwork(path.GetText(), nullptr, 0, server, sizeof server, file, sizeof file);
  return CKRVString(server[0] ? server : LOCAL_SERVER);
}

// Compares file ids rather than paths, as one file can be reached by more than one path. If either
// id cannot be read, the files count as different.
bool SameFile(DBHANDLE a, DBHANDLE b) {
  DBFILEID first{}, second{};
  return DbFileIdGet(a, &first) == NOERROR && DbFileIdGet(b, &second) == NOERROR &&
         std::memcmp(&first, &second, sizeof first) == 0;
}

// A configuration database with no path, or one that cannot be opened, gives false.
bool IsConfigurationDatabase(DbConfigCache& cache, DBHANDLE db) {
  const CKRVString path = cache.ConfigDatabasePath(db);
  CINAPDbHandle config;
  if (path.IsEmpty() || DbOpenByPath(path.GetText(), &config.handle) != NOERROR) return false;
  config.owns = true;
  return SameFile(config.handle, db);
}

}  // namespace

// Takes over `db`: the handle is marked as owned here, and Run closes it. The tree is shown first
// only if the stored setting is above 0.
SourceControlSession::SourceControlSession(SourceControlEngine& engine, DBHANDLE db, NOTEID noteToSelect)
    : m_engine(engine),
      m_db(db, true),
      m_noteToSelect(noteToSelect),
      m_treeView(ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_TREE_VIEW) > 0) {}

SourceControlSession::~SourceControlSession() = default;

// Each pass begins with the configuration check, so a restart picks up a changed configuration or
// location. Run can be used once per session, since it closes the database at its end.
void SourceControlSession::Run(const SessionWindowProc& window) {
  // The engine's cache refreshes incrementally, as the session wants.
  while (CheckConfiguration() && RunOnce(window)) {
  }
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_TREE_VIEW, m_treeView ? 1 : 0);
  // The set was created on the database handle, so it goes before the handle is closed.
  m_elements.reset();
  if (m_db.owns) DbClose(m_db.handle);
  // With ownership dropped and the handle cleared, destroying the session later cannot close the
  // database a second time.
  m_db.owns = false;
  m_db.handle = NULLHANDLE;
}

// One pass: configuration, elements, log warning, window. Returns true only if a restart was asked
// for while the window ran; failures and refusals return false and so end the loop in Run.
bool SourceControlSession::RunOnce(const SessionWindowProc& window) {
  // The null configuration stays in use when the user goes on without source control, so
  // LoadElements has one to ask in either case.
  NolvaDbConfigPtr config = std::make_shared<CNolvaNullDbConfig>();
  if (!m_withoutSourceControl) {
    if (KRVSTATUS status = m_engine.Cache().GetConfig(m_db.handle, config)) {
      ReportStatus(HUI_LEVEL_ERROR, status);
      return false;
    }
  }
  if (!m_withoutSourceControl && !config->IsActive()) {
    if (!OfferToWatch()) return false;
    // OfferToWatch may just have configured the database, so the configuration is read again for
    // LoadElements to see the new settings.
    m_engine.Cache().GetConfig(m_db.handle, config);
  }
  // The set outlives a restart, so later passes do not load it again here.
  if (!m_elements) {
    if (KRVSTATUS status = LoadElements(*config)) {
      ReportStatus(HUI_LEVEL_ERROR, status);
      return false;
    }
  }
  if (!m_withoutSourceControl) WarnAboutOutdatedLog(m_engine.Cache(), m_db.handle);
  // Cleared right before the window runs; a request left from the previous pass would otherwise
  // start another one by itself.
  m_restart = false;
  {
    // The inner scope resumes the hook as soon as the window returns, before another pass or the
    // closing of the database.
    HookSuspension suspended;
    window(*this);
  }
  return m_restart;
}

KRVSTATUS SourceControlSession::LoadElements(const INolvaDbConfig& config) {
  ClientStatusScope status(MSG_NOLVA_STATUS_READING_DESIGN);
  // Data documents join the set only when the configuration watches them.
  return CKRVNoteSet::Create(m_db.handle, config.WatchesData() ? NOTESET_DATA_DOCUMENTS : 0, &m_elements);
}

// Passes two gates in order: the location must not be disabled, and the configuration must be
// readable or the user must choose to go on without it. False ends the session; true with
// m_withoutSourceControl set runs the window without source control.
bool SourceControlSession::CheckConfiguration() {
  // Decided anew on each pass, so a choice to go on without source control does not carry over a
  // restart.
  m_withoutSourceControl = false;
  if (IsLocationDisabled(nullptr)) {
    // Asks again as long as the location stays disabled. Declining, or leaving the dialog without
    // changing the current entry, ends the session.
    do {
      if (!IsYes(AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_LOCATION_DISABLED_ASK))) return false;
      if (RunClientInfoDialog(m_engine, m_db.handle) != CLIENT_INFO_CURRENT_CHANGED) return false;
    } while (IsLocationDisabled(nullptr));
  }
  for (;;) {
    NolvaDbConfigPtr config;
    NolvaConfigProblem problem;
    const KRVSTATUS status = m_engine.Cache().GetConfig(m_db.handle, config, &problem);
    if (status == 0) return true;
    switch (AskAboutConfiguration(status, problem)) {
      case CONFIG_GIVE_UP: return false;
      case CONFIG_GO_ON_WITHOUT: m_withoutSourceControl = true; return true;
      case CONFIG_INSPECT:
        // This break leaves only the switch, so the loop reads the configuration again after the
        // change. Any other outcome of the dialog goes on without source control.
        if (RunClientInfoDialog(m_engine, m_db.handle) == CLIENT_INFO_CURRENT_CHANGED) break;
        m_withoutSourceControl = true;
        return true;
    }
  }
}

// The question a configuration failure asks. No question for a failure already reported;
// No goes on with source control off for the location.
SourceControlSession::ConfigAnswer SourceControlSession::AskAboutConfiguration(KRVSTATUS status,
                                                                              const NolvaConfigProblem& problem) {
  if (status & STATUS_REPORTED_BIT) {
    // A forced location is the one reported failure that still gets a question. Its reported bit
    // is removed so that the comparisons below can match the plain message number.
    if ((status & ~STATUS_REPORTED_BIT) != MSG_NOLVA_CONFIG_LOCATION_FORCED) return CONFIG_GIVE_UP;
    status &= ~STATUS_REPORTED_BIT;
  }
  CKRVString question;
  LoadMessageString(MSG_NOLVA_EDIT_CONFIG_LOCATION, &question);
  const CKRVString path = m_engine.Cache().ConfigDatabasePath(m_db.handle);
  HUIVALUE answer;
  if (status == MSG_NOLVA_CONFIG_DB_UNAVAILABLE) {
    CKRVString location;
    GetCurrentLocationName(&location);
    answer = AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_NO_CONFIG_DATABASE, location.GetText(),
                         question.GetText());
  } else if (status == MSG_NOLVA_CONFIG_DB_UNUSABLE) {
    answer = AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_CONFIG_PROBLEM_ASK,
                         DescribeConfigProblem(problem).GetText(), question.GetText());
  } else if (status == MSG_NOLVA_CONFIG_LOCATION_FORCED) {
    answer = AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_NO_CONFIG_ON_SERVER, ServerShown(path).GetText());
  } else {
    answer = AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_CONFIG_READ_ERROR, static_cast<unsigned long>(status),
                         path.GetText(), question.GetText());
  }
  return IsYes(answer) ? CONFIG_INSPECT : CONFIG_GO_ON_WITHOUT;
}

// Returns true only if the database is under control afterwards. The configuration database itself
// is turned away before any offer is made.
bool SourceControlSession::OfferToWatch() {
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = m_engine.Cache().GetConfig(m_db.handle, config)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return false;
  }
  if (config->IsActive()) return true;
  const CKRVString name = DatabaseName(m_db.handle);
  if (IsConfigurationDatabase(m_engine.Cache(), m_db.handle)) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_IS_CONFIG_DATABASE, name.GetText());
    return false;
  }
  if (!IsYes(AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_OFFER_TO_WATCH, name.GetText()))) return false;
  const CKRVString linkedTo = InfoField(m_db.handle, INFOFIELD_DESIGN_CLASS);
  // An empty field skips this question; a filled one needs a second Yes, with its value named in
  // the question.
  if (!linkedTo.IsEmpty() && !IsYes(AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_YES_NO, MSG_NOLVA_WATCH_LINKED,
                                                name.GetText(), linkedTo.GetText())))
    return false;
  if (KRVSTATUS status = ConfigureDatabase(m_engine.Cache(), m_db.handle, RunConfigDialog)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return false;
  }
  // The database is under control whether or not its first version could be made.
  m_engine.MakeVersion(m_db.handle, CKRVString(BASELINE_LABEL), CKRVString(BASELINE_COMMENT), BASELINE_OPTIONS,
                       BASELINE_UI);
  return true;
}

// Returns 0 even when the database cannot be opened: failures are shown to the user, not handed
// back to the caller.
KRVSTATUS RunSourceControlSession(const char* path, NOTEID noteToSelect, const SessionWindowProc& window) {
  SourceControlContext context;
  context.Open();
  // Set before the session runs, because putting a database under control makes a version with
  // VERSION_UI_DIALOG among its flags.
  context.Engine()->SetVersionDialog(RunVersionDialog);
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) {
    // A status with the reported bit has been shown already, so it is not shown twice.
    if (!(status & STATUS_REPORTED_BIT)) {
      CKRVString text;
      LoadMessageString(status, &text);
      ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, text.GetText(), path);
    }
  } else {
    // The session owns `db` from here. It refers to the context's engine, so its scope ends before
    // the context is closed.
    SourceControlSession session(*context.Engine(), db, noteToSelect);
    session.Run(window);
  }
  context.Close();
  return 0;
}

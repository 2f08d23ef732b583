#include "engine/config/DbConfigCache.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <cstring>
#include <set>
#include <string>

#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/NetPath.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewWalk.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// The configuration database's views: by normalised database path, and by project.
constexpr char VIEW_BY_PATH[] = "NOLVAConfigByPath";
constexpr char VIEW_PROJECTS[] = "NOLVAProject";
// The selection of configuration documents when the view by path is missing.
constexpr char CONFIG_SELECTION_TEMPLATE[] = "Select Form = {%s}";
// Case-blind comparison of names and paths (the platform's compare flags).
constexpr uint16_t COMPARE_CASE_BLIND = 3;
// Search flags of the incremental refresh: summaries and deletion stubs.
constexpr uint16_t INCREMENTAL_SEARCH_FLAGS = SEARCH_SUMMARY | SEARCH_ALL_STUBS;
constexpr NOTEID STUB_BIT = 0x80000000u;
// Sizes of texts read from summaries and of network paths.
constexpr uint16_t SUMMARY_TEXT_BUFFER = 257;
constexpr size_t NET_PART_BUFFER = 1024;

// A note id as the platform's tools write it.
constexpr char NOTE_ID_FORMAT[] = "NT%08X";
constexpr size_t NOTE_ID_TEXT_BUFFER = 16;

// Day number of 1970-01-01, where the system clock counts from.
constexpr int64_t UNIX_EPOCH_DAY = 2440588;

// The cache whose locked work this thread is running, if any.
thread_local const DbConfigCache* t_busyCache = nullptr;

TIMEDATE NoTime() {
  TIMEDATE time{};
  TimeConstantSet(TIME_CONSTANT_NONE, &time);
  return time;
}

// The time of day by the system clock. TimeNow gives a later time on every call, so in a
// process making many calls it runs ahead, and the refresh interval would be counted in
// calls instead of seconds.
void WallClock(TIMEDATE* now) {
  using namespace std::chrono;
  const int64_t centis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 10;
  TimeValueConvert(static_cast<int32_t>(UNIX_EPOCH_DAY + centis / TIME_HUNDREDTHS_PER_DAY),
                   static_cast<int32_t>(centis % TIME_HUNDREDTHS_PER_DAY), now);
}

bool IsNoTime(const TIMEDATE& time) {
  const TIMEDATE none = NoTime();
  return std::memcmp(&time, &none, sizeof time) == 0;
}

bool SameText(const char* a, const char* b, uint16_t flags) {
  return CompareText(a, static_cast<uint32_t>(std::strlen(a)), b, static_cast<uint32_t>(std::strlen(b)), flags) == 0;
}

CKRVString CanonicalPath(DBHANDLE db) {
  char canonical[DB_PATH_SIZE] = {};
  DbPathGet(db, canonical, nullptr);
  return CKRVString(canonical);
}

// The key of a database in the view by path: its network path, normalised.
CKRVString DatabaseKey(DBHANDLE db) {
  CKRVString key;
  GetDbFilePath(key, CanonicalPath(db));
  return key;
}

// The database's path as configurations hold it: on a server its own databases are named
// with the server's name, whoever the process acts for. False on a server without a name,
// whose databases no configuration names.
bool ConfiguredPathOf(DBHANDLE db, CKRVString* normalised) {
  CKRVString path = CanonicalPath(db);
  if (KitType() == KIT_TYPE_SERVER && DatabaseServerName(db).IsEmpty()) {
    const CKRVString server = ServerOwnName();
    char network[NET_PART_BUFFER] = {};
    if (server.IsEmpty() || PathBuildNetwork(nullptr, server, path, network, sizeof network) != NOERROR) return false;
    path = CKRVString(network);
  }
  GetDbFilePath(*normalised, path);
  return true;
}

KRVSTATUS FindView(DBHANDLE db, const char* name, NOTEID* viewId) {
  if (DesignNoteFind(db, name, NOTE_CLASS_VIEW, viewId) == NOERROR) return NOERROR;
  return DesignNoteFindExt(db, name, NOTE_CLASS_VIEW, viewId);
}

// Walk callbacks: the first entry's note id; every entry's project.
KRVSTATUS TakeNoteId(DBHANDLE, uint32_t, const void* entry, void* userData) {
  std::memcpy(userData, entry, sizeof(NOTEID));
  return NOERROR;
}

KRVSTATUS TakeProject(DBHANDLE, uint32_t, const void* summary, void* userData) {
  CKRVString project;
  if (ReadSummaryText(summary, NOLVA_ITEM_PROJECT, project) == NOERROR && !project.IsEmpty())
    static_cast<std::vector<CKRVString>*>(userData)->emplace_back(project.GetText(), NOLVA_NAME_TEXT_BYTES);
  return NOERROR;
}

// The search by formula when the view by path is missing: the last match wins.
struct PathSearch {
  const CKRVString* key;
  NOTEID found = 0;
};

STATUS MatchPath(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<PathSearch*>(context);
  if (!(match->MatchFlags & SEARCH_MATCH_SELECTED) || !summary) return NOERROR;
  char server[SUMMARY_TEXT_BUFFER] = {}, path[SUMMARY_TEXT_BUFFER] = {};
  SummaryValueGetText(summary, NOLVA_ITEM_DATABASE_SERVER, server, sizeof server);
  SummaryValueGetText(summary, NOLVA_ITEM_DATABASE_PATH, path, sizeof path);
  char network[NET_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, server, path, network, sizeof network) != NOERROR) return NOERROR;
  CKRVString normalised;
  GetDbFilePath(normalised, CKRVString(network));
  if (SameText(normalised, *search->key, COMPARE_CASE_BLIND)) search->found = match->ID;
  return NOERROR;
}

KRVSTATUS SearchConfigByFormula(DBHANDLE configDb, const CKRVString& key, NOTEID* noteId) {
  char selection[64];
  std::snprintf(selection, sizeof selection, CONFIG_SELECTION_TEMPLATE, NOLVA_CONFIG_FORM);
  DHANDLE formula = NULLHANDLE;
  uint16_t length = 0;
  KRVSTATUS status = FormulaCompile(selection, static_cast<uint16_t>(std::strlen(selection)), nullptr, 0, &formula,
                                    &length, nullptr, nullptr, nullptr);
  if (status != NOERROR) return status;
  PathSearch search{&key};
  status = DbSearch(configDb, formula, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, MatchPath, &search,
                    nullptr);
  MemFree(formula);
  if (status == NOERROR && search.found == 0) return STATUS_NOT_FOUND;
  if (status == NOERROR) *noteId = search.found;
  return status;
}

// The incremental search: configuration documents changed since the time given, those
// that name a database whatever their form (to be told apart as damaged), and deletion
// stubs marked with the high bit.
STATUS CollectChange(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* changes = static_cast<std::set<NOTEID>*>(context);
  if (match->ID & STUB_BIT) {
    changes->insert(match->ID);
    return NOERROR;
  }
  char form[sizeof NOLVA_CONFIG_FORM + 1] = {}, path[2] = {};
  if (summary && ((SummaryValueGetText(summary, NOLVA_ITEM_FORM, form, sizeof form) &&
                   std::strcmp(form, NOLVA_CONFIG_FORM) == 0) ||
                  (SummaryValueGetText(summary, NOLVA_ITEM_DATABASE_PATH, path, sizeof path) && *path)))
    changes->insert(match->ID);
  return NOERROR;
}

// Counts old-design occasions; true when this one is to be shown.
bool CountOutdatedOccasion() {
  const int32_t warned = ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_CONFIG_WARNED);
  const bool show = warned % NOLVA_OLD_DESIGN_WARNING_EVERY == 0;
  WriteIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_UPGRADE_CONFIG_WARNED, show ? 1 : warned + 1);
  return show;
}

}  // namespace

// ---- One server's entry ----

CNOLVAConfigCache::CNOLVAConfigCache(const CKRVString& path) { Reset(path); }

void CNOLVAConfigCache::Reset(const CKRVString& path) {
  m_reloadAll = false;
  m_read = false;
  m_configs.clear();
  m_damaged.clear();
  m_projects.clear();
  m_lastOpen = m_searchSince = m_lastCheck = NoTime();
  m_configDbId = DBID{};
  m_path = path;
  m_problem = NOERROR;
}

bool CNOLVAConfigCache::LastCheckIsSet() const { return !IsNoTime(m_lastCheck); }

bool CNOLVAConfigCache::CheckedWithin(const TIMEDATE& now, int64_t seconds) const {
  return LastCheckIsSet() && TimeDiffSeconds(&now, &m_lastCheck) < seconds;
}

// A forced location whose server has no configuration database leaves that server's
// databases without one; a database the settings name for the location must be usable.
KRVSTATUS CNOLVAConfigCache::OpenConfigDatabase(uint32_t flags, DBHANDLE* db) {
  *db = NULLHANDLE;
  const bool forced = IsConfigLocationForced();
  if (m_path.IsEmpty()) return forced ? MSG_NOLVA_CONFIG_LOCATION_FORCED : MSG_NOLVA_CONFIG_DB_UNAVAILABLE;
  TIMEDATE since = (flags & NOLVA_OPEN_IF_CHANGED) ? m_lastOpen : NoTime();
  const KRVSTATUS status = DbOpenExtended(m_path, 0, &since, db);
  if (status == STATUS_NOT_MODIFIED) return status;
  if (status == STATUS_FILE_NOT_FOUND && forced) return MSG_NOLVA_CONFIG_LOCATION_FORCED;
  if (status != NOERROR) return Unusable(status);
  m_problem = NOERROR;
  m_lastOpen = since;
  DbIdGet(*db, &m_configDbId);
  return NOERROR;
}

// The next open reads the whole database again, so that a repaired one is read afresh.
KRVSTATUS CNOLVAConfigCache::Unusable(KRVSTATUS reason) {
  m_problem = reason & ~STATUS_REPORTED_BIT;
  m_lastOpen = m_searchSince = NoTime();
  return MSG_NOLVA_CONFIG_DB_UNUSABLE;
}

bool CNOLVAConfigCache::IsConfigDatabase(DBHANDLE db) const {
  DBID id{};
  return db && DbIdGet(db, &id) == NOERROR && std::memcmp(&id, &m_configDbId, sizeof id) == 0;
}

bool CNOLVAConfigCache::OpenForRefresh(DBHANDLE db, uint32_t flags, CINAPDbHandle& config, KRVSTATUS* status) {
  if (IsConfigDatabase(db)) return false;
  *status = OpenConfigDatabase(flags, &config.handle);
  if (*status == STATUS_NOT_MODIFIED) *status = NOERROR;
  else config.owns = *status == NOERROR;
  return config.owns;
}

KRVSTATUS CNOLVAConfigCache::RefreshIncremental(DBHANDLE db) {
  uint32_t flags = NOLVA_OPEN_IF_CHANGED;
  if (m_reloadAll) {
    m_reloadAll = false;
    m_searchSince = m_lastOpen = NoTime();
    m_configs.clear();
    m_damaged.clear();
    flags = 0;
  }
  CINAPDbHandle config;
  KRVSTATUS status = NOERROR;
  if (!OpenForRefresh(db, flags, config, &status)) return status;
  std::set<NOTEID> changes;
  const TIMEDATE since = m_searchSince;
  status = DbSearch(config.handle, NULLHANDLE, nullptr, INCREMENTAL_SEARCH_FLAGS, NOTE_CLASS_DOCUMENT,
                    IsNoTime(since) ? nullptr : &since, CollectChange, &changes, nullptr);
  if (status != NOERROR) return Unusable(status);
  for (NOTEID id : changes) {
    if (id & STUB_BIT) RemoveConfig(id & ~STUB_BIT);
    else LoadConfig(config.handle, id);
  }
  m_searchSince = m_lastOpen;
  if (KitType() != KIT_TYPE_SERVER) LoadProjects(config.handle);
  return NOERROR;
}

KRVSTATUS CNOLVAConfigCache::RefreshFull(DBHANDLE db, CKRVString* outdatedWarning) {
  uint32_t flags = NOLVA_OPEN_IF_CHANGED;
  NolvaDbConfigPtr known;
  if (!FindConfig(db, known)) {
    m_reloadAll = true;
    flags = 0;
  }
  CINAPDbHandle config;
  KRVSTATUS status = NOERROR;
  if (!OpenForRefresh(db, flags, config, &status)) return status;
  NOTEID viewId = 0;
  if (FindView(config.handle, VIEW_BY_PATH, &viewId) != NOERROR && CountOutdatedOccasion()) *outdatedWarning = m_path;
  NOTEID noteId = 0;
  status = FindConfigNoteId(config.handle, db, &noteId);
  if (status == NOERROR) LoadConfig(config.handle, noteId);
  else if (!IsStatus(status, STATUS_NOT_FOUND)) return Unusable(status);
  if (KitType() != KIT_TYPE_SERVER) LoadProjects(config.handle);
  return NOERROR;
}

// A document that is no configuration any more drops the one read from it before; one
// that still names a database is kept as damaged, so that the database is not taken for
// one without source control.
void CNOLVAConfigCache::LoadConfig(DBHANDLE configDb, NOTEID noteId) {
  auto config = std::make_shared<CNOLVAConfigInfo>();
  const KRVSTATUS status = ReadConfigDocument(configDb, noteId, *config);  // immutable from here on
  if (status == STATUS_NOTE_DELETED) {
    RemoveConfig(noteId);
  } else if (status == NOERROR) {
    m_damaged.erase(noteId);
    m_configs[noteId] = std::move(config);
  } else if (status == STATUS_ITEM_NOT_FOUND) {
    RemoveConfig(noteId);
    NolvaConfigDamage damage;
    if (DescribeConfigDamage(configDb, noteId, damage)) m_damaged[noteId] = std::move(damage);
  }
}

void CNOLVAConfigCache::RemoveConfig(NOTEID noteId) {
  m_configs.erase(noteId);
  m_damaged.erase(noteId);
}

void CNOLVAConfigCache::LoadProjects(DBHANDLE configDb) {
  m_projects.clear();
  NOTEID viewId = 0;
  if (FindView(configDb, VIEW_PROJECTS, &viewId) != NOERROR) return;
  WalkViewEntries(configDb, viewId, nullptr, NAVIGATE_NEXT, ENTRY_SUMMARY, WALK_ALL_ENTRIES, TakeProject, &m_projects);
}

KRVSTATUS CNOLVAConfigCache::FindConfigNoteId(DBHANDLE configDb, DBHANDLE db, NOTEID* noteId) const {
  const CKRVString key = DatabaseKey(db);
  NOTEID viewId = 0;
  KRVSTATUS status = FindView(configDb, VIEW_BY_PATH, &viewId);
  if (status == NOERROR) {
    NOTEID found = 0;
    status = WalkViewEntries(configDb, viewId, key, NAVIGATE_NEXT, ENTRY_NOTEID, 1, TakeNoteId, &found);
    if (found != 0) {
      *noteId = found;
      return NOERROR;
    }
  }
  if (status != NOERROR && !IsStatus(status, STATUS_NOT_FOUND)) return status;
  return SearchConfigByFormula(configDb, key, noteId);
}

bool CNOLVAConfigCache::FindConfig(DBHANDLE db, NolvaDbConfigPtr& config) const {
  CKRVString path;
  if (!ConfiguredPathOf(db, &path)) return false;
  for (const auto& [id, entry] : m_configs)
    if (std::strcmp(entry->databasePath, path) == 0) {
      config = entry;
      return true;
    }
  return false;
}

const NolvaConfigDamage* CNOLVAConfigCache::FindDamage(DBHANDLE db) const {
  CKRVString path;
  if (!ConfiguredPathOf(db, &path)) return nullptr;
  for (const auto& [id, damage] : m_damaged)
    if (std::strcmp(damage.databasePath, path) == 0) return &damage;
  return nullptr;
}

// ---- The cache ----

bool DbConfigCache::ServerLess::operator()(const CKRVString& a, const CKRVString& b) const {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                     COMPARE_CASE_BLIND) < 0;
}

DbConfigCache::DbConfigCache(uint32_t refreshMode, Clock clock)
    : m_refreshMode(refreshMode), m_clock(clock ? std::move(clock) : Clock(WallClock)) {}

// The settings are read once per call: they are a file read each time.
CNOLVAConfigCache& DbConfigCache::GetEntry(DBHANDLE db) {
  const CKRVString server = DatabaseServerName(db);
  const CKRVString path = GetConfigDatabasePath(db);
  auto found = m_entries.find(server);
  if (found == m_entries.end())
    return *m_entries.emplace(server, std::make_unique<CNOLVAConfigCache>(path)).first->second;
  CNOLVAConfigCache& entry = *found->second;
  if (std::strcmp(entry.Path(), path) != 0) entry.Reset(path);
  return entry;
}

KRVSTATUS DbConfigCache::RefreshLocked(DBHANDLE db, CKRVString* outdatedWarning, uint32_t refreshMode,
                                       CNOLVAConfigCache*& entry) {
  // A new entry is read at once; a known one waits for the interval and is used as it is
  // until then, without reading the settings again (a read per save is too slow), unless
  // this process has written the settings since (a configuration path just chosen).
  const auto found = m_entries.find(DatabaseServerName(db));
  const bool known = refreshMode == NOLVA_REFRESH_NONE || found != m_entries.end();
  TIMEDATE now{};
  m_clock(&now);
  const uint64_t settingsWrites = SuiteSettingsWrites();
  if (found != m_entries.end() && settingsWrites == m_settingsWritesSeen &&
      found->second->CheckedWithin(now, NOLVA_REFRESH_INTERVAL_SECONDS) &&
      (refreshMode != NOLVA_REFRESH_NONE || found->second->WasRead())) {
    entry = found->second.get();
    return NOERROR;
  }
  m_settingsWritesSeen = settingsWrites;
  entry = &GetEntry(db);
  if (refreshMode == NOLVA_REFRESH_NONE) {
    if (entry->WasRead()) return NOERROR;
    refreshMode = NOLVA_REFRESH_INCREMENTAL;
  }
  if (known) {
    if (entry->CheckedWithin(now, NOLVA_REFRESH_INTERVAL_SECONDS)) return NOERROR;
    entry->LastCheck() = now;
  }
  entry->MarkRead();
  switch (refreshMode) {
    case NOLVA_REFRESH_FULL: return entry->RefreshFull(db, outdatedWarning);
    case NOLVA_REFRESH_INCREMENTAL: return entry->RefreshIncremental(db);
    default: return NOERROR;
  }
}

void DbConfigCache::ShowOutdatedWarning(const CKRVString& path) {
  if (path.IsEmpty()) return;
  CKRVString address, text;
  LoadMessageString(MSG_SUPPORT_ADDRESS, &address);
  constexpr char MAILTO[] = "mailto:";
  const char* contact = std::strncmp(address, MAILTO, sizeof MAILTO - 1) == 0 ? address + (sizeof MAILTO - 1) : address;
  FormatMessageString(MSG_NOLVA_CONFIG_DESIGN_OUTDATED, &text, path.GetText(), contact);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

KRVSTATUS DbConfigCache::RunLocked(const std::function<KRVSTATUS(CKRVString* outdatedWarning)>& work) {
  if (IsBusyOnThisThread()) return NOERROR;
  CKRVString warning;
  KRVSTATUS status;
  {
    std::lock_guard guard(m_lock);
    t_busyCache = this;
    status = work(&warning);
    t_busyCache = nullptr;
  }
  ShowOutdatedWarning(warning);
  return status;
}

KRVSTATUS DbConfigCache::Refresh(DBHANDLE db) {
  return RunLocked([&](CKRVString* warning) {
    CNOLVAConfigCache* entry = nullptr;
    return RefreshLocked(db, warning, m_refreshMode, entry);
  });
}

KRVSTATUS DbConfigCache::RefreshFullNow(DBHANDLE db) {
  return RunLocked([&](CKRVString* warning) { return GetEntry(db).RefreshFull(db, warning); });
}

KRVSTATUS DbConfigCache::GetConfig(DBHANDLE db, NolvaDbConfigPtr& config, NolvaConfigProblem* problem) {
  return GetConfig(db, config, m_refreshMode, problem);
}

bool DbConfigCache::IsBusyOnThisThread() const { return t_busyCache == this; }

KRVSTATUS DbConfigCache::GetConfig(DBHANDLE db, NolvaDbConfigPtr& config, uint32_t refreshMode,
                                   NolvaConfigProblem* problem) {
  // Asked while this thread reads the configuration database: that database is not controlled.
  if (IsBusyOnThisThread()) {
    config = std::make_shared<CNolvaNullDbConfig>();
    return NOERROR;
  }
  std::optional<NolvaConfigDamage> damage;
  CKRVString configDbPath;
  const KRVSTATUS status = RunLocked([&](CKRVString* warning) {
    CNOLVAConfigCache* entry = nullptr;
    KRVSTATUS status = RefreshLocked(db, warning, refreshMode, entry);
    if (IsStatus(status, STATUS_NOT_FOUND)) status = NOERROR;
    // What was read before the configuration database became unusable decides nothing.
    if (entry && entry->Problem()) {
      if (problem) *problem = {entry->Path(), entry->Problem()};
      return MSG_NOLVA_CONFIG_DB_UNUSABLE;
    }
    if (status != NOERROR || entry->FindConfig(db, config)) return status;
    if (const NolvaConfigDamage* found = entry->FindDamage(db)) {
      damage = *found;
      configDbPath = entry->Path();
      return MSG_NOLVA_CONFIG_UNREADABLE;
    }
    config = std::make_shared<CNolvaNullDbConfig>();
    return status;
  });
  if (!damage) return status;
  char noteId[NOTE_ID_TEXT_BUFFER] = {};
  std::snprintf(noteId, sizeof noteId, NOTE_ID_FORMAT, static_cast<unsigned>(damage->noteId));
  ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_CONFIG_UNREADABLE, damage->databasePath.GetText(), damage->reason.GetText(),
                noteId, configDbPath.GetText());
  return MSG_NOLVA_CONFIG_UNREADABLE | STATUS_REPORTED_BIT;
}

KRVSTATUS DbConfigCache::OpenLog(DBHANDLE db, LogDbContext& context) {
  if (KRVSTATUS status = Refresh(db)) return status;
  NolvaDbConfigPtr config;
  {
    std::lock_guard guard(m_lock);
    CNOLVAConfigCache& entry = GetEntry(db);
    if (entry.Problem()) return MSG_NOLVA_CONFIG_DB_UNUSABLE;
    if (!entry.FindConfig(db, config)) return STATUS_NOT_FOUND;
  }
  context.database = db;
  if (context.logDatabase) return NOERROR;
  context.config = config;
  return OpenLogDatabasePath(config->GetLogDatabasePath(), &context.logDatabase);
}

CKRVString DbConfigCache::ConfigDatabasePath(DBHANDLE db) {
  std::lock_guard guard(m_lock);
  return GetEntry(db).Path();
}

std::vector<CKRVString> DbConfigCache::Projects(DBHANDLE db) {
  std::lock_guard guard(m_lock);
  return GetEntry(db).Projects();
}

NolvaDbConfigPtr DbConfigCache::CachedConfig(DBHANDLE db) {
  std::lock_guard guard(m_lock);
  NolvaDbConfigPtr config;
  GetEntry(db).FindConfig(db, config);
  return config;
}

// ---- A configuration database that cannot be used ----

CKRVString DescribeConfigProblem(const NolvaConfigProblem& problem) {
  CKRVString reason, text;
  LoadMessageString(problem.reason, &reason);
  FormatMessageString(MSG_NOLVA_CONFIG_DB_UNUSABLE, &text, problem.path.GetText(), reason.GetText());
  return text;
}

KRVSTATUS ReportConfigProblem(const NolvaConfigProblem& problem) {
  HostLogPrintf(HUI_LEVEL_ERROR, "%s", DescribeConfigProblem(problem).GetText());
  return MSG_NOLVA_CONFIG_DB_UNUSABLE | STATUS_REPORTED_BIT;
}

KRVSTATUS ProbeConfigDatabase(const CKRVString& path) {
  CINAPDbHandle config;
  if (KRVSTATUS status = DbOpenByPath(path, &config.handle)) return status;
  config.owns = true;
  std::set<NOTEID> changes;
  return DbSearch(config.handle, NULLHANDLE, nullptr, INCREMENTAL_SEARCH_FLAGS, NOTE_CLASS_DOCUMENT, nullptr,
                  CollectChange, &changes, nullptr);
}

// ---- The log database ----

LogDbContext::~LogDbContext() {
  if (logDatabase) DbClose(logDatabase);
}

KRVSTATUS OpenLogDatabasePath(const CKRVString& path, DBHANDLE* logDb) {
  *logDb = NULLHANDLE;
  if (path.IsEmpty()) return MSG_NOLVA_LOG_NOT_SPECIFIED;
  switch (const KRVSTATUS status = DbOpenByPath(path, logDb)) {
    case NOERROR: break;
    case STATUS_FILE_NOT_FOUND: return MSG_NOLVA_LOG_MISSING;
    case STATUS_PATH_TOO_LONG: case STATUS_PATH_INVALID: case STATUS_PATH_BAD_NAME: return MSG_NOLVA_LOG_PATH_INVALID;
    case STATUS_PATH_IS_DIRECTORY: return MSG_NOLVA_LOG_PATH_DIRECTORY;
    case STATUS_SERVER_NOT_FOUND: case STATUS_SERVER_NOT_RESPONDING: return MSG_NOLVA_LOG_SERVER_UNREACHABLE;
    default: return status;
  }
  uint16_t kind = 0;
  KRVSTATUS status = DbKindGet(*logDb, &kind);
  if (status == NOERROR && kind == DB_KIND_DIRECTORY) status = MSG_NOLVA_LOG_PATH_DIRECTORY;
  if (status != NOERROR) {
    DbClose(*logDb);
    *logDb = NULLHANDLE;
  }
  return status;
}

CKRVString DescribeLogProblem(const LogDbContext& context, KRVSTATUS status) {
  CKRVString reason, text;
  LoadMessageString(IsPlatformStatus(status) ? status & ~STATUS_REPORTED_BIT : status, &reason);
  const CKRVString path = context.config ? context.config->GetLogDatabasePath() : CKRVString();
  if (path.IsEmpty()) return reason;
  FormatMessageString(MSG_NOLVA_LOG_UNUSABLE, &text, path.GetText(), reason.GetText());
  return text;
}

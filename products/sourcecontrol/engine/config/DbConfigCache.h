// The configuration cache: per server on which controlled databases live, the documents of
// the configuration database responsible for them, refreshed at most every five seconds
// and only for what changed; it hands out a database's configuration (or the null one)
// and opens its log database. One mutex guards the entries: the hook's threads share one
// cache, and a message box is never shown while it is held.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "rivov/types.h"

// Refresh modes of a cache (the library and the hook use the incremental one).
enum NolvaRefreshMode : uint32_t {
  NOLVA_REFRESH_NONE = 0,
  NOLVA_REFRESH_FULL = 1,
  NOLVA_REFRESH_INCREMENTAL = 2,
};

// OpenConfigDatabase flags: open only when changed since the last open.
enum : uint32_t { NOLVA_OPEN_IF_CHANGED = 0x1 };

// Seconds between two refreshes of one server's entry.
constexpr int64_t NOLVA_REFRESH_INTERVAL_SECONDS = 5;

// Every this many old-design occasions the configuration database's path is shown.
constexpr int32_t NOLVA_OLD_DESIGN_WARNING_EVERY = 20;

// The configuration documents of one server's configuration database.
class CNOLVAConfigCache {
 public:
  explicit CNOLVAConfigCache(const CKRVString& path);
  virtual ~CNOLVAConfigCache() = default;

  // The configuration database: 0 with it open, 572 when unchanged since the last open,
  // 68914 when none is named, 69002 when the forced location has none, and
  // MSG_NOLVA_CONFIG_DB_UNUSABLE when the one named cannot be used (Problem says why).
  virtual KRVSTATUS OpenConfigDatabase(uint32_t flags, DBHANDLE* db);
  // Why the configuration database named cannot be used since the last attempt (a platform
  // status), or 0.
  KRVSTATUS Problem() const { return m_problem; }

  // Lookups in memory: the database's configuration, and a document that names it but
  // cannot be read (null when none).
  bool FindConfig(DBHANDLE db, NolvaDbConfigPtr& config) const;
  const NolvaConfigDamage* FindDamage(DBHANDLE db) const;
  const CKRVString& Path() const { return m_path; }
  const std::vector<CKRVString>& Projects() const { return m_projects; }
  bool LastCheckIsSet() const;
  TIMEDATE& LastCheck() { return m_lastCheck; }
  // Whether the last check was fewer than `seconds` before `now`.
  bool CheckedWithin(const TIMEDATE& now, int64_t seconds) const;
  // Whether a refresh has read the configuration database since the entry was made or reset.
  bool WasRead() const { return m_read; }
  void MarkRead() { m_read = true; }

  // Refreshing. The full refresh reports an outdated configuration design by setting
  // `outdatedWarning` to the configuration database's path (shown by the caller).
  KRVSTATUS RefreshFull(DBHANDLE db, CKRVString* outdatedWarning);
  KRVSTATUS RefreshIncremental(DBHANDLE db);
  void LoadConfig(DBHANDLE configDb, NOTEID noteId);
  void RemoveConfig(NOTEID noteId);
  void LoadProjects(DBHANDLE configDb);
  KRVSTATUS FindConfigNoteId(DBHANDLE configDb, DBHANDLE db, NOTEID* noteId) const;

  // Forgets everything it read and takes another configuration database.
  void Reset(const CKRVString& path);

 private:
  bool IsConfigDatabase(DBHANDLE db) const;
  // Remembers why the configuration database cannot be used; MSG_NOLVA_CONFIG_DB_UNUSABLE.
  KRVSTATUS Unusable(KRVSTATUS reason);
  // Opens the configuration database for a refresh of `db`: false when the refresh ends
  // here, with 0 (the database is the configuration database, or it is unchanged) or the
  // open's status.
  bool OpenForRefresh(DBHANDLE db, uint32_t flags, CINAPDbHandle& config, KRVSTATUS* status);

  bool m_reloadAll = false;
  bool m_read = false;
  std::map<NOTEID, std::shared_ptr<const CNOLVAConfigInfo>> m_configs;
  std::map<NOTEID, NolvaConfigDamage> m_damaged;
  std::vector<CKRVString> m_projects;
  TIMEDATE m_lastOpen{}, m_searchSince{}, m_lastCheck{};
  DBID m_configDbId{};
  CKRVString m_path;
  KRVSTATUS m_problem = NOERROR;
};

// A configuration database the settings name that cannot be used, and why (a platform
// status such as "File does not exist").
struct NolvaConfigProblem {
  CKRVString path;
  KRVSTATUS reason = NOERROR;
};
// Its text (MSG_NOLVA_CONFIG_DB_UNUSABLE with the path and the reason's text).
CKRVString DescribeConfigProblem(const NolvaConfigProblem& problem);
// Reports it at error level; MSG_NOLVA_CONFIG_DB_UNUSABLE with the reported bit.
KRVSTATUS ReportConfigProblem(const NolvaConfigProblem& problem);
// Opens the configuration database at `path` and reads it as a refresh does: 0 when it can
// be used, else the platform's status that says why.
KRVSTATUS ProbeConfigDatabase(const CKRVString& path);

// A controlled database with its open log database and configuration.
struct LogDbContext {
  DBHANDLE database = NULLHANDLE;
  DBHANDLE logDatabase = NULLHANDLE;
  NolvaDbConfigPtr config;
  LogDbContext() = default;
  LogDbContext(const LogDbContext&) = delete;
  LogDbContext& operator=(const LogDbContext&) = delete;
  ~LogDbContext();
};

class DbConfigCache {
 public:
  // The clock gives "now" (tests turn it by hand).
  using Clock = std::function<void(TIMEDATE*)>;
  explicit DbConfigCache(uint32_t refreshMode = NOLVA_REFRESH_INCREMENTAL, Clock clock = nullptr);

  // The operations source control asks; each takes the cache's lock. A database named
  // only by a document that cannot be read has no configuration: GetConfig reports the
  // document and answers MSG_NOLVA_CONFIG_UNREADABLE with the reported bit. When the
  // configuration database named cannot be used, nothing can be decided for the database:
  // GetConfig answers MSG_NOLVA_CONFIG_DB_UNUSABLE (not reported), with the path and the
  // reason in `problem` when given.
  KRVSTATUS Refresh(DBHANDLE db);
  KRVSTATUS GetConfig(DBHANDLE db, NolvaDbConfigPtr& config, NolvaConfigProblem* problem = nullptr);
  // The same with the caller's refresh mode instead of the cache's (each hook handling has
  // its own); with NOLVA_REFRESH_NONE a server entry never read is read once, incrementally.
  KRVSTATUS GetConfig(DBHANDLE db, NolvaDbConfigPtr& config, uint32_t refreshMode,
                      NolvaConfigProblem* problem = nullptr);
  KRVSTATUS OpenLog(DBHANDLE db, LogDbContext& context);
  // A full refresh now, whatever the mode and the interval (after a document was made).
  KRVSTATUS RefreshFullNow(DBHANDLE db);
  // The configuration database's path and the projects known for the database's server.
  CKRVString ConfigDatabasePath(DBHANDLE db);
  std::vector<CKRVString> Projects(DBHANDLE db);
  // The configuration in memory for the database, without refreshing (null when none).
  NolvaDbConfigPtr CachedConfig(DBHANDLE db);

  // The entry of the database's server, made on first use and rebuilt when the settings
  // name another configuration database. Callers hold the lock.
  CNOLVAConfigCache& GetEntry(DBHANDLE db);
  std::mutex& Lock() { return m_lock; }
  // Whether the calling thread is inside the cache's locked work: a refresh opens the
  // configuration's documents, and a database hook sees those opens on the same thread.
  bool IsBusyOnThisThread() const;

 private:
  // Refreshes the entry of the database's server as the mode asks; `entry` comes back
  // pointing at it.
  KRVSTATUS RefreshLocked(DBHANDLE db, CKRVString* outdatedWarning, uint32_t refreshMode, CNOLVAConfigCache*& entry);
  // Runs the work under the lock, then shows the warning it left, if any; a call made
  // from inside the work (through a hook) does nothing and answers 0.
  KRVSTATUS RunLocked(const std::function<KRVSTATUS(CKRVString* outdatedWarning)>& work);
  static void ShowOutdatedWarning(const CKRVString& path);

  struct ServerLess {
    bool operator()(const CKRVString& a, const CKRVString& b) const;
  };
  std::mutex m_lock;
  std::map<CKRVString, std::unique_ptr<CNOLVAConfigCache>, ServerLess> m_entries;
  uint32_t m_refreshMode;
  Clock m_clock;
  uint64_t m_settingsWritesSeen = 0;  // SuiteSettingsWrites() when the settings were last read
};

// Opens the log database a configuration names: 0, 68920 to 68924 for the usual problems
// (a directory among them), or the platform's status.
KRVSTATUS OpenLogDatabasePath(const CKRVString& path, DBHANDLE* logDb);
// Why OpenLog failed with `status` for the context: MSG_NOLVA_LOG_UNUSABLE's text naming the
// log database the configuration names, or the status's text when none is known.
CKRVString DescribeLogProblem(const LogDbContext& context, KRVSTATUS status);

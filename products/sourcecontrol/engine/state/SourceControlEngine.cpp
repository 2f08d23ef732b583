/*
 * Holds the state the operations share: the configuration cache and the name of the user they act
 * for. The owner methods resolve that name and pass it to the free functions that work on notes.
 * StartSet is the common beginning of an operation on a set, checking the right to act before it
 * fills the comment request. SourceControlContext creates and drops the engine together with the
 * list of never managed databases.
 */
#include "engine/state/SourceControlEngine.h"

#include "core/servers/UserNames.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/NeverManagedDatabases.h"
#include "engine/state/OwnerItems.h"
#include "rivov/rivov.h"

namespace {

// The engine and user of the innermost ActingUser scope of this thread (plain pointers: a
// thread-local with a destructor would keep a hook library from being unloaded).
thread_local const SourceControlEngine* t_actingEngine = nullptr;
thread_local const CKRVString* t_actingName = nullptr;

}  // namespace

// Each scope remembers the one it replaces, so scopes can nest. They must end in reverse order on
// the thread that created them, and the name must stay in place while the scope lives, since only
// its address is kept.
SourceControlEngine::ActingUser::ActingUser(const SourceControlEngine& engine, const CKRVString& name)
    : m_name(name), m_previousEngine(t_actingEngine), m_previousName(t_actingName) {
  t_actingEngine = &engine;
  t_actingName = &m_name;
}

SourceControlEngine::ActingUser::~ActingUser() {
  t_actingEngine = m_previousEngine;
  t_actingName = m_previousName;
}

SourceControlEngine::SourceControlEngine()
    : m_cache(std::make_unique<DbConfigCache>(NOLVA_REFRESH_INCREMENTAL)) {}

void SourceControlEngine::SetUserName(const CKRVString& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_userName = name;
}

CKRVString SourceControlEngine::GetUserName() const {
  // A scope opened for another engine is ignored, and an empty scope name falls through to the
  // name that was set, then to the current user's.
  if (t_actingEngine == this && !t_actingName->IsEmpty()) return *t_actingName;
  {
    // The name is copied out under the lock, as SetUserName may replace it from another thread;
    // the lock is released before the current user is looked up.
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_userName.IsEmpty()) return m_userName;
  }
  CKRVString current;
  GetCurrentUserName(&current);
  return current;
}

KRVSTATUS SourceControlEngine::ClassifyOwner(const CKRVString& owner, int* status) const {
  *status = ClassifyOwnerName(owner, GetUserName());
  return 0;
}

KRVSTATUS SourceControlEngine::WriteOwnerItems(NOTEHANDLE note, int wanted, uint32_t flags) const {
  // The :: is needed because the member of the same name hides the free function.
  return ::WriteOwnerItems(note, wanted, flags, GetUserName());
}

KRVSTATUS SourceControlEngine::RequireCheckedOutByMe(NOTEHANDLE note, bool quiet) const {
  return RequireCheckedOutBy(note, quiet, GetUserName());
}

KRVSTATUS SourceControlEngine::Config(DBHANDLE db, NolvaDbConfigPtr& config) {
  NolvaConfigProblem problem;
  const KRVSTATUS status = m_cache->GetConfig(db, config, &problem);
  // Only an unusable configuration database is reported here; other statuses, success included,
  // pass through unchanged.
  return status == MSG_NOLVA_CONFIG_DB_UNUSABLE ? ReportConfigProblem(problem) : status;
}

KRVSTATUS SourceControlEngine::TakeIssueSettings(DBHANDLE db, CommentRequest& request) {
  // The refresh comes first because the next step only takes what the cache already holds.
  if (KRVSTATUS status = m_cache->Refresh(db)) return status;
  // The cast gives null for a missing configuration or one of another type; the request then has
  // no issue settings and the caller gets STATUS_NOT_FOUND.
  request.issueSettings = std::dynamic_pointer_cast<const CNOLVAConfigInfo>(m_cache->CachedConfig(db));
  return request.issueSettings ? NOERROR : STATUS_NOT_FOUND;
}

KRVSTATUS SourceControlEngine::StartSet(DBHANDLE db, uint32_t action, uint32_t forceSelector,
                                        const CKRVString& comment, CommentRequest& request) {
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  // The check comes before the first change to the request, so a refused user leaves it as it was.
  if (!config->IsAuthorized(action, GetUserName())) return RefuseUnauthorized();
  // This assignment discards earlier option bits, so the mandatory bit has to be added after it.
  request.options = OPTION_SET_START;
  if (config->IsCommentForced(forceSelector)) request.options |= COMMENT_OPTION_MANDATORY;
  // Check-in has its own issue rule; the other actions share the second one.
  request.issueRequired = action == NOLVA_ACTION_CHECKIN ? config->IsIssueRequired1() : config->IsIssueRequired2();
  request.comment = comment;
  return NOERROR;
}

void SourceControlContext::Open() {
  // Opening again replaces the earlier engine, so pointers to it must not be kept across the call.
  m_engine = std::make_unique<SourceControlEngine>();
  m_neverManaged = BuildNeverManagedList();
}

void SourceControlContext::Close() {
  m_engine.reset();
  m_neverManaged.clear();
}

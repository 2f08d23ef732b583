#include "engine/state/SourceControlEngine.h"

#include "core/servers/UserNames.h"
#include "engine/state/NeverManagedDatabases.h"
#include "engine/state/OwnerItems.h"

SourceControlEngine::SourceControlEngine()
    : m_cache(std::make_unique<DbConfigCache>(NOLVA_REFRESH_INCREMENTAL)) {}

void SourceControlEngine::SetUserName(const CKRVString& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_userName = name;
}

CKRVString SourceControlEngine::GetUserName() const {
  {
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
  return ::WriteOwnerItems(note, wanted, flags, GetUserName());
}

KRVSTATUS SourceControlEngine::RequireCheckedOutByMe(NOTEHANDLE note, bool quiet) const {
  return RequireCheckedOutBy(note, quiet, GetUserName());
}

void SourceControlContext::Open() {
  m_engine = std::make_unique<SourceControlEngine>();
  m_neverManaged = BuildNeverManagedList();
}

void SourceControlContext::Close() {
  m_engine.reset();
  m_neverManaged.clear();
}

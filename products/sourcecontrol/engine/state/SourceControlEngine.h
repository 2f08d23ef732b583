// The source-control engine of one session, export call or hook: the user it acts for
// (set by the designer plug-in's thread, read by the operations) and the configuration
// cache, and the context that owns it with the databases source control never manages.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"

class SourceControlEngine {
 public:
  SourceControlEngine();

  // The stored user name, under the lock; GetUserName answers the platform's current user
  // while the stored name is empty.
  void SetUserName(const CKRVString& name);
  CKRVString GetUserName() const;

  DbConfigCache& Cache() { return *m_cache; }

  // The state operations for the user GetUserName answers.
  KRVSTATUS ClassifyOwner(const CKRVString& owner, int* status) const;
  KRVSTATUS WriteOwnerItems(NOTEHANDLE note, int wanted, uint32_t flags) const;
  KRVSTATUS RequireCheckedOutByMe(NOTEHANDLE note, bool quiet) const;

 private:
  mutable std::mutex m_lock;
  CKRVString m_userName;
  std::unique_ptr<DbConfigCache> m_cache;
};

class SourceControlContext {
 public:
  // Builds the engine and the never-managed list; Close frees both.
  void Open();
  void Close();

  SourceControlEngine* Engine() const { return m_engine.get(); }
  const std::vector<CKRVString>& NeverManaged() const { return m_neverManaged; }

 private:
  std::unique_ptr<SourceControlEngine> m_engine;
  std::vector<CKRVString> m_neverManaged;
};

// CSourceCache: the sources the source pane has found, by procedure, kept until the next
// snapshot is loaded; a lookup that failed is not kept, so it is tried again.
#pragma once
#include <map>

#include "common/FunctionKey.h"
#include "common/ProfiledModule.h"
#include "core/messages/MessageTable.h"
#include "source/ProcedureSource.h"

class CSourceCache {
 public:
  // The procedure's source, found once: 0, or the status of opening its database or of the
  // lookup.
  KRVSTATUS GetSource(const ProfiledModule& procedure, ProcedureSource& source);
  void Clear() { m_sources.clear(); }

 private:
  std::map<FunctionKey, ProcedureSource> m_sources;
};

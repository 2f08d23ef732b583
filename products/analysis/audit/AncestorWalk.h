// Walking up from an analysis document through the documents its "fspvUNIDParent_WB" names,
// each ancestor opened once: a chain that comes back to a document met before ends there
// as if it had no further parent.
#pragma once
#include <cstdint>

#include "audit/UnidSet.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

class CQORDAudit;

class AncestorWalk {
 public:
  AncestorWalk(const CQORDAudit& audit, NOTEHANDLE start) : m_audit(audit), m_current(start), m_start(start) {}
  ~AncestorWalk();
  AncestorWalk(const AncestorWalk&) = delete;
  AncestorWalk& operator=(const AncestorWalk&) = delete;

  // Opens the parent of the current document (the start first) and closes the one before;
  // STATUS_NOT_FOUND when there is none or it was met before, else the status of opening it.
  KRVSTATUS Up();
  NOTEHANDLE Current() const { return m_current; }

 private:
  const CQORDAudit& m_audit;
  NOTEHANDLE m_current;
  NOTEHANDLE m_start;
  UnidSet m_met;
};

// The ancestor walk of the audit.
#include "audit/AncestorWalk.h"

#include "audit/QORDAudit.h"
#include "core/items/IdentifierText.h"
#include "rivov/note.h"
#include "rivov/status.h"

// Closes the ancestor opened last but leaves the start to the caller. Up replaces the current
// document only once its parent is open and new to the walk, so a failed step leaves it usable.
AncestorWalk::~AncestorWalk() {
  if (m_current != m_start) NoteClose(m_current);
}

KRVSTATUS AncestorWalk::Up() {
  NOTEHANDLE parent = NULLHANDLE;
  if (KRVSTATUS status = m_audit.OpenParentDocument(m_current, &parent)) return status;
  const UNID unid = NoteUnid(parent);
  if (m_met.Contains(unid)) {
    NoteClose(parent);
    return STATUS_NOT_FOUND;
  }
  m_met.Insert(unid);
  if (m_current != m_start) NoteClose(m_current);
  m_current = parent;
  return 0;
}

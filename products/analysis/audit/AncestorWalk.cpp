// The ancestor walk of the audit.
#include "audit/AncestorWalk.h"

#include "audit/QORDAudit.h"
#include "core/items/IdentifierText.h"
#include "rivov/note.h"
#include "rivov/status.h"

AncestorWalk::~AncestorWalk() {
  if (m_current != m_start) NoteClose(m_current);
}

KRVSTATUS AncestorWalk::Up() {
  NOTEHANDLE parent = NULLHANDLE;
  if (KRVSTATUS status = m_audit.OpenParentDocument(m_current, &parent)) return status;
  if (!m_met.insert(NoteUnid(parent)).second) {
    NoteClose(parent);
    return STATUS_NOT_FOUND;
  }
  if (m_current != m_start) NoteClose(m_current);
  m_current = parent;
  return 0;
}

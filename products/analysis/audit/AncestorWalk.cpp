// The ancestor walk of the audit.
#include "audit/AncestorWalk.h"

#include "audit/QORDAudit.h"
#include "rivov/note.h"
#include "rivov/status.h"

UNID NoteUnid(NOTEHANDLE note) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  UNID unid;
  std::memcpy(&unid, &oid, sizeof unid);
  return unid;
}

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

// The native state of a plug-in `Nolva` object.
#include "nolva/java/NolvaJavaState.h"

#include "rivov/db.h"
#include "rivov/note.h"

NolvaJavaState::NolvaJavaState() { m_context.Open(); }

NolvaJavaState::~NolvaJavaState() {
  m_managed = false;
  // The element set was created on the database handle, so it goes before that handle is closed;
  // the context closes last.
  m_elements.reset();
  if (m_db.owns) DbClose(m_db.handle);
  m_db.owns = false;
  m_config.reset();
  m_context.Close();
}

bool NolvaJavaState::AskConfiguration() {
  // Cleared first, so a failed or missing configuration leaves the database unmanaged.
  m_managed = false;
  m_config.reset();
  if (!m_db.handle) return false;
  if (Engine().Cache().GetConfig(m_db.handle, m_config) != 0 || !m_config) return false;
  m_managed = m_config->IsConfigured() && m_config->IsActive();
  return m_managed;
}

void NolvaJavaState::Prepare(const char* path) {
  m_elements.reset();
  if (m_db.owns) DbClose(m_db.handle);
  m_db.owns = false;
  m_db.handle = NULLHANDLE;
  if (*path && DbOpenByPath(path, &m_db.handle) == NOERROR)
    m_db.owns = true;
  else
    m_db.handle = NULLHANDLE;
  // If the set cannot be created the database still counts as managed, but Find and FindOrLoad
  // answer null.
  if (AskConfiguration() && CKRVNoteSet::Create(m_db.handle, 0, &m_elements) != 0) m_elements.reset();
}

void NolvaJavaState::Refresh() {
  // The configuration is asked first, so a database no longer managed keeps its set unread.
  if (AskConfiguration() && m_elements) m_elements->Load();
}

CKRVNoteSetNode* NolvaJavaState::Find(NOTEID noteId) const {
  return m_elements ? m_elements->FindById(noteId) : nullptr;
}

CKRVNoteSetNode* NolvaJavaState::FindOrLoad(NOTEID noteId) {
  if (CKRVNoteSetNode* node = Find(noteId)) return node;
  if (!m_elements) return nullptr;
  CINAPNoteHandle note;
  if (NoteOpenById(m_db.handle, noteId, 0, &note.handle) != NOERROR) return nullptr;
  note.owns = true;
  CKRVNoteSetNode* node = nullptr;
  return m_elements->AddNote(note.handle, &node) == 0 ? node : nullptr;
}

void NolvaJavaState::Reload(const int32_t* noteIds, int32_t count) {
  // Ids the set does not hold are skipped, not loaded; FindOrLoad is the way to add them.
  for (int32_t i = 0; i < count; ++i)
    if (CKRVNoteSetNode* node = Find(static_cast<NOTEID>(noteIds[i]))) m_elements->ReloadEntry(node);
}

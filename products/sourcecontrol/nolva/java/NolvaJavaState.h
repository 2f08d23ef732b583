// The native state behind one plug-in `Nolva` object: its source-control context, the
// database it opened, that database's configuration and, for a managed database, its
// element set. The object's long field "state" holds its address.
#pragma once
#include <memory>

#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"
#include "engine/state/SourceControlEngine.h"

class NolvaJavaState {
 public:
  NolvaJavaState();  // the context open, acting for the current platform user
  ~NolvaJavaState();
  NolvaJavaState(const NolvaJavaState&) = delete;
  NolvaJavaState& operator=(const NolvaJavaState&) = delete;

  // Opens the database at `path` (a database opened before is closed) and decides whether
  // it is managed; a managed one gets its element set.
  void Prepare(const char* path);
  // Asks the configuration again; a managed database's element set, if any, is reloaded.
  void Refresh();

  bool IsManaged() const { return m_managed; }
  DBHANDLE Database() const { return m_db.handle; }
  SourceControlEngine& Engine() const { return *m_context.Engine(); }
  const INolvaDbConfig* Config() const { return m_config.get(); }
  // The element set's node of a note id (null when there is none or no set).
  CKRVNoteSetNode* Find(NOTEID noteId) const;
  // The node, read from its note into the set when the set does not hold it yet.
  CKRVNoteSetNode* FindOrLoad(NOTEID noteId);
  // Re-reads the node of every id the set holds.
  void Reload(const int32_t* noteIds, int32_t count);

 private:
  bool AskConfiguration();

  SourceControlContext m_context;
  CINAPDbHandle m_db;
  std::unique_ptr<CKRVNoteSet> m_elements;
  NolvaDbConfigPtr m_config;
  bool m_managed = false;
};

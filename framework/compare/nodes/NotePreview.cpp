// The preview of a note: its design element loaded into the editor of its kind.
#include <memory>

#include "compare/nodes/DIFFNoteNodeData.h"
#include "render/editors/DesignEditorFactory.h"

KRVSTATUS CDIFFNoteNodeData::LoadDesignElement(CDC*, CKRVEditor** editor) {
  *editor = nullptr;
  if (const KRVSTATUS status = OpenNote()) return status;
  std::unique_ptr<CKRVEditor> made;
  if (const KRVSTATUS status = CreateDesignEditor(m_designKind, &made)) return status;
  if (const KRVSTATUS status = made->Load(m_openNote, nullptr, m_editorFlags)) return status;
  *editor = made.release();
  return 0;
}

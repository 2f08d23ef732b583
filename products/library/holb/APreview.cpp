// The preview page: the editor made for an element's kind (a form's subforms expanded
// first, in memory), or the group-object editor, owned and laid out at the preview width.
#include "holb/APreview.h"

#include "afxwin.h"
#include "core/design/DesignElementKind.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/nodes/AUIGONode.h"
#include "engine/preview/CKRVGOEditor.h"
#include "engine/preview/SubformExpansion.h"
#include "render/editors/DesignEditorFactory.h"

// Turns a tree node into an editor laid out on a scrolling page. ShowNode picks the path: elements
// open their note and go through SetPreview, group objects load from their string list, and other
// nodes or null empty the page. The paths all end in Adopt, which replaces the owned editor, and a
// failure to open or load leaves the page empty.
APreview::APreview() = default;

APreview::~APreview() { SetEditor(nullptr); }

void APreview::Adopt(std::unique_ptr<CKRVEditor> editor, int width, CSize* size) {
  // The base lets go of the old editor before the assignment below destroys it; otherwise it would
  // be left with a dangling pointer.
  SetEditor(nullptr);
  m_owned = std::move(editor);
  SetEditor(m_owned.get());
  if (m_owned && m_hWnd) LayoutEditor(width, 0);
  int total = 0, height = 0;
  if (m_owned) m_owned->GetSize(&total, &height);
  // Without an editor no layout runs, so the old scroll range has to be reset here.
  if (!m_owned && m_hWnd) SetScrollSizes(MM_TEXT, CSize(0, 0));
  if (size) *size = CSize(total, height);
  if (m_hWnd) Invalidate();
}

void APreview::ShowNode(AUINode* node, CSize* size) {
  if (node && node->IsGroupObject()) return ShowGroupObject(node, size);
  if (node && node->IsElement()) return ShowElement(node, size);
  Adopt(nullptr, HOLB_PREVIEW_WIDTH, size);
}

void APreview::ShowElement(AUINode* node, CSize* size) {
  CWaitCursor wait;
  NOTEHANDLE note = NULLHANDLE;
  if (node->OpenNote(&note) != NOERROR) return Adopt(nullptr, HOLB_PREVIEW_WIDTH, size);
  CKRVNoteSet* collection = node->GetDatabase()->GetCollection();
  DesignElementKind kind = DESIGN_KIND_NONE;
  // A failed expansion leaves the form as it is stored.
  if (GetDesignElementKind(note, &kind) == NOERROR && kind == DESIGN_KIND_FORM) ExpandSubforms(note, collection);
  SetPreview(collection, note, HOLB_PREVIEW_WIDTH, size);
  // The note stays open until the editor has been loaded and laid out.
  node->CloseNote();
}

void APreview::SetPreview(CKRVNoteSet* collection, NOTEHANDLE note, int width, CSize* size) {
  std::unique_ptr<CKRVEditor> editor;
  if (note) {
    // The old editor is released before the new one is made, so the two never exist together.
    Adopt(nullptr, width, nullptr);
    DesignElementKind kind = DESIGN_KIND_NONE;
    if (GetDesignElementKind(note, &kind) != NOERROR || CreateDesignEditor(kind, &editor) != NOERROR || !editor ||
        editor->Load(note, collection, 0) != NOERROR)
      editor.reset();
  }
  Adopt(std::move(editor), width, size);
}

void APreview::ShowGroupObject(AUINode* node, CSize* size) {
  Adopt(nullptr, HOLB_PREVIEW_WIDTH, nullptr);
  auto editor = std::make_unique<CKRVGOEditor>();
  const auto* group = static_cast<const AUIGONode*>(node);
  if (editor->LoadGroupObject(node->GetDatabase()->GetCollection(), 0, group->GetList()) != NOERROR) editor.reset();
  Adopt(std::move(editor), HOLB_PREVIEW_WIDTH, size);
}

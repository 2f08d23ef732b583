// The preview views: drawing and erasing through the editor, laying it out off screen, and
// the twins' shared scrolling.
#include "compare/maindialog/Preview.h"

#include "compare/maindialog/DIFFNPreviewDialog.h"
#include "render/editors/Editor.h"
#include "render/routines/RenderContext.h"

BEGIN_MESSAGE_MAP(CPreview, CScrollView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPreview::CreateIn(CWnd* parent, UINT id) {
  if (!Create(u"KorvanePreview", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), parent, id)) return FALSE;
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  return TRUE;
}

void CPreview::LayoutEditor(int width, int flags) {
  // Without an editor the previous scroll sizes stay as they are.
  if (!m_editor) return;
  HDC screen = ::GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  {
    // The inner block ends the context's life before the DC it was built on is deleted.
    CKRVRenderContext context(memory);
    m_editor->Layout(&context, width, flags);
  }
  DeleteDC(memory);
  int total = 0, height = 0;
  m_editor->GetSize(&total, &height);
  SetScrollSizes(MM_TEXT, CSize(total, height));
}

void CPreview::OnDraw(CDC* dc) {
  if (!m_editor) return;
  CKRVRenderContext context(dc->GetSafeHdc());
  m_editor->Draw(&context);
}

BOOL CPreview::OnEraseBkgnd(CDC* dc) {
  // A view without an editor falls back to the standard erasing; otherwise TRUE tells Windows that
  // the background is done.
  if (!m_editor) return CScrollView::OnEraseBkgnd(dc);
  CKRVRenderContext context(dc->GetSafeHdc());
  m_editor->EraseBackground(&context);
  return TRUE;
}

LRESULT CTwinPreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class scrolls first, so GetScrollPosition below already gives the new position.
  const LRESULT result = CPreview::WindowProc(message, wParam, lParam);
  if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL) {
    // Under any other parent the cast gives null and the view scrolls alone. ScrollToPosition
    // sends the twin no scroll message, so the two views do not answer each other endlessly.
    auto* dialog = dynamic_cast<CDIFFNPreviewDialog*>(GetParent());
    if (CPreview* twin = dialog ? dialog->TwinOf(this) : nullptr) twin->ScrollToPosition(GetScrollPosition());
  }
  return result;
}

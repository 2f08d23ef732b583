// CPreview: a scroll view that draws a design preview editor it does not own; CTwinPreview
// keeps the other view of its preview dialog at its own scroll position. The views serve
// the preview dialog and the help viewer.
#pragma once
#include "afxview.h"

class CKRVEditor;

class CPreview : public CScrollView {
 public:
  explicit CPreview(CKRVEditor* editor = nullptr) : m_editor(editor) {}

  // A visible bordered child of `parent` with an empty rectangle and zero scroll sizes.
  BOOL CreateIn(CWnd* parent, UINT id);
  // Lays the editor out at `width` pixels on a memory context of the screen and takes its
  // size as the scroll size; nothing without an editor.
  void LayoutEditor(int width, int flags);
  CKRVEditor* GetEditor() const { return m_editor; }
  // Draws another editor from now on (null: none); the view is not redrawn here.
  void SetEditor(CKRVEditor* editor) { m_editor = editor; }

 protected:
  void OnDraw(CDC* dc) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CKRVEditor* m_editor;
};

class CTwinPreview : public CPreview {
 public:
  using CPreview::CPreview;

 protected:
  // After a scroll or a wheel turn, the twin moves to the same position.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

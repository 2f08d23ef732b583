// The analysis's design page: its layout.
#include "dialogs/DesignTreeDlgEx2.h"

namespace {

// The tree's place and the margins around it, in pixels.
constexpr int TREE_LEFT = 10;
constexpr int TREE_TOP = 57;
constexpr int TREE_WIDTH_MARGIN = 20;
constexpr int TREE_HEIGHT_MARGIN = 68;

}  // namespace

BEGIN_MESSAGE_MAP(CDesignTreeDlgEx2, CDesignTreeDlgEx)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDesignTreeDlgEx2::CDesignTreeDlgEx2(CKRVNoteSet* noteSet, DesignTypeSelection* selection, CWnd* parent,
                                     const char* helpKey)
    : CDesignTreeDlgEx(noteSet, selection, parent, helpKey) {
  // Both steps need the page's window and controls to exist when the base constructor returns.
  if (CWnd* help = GetDlgItem(IDC_PAGE_HELP_BUTTON)) help->DestroyWindow();
  PlaceTree();
}

void CDesignTreeDlgEx2::OnSize(UINT type, int cx, int cy) {
  // Calls CKRVDialogEx directly, past CDesignTreeDlgEx, so that PlaceTree alone lays out the tree
  // here.
  CKRVDialogEx::OnSize(type, cx, cy);
  PlaceTree();
}

void CDesignTreeDlgEx2::PlaceTree() {
  CWnd* label = GetDlgItem(IDC_DESIGN_TREE_LABEL);
  // A size message can arrive before the controls exist; there is nothing to place then.
  if (!label) return;
  CRect window;
  GetWindowRect(&window);
  // A window of 400 by 300 gives a tree of 380 by 232 at (10, 57), which ends 10 pixels from the
  // right edge and 11 from the bottom.
  if (m_tree.GetSafeHwnd())
    m_tree.SetWindowPos(nullptr, TREE_LEFT, TREE_TOP, window.Width() - TREE_WIDTH_MARGIN,
                        window.Height() - TREE_HEIGHT_MARGIN, SWP_NOZORDER);
  CRect labelRect;
  label->GetWindowRect(&labelRect);
  // SWP_NOMOVE makes the zero position ignored: only the label's width changes.
  label->SetWindowPos(nullptr, 0, 0, window.Width() - TREE_WIDTH_MARGIN, labelRect.Height(),
                      SWP_NOZORDER | SWP_NOMOVE);
}

// The layout the engine's list dialogs share (Issues, History, Recover): a group box with
// its caption static on top, the list under them, two buttons at the bottom right and, in
// the History dialog, a button at the bottom left under a check box; once the dialog's
// width changes, one column (the last unless chosen) takes the width the others leave, so
// no column is cut by the list at any size.
#pragma once
#include "afxcmn.h"
#include "afxwin.h"

// Minimum tracking size of the list dialogs (pixels).
constexpr int LIST_DIALOG_MIN_WIDTH = 315;
constexpr int LIST_DIALOG_MIN_HEIGHT = 146;

class CListDialogLayout {
 public:
  // The controls beside the list: its caption static and group box, the left and right
  // buttons.
  CListDialogLayout(UINT caption, UINT group, UINT leftButton, UINT rightButton);
  // The bottom-left button (measured instead of the right one) and the check box above it.
  void AddLowerLeft(UINT button, UINT checkBox);
  void SetFillColumn(int column) { m_fillColumn = column; }

  // Places the controls for the client size; the first call measures the client width,
  // the right button and the caption's height.
  void Apply(CWnd& dialog, CListCtrl& list, int cx, int cy);
  static void LimitTracking(MINMAXINFO* info);

 private:
  void Measure(CWnd& dialog);
  void FillColumn(CListCtrl& list, int listWidth) const;

  UINT m_caption, m_group, m_leftButton, m_rightButton;
  UINT m_lowerButton = 0, m_checkBox = 0;
  int m_fillColumn = -1;
  bool m_measured = false, m_filling = false;
  int m_openWidth = 0, m_buttonWidth = 0, m_buttonHeight = 0, m_captionHeight = 0;
};

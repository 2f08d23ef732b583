#include "engine/dialogs/ListDialogLayout.h"

#include <algorithm>

#include "engine/dialogs/DeferControl.h"

namespace {

// Pixels: the margin at the sides and bottom, the gap between the buttons, the caption's
// inset in its group box, and what the list's height leaves for the other rows.
constexpr int MARGIN = 12;
constexpr int BUTTON_GAP = 9;
constexpr int GROUP_TOP = 5;
constexpr int CAPTION_LEFT = 19;
constexpr int CAPTION_TOP = 15;
constexpr int CAPTION_NARROWER = 34;
constexpr int GROUP_BELOW_CAPTION = 13;
constexpr int LIST_BELOW_CAPTION = 23;
constexpr int LIST_HEIGHT_LEFT = 45;
constexpr int COLUMN_SLACK = 2;
// The narrowest the filling column becomes at the dialog's smallest size.
constexpr int FILL_COLUMN_MIN_WIDTH = 40;

}  // namespace

CListDialogLayout::CListDialogLayout(UINT caption, UINT group, UINT leftButton, UINT rightButton)
    : m_caption(caption), m_group(group), m_leftButton(leftButton), m_rightButton(rightButton) {}

void CListDialogLayout::AddLowerLeft(UINT button, UINT checkBox) {
  m_lowerButton = button;
  m_checkBox = checkBox;
}

void CListDialogLayout::Measure(CWnd& dialog) {
  CRect rect;
  dialog.GetClientRect(&rect);
  m_openWidth = rect.Width();
  dialog.GetDlgItem(static_cast<int>(m_lowerButton ? m_lowerButton : m_rightButton))->GetWindowRect(&rect);
  m_buttonWidth = rect.Width();
  m_buttonHeight = rect.Height();
  dialog.GetDlgItem(static_cast<int>(m_caption))->GetWindowRect(&rect);
  m_captionHeight = rect.Height();
  m_measured = true;
}

void CListDialogLayout::Apply(CWnd& dialog, CListCtrl& list, int cx, int cy) {
  if (!list.GetSafeHwnd()) return;
  if (!m_measured) Measure(dialog);
  const int buttonTop = cy - m_buttonHeight - MARGIN;
  const int listWidth = cx - 2 * MARGIN;
  const int lowerRows = m_lowerButton ? 2 : 1;
  HDWP batch = BeginDeferWindowPos(7);
  if (m_lowerButton) {
    batch = DeferControl(batch, dialog, m_lowerButton, MARGIN, buttonTop, 0, 0, DEFER_MOVE | SWP_NOSIZE);
    batch = DeferControl(batch, dialog, m_checkBox, MARGIN, buttonTop - m_buttonHeight, 0, 0, DEFER_MOVE | SWP_NOSIZE);
  }
  batch = DeferControl(batch, dialog, m_rightButton, cx - m_buttonWidth - MARGIN, buttonTop, 0, 0,
                              DEFER_MOVE | SWP_NOSIZE);
  batch = DeferControl(batch, dialog, m_leftButton, cx - 2 * m_buttonWidth - MARGIN - BUTTON_GAP, buttonTop, 0, 0,
                       DEFER_MOVE | SWP_NOSIZE);
  batch = DeferWindowPos(batch, list.GetSafeHwnd(), nullptr, MARGIN, m_captionHeight + LIST_BELOW_CAPTION, listWidth,
                         cy - lowerRows * m_buttonHeight - m_captionHeight - LIST_HEIGHT_LEFT, DEFER_MOVE);
  batch = DeferControl(batch, dialog, m_caption, CAPTION_LEFT, CAPTION_TOP, cx - CAPTION_NARROWER, m_captionHeight);
  batch = DeferControl(batch, dialog, m_group, MARGIN, GROUP_TOP, listWidth, m_captionHeight + GROUP_BELOW_CAPTION);
  EndDeferWindowPos(batch);
  m_filling = m_filling || cx != m_openWidth;
  if (!m_filling) return;
  CRect shown;  // the list's width less a vertical scroll bar, once it has one
  list.GetClientRect(&shown);
  FillColumn(list, shown.Width());
}

// The filling column takes what the columns before it leave of the list's width.
void CListDialogLayout::FillColumn(CListCtrl& list, int listWidth) const {
  const int columns = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetItemCount() : 0;
  if (columns == 0) return;
  const int filled = m_fillColumn >= 0 && m_fillColumn < columns ? m_fillColumn : columns - 1;
  int before = 0;
  for (int column = 0; column < filled; ++column) before += list.GetColumnWidth(column);
  list.SetColumnWidth(filled, std::max(listWidth - before - COLUMN_SLACK, FILL_COLUMN_MIN_WIDTH));
}

void CListDialogLayout::LimitTracking(MINMAXINFO* info) {
  info->ptMinTrackSize.x = LIST_DIALOG_MIN_WIDTH;
  info->ptMinTrackSize.y = LIST_DIALOG_MIN_HEIGHT;
}

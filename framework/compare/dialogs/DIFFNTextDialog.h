// CDIFFNTextDialog: "Show Differences", the two sides' property lines of one node pair in
// two read-only panes, aligned line by line, with changed and one-sided lines in their own
// fonts and colours. The user steps from difference to difference, hides identical
// properties, chooses how white space counts and chooses the four fonts.
#pragma once
#include <cstdint>

#include "compare/dialogs/CompareDialogIds.h"
#include "compare/dialogs/DIFFList2.h"
#include "compare/dialogs/DIFFRichEditCtrl.h"
#include "compare/dialogs/TextCompareFonts.h"
#include "core/controls/KRVHelpDialog.h"
#include "core/string/KRVString.h"

// The smallest size the dialog can be given (pixels).
constexpr int TEXT_DIALOG_MIN_WIDTH = 550;
constexpr int TEXT_DIALOG_MIN_HEIGHT = 150;

class CDIFFNTextDialog : public CKRVHelpDialog {
 public:
  // The line arrays stay the caller's and must outlive the dialog; captions are LMBCS.
  CDIFFNTextDialog(const char* const* leftLines, int32_t leftCount, const char* const* rightLines, int32_t rightCount,
                   const CKRVString& leftItemCaption, const CKRVString& rightItemCaption,
                   const CKRVString& leftSessionCaption, const CKRVString& rightSessionCaption, CWnd* parent = nullptr);

  // What the dialog shows, for its owner and its tests.
  const CDIFFList2& GetBlocks() const { return m_blocks; }
  const TextCompareFonts& GetFonts() const { return m_fonts; }
  CDIFFRichEditCtrl& GetPane(UINT id) { return id == IDC_DIFF_RIGHT_PANE ? m_rightPane : m_leftPane; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnLeftPaneFocus();
  afx_msg void OnRightPaneFocus();
  afx_msg void OnNextDiff();
  afx_msg void OnPrevDiff();
  afx_msg void OnHideIdentical();
  afx_msg void OnWhiteSpace(UINT command);
  afx_msg void OnChooseFont(UINT command);
  afx_msg void OnRestoreFonts();
  DECLARE_MESSAGE_MAP()

 private:
  CDIFFRichEditCtrl& CurrentPane() { return GetPane(m_currentPane); }
  CDIFFRichEditCtrl& OtherPane() { return GetPane(m_currentPane == IDC_DIFF_LEFT_PANE ? IDC_DIFF_RIGHT_PANE : IDC_DIFF_LEFT_PANE); }

  void Align();
  void FillPanes();
  void ApplyFontStyles();
  // Moves both panes to the next or previous difference from the current pane's caret.
  void StepToDifference(bool next);
  void UpdateButtons();
  // After a refill: the left pane focused, the first difference shown, the buttons set.
  void ShowFirstDifference();
  void Repaint();
  void CheckWhiteSpaceItem(UINT command);
  void Layout(int cx, int cy);

  CDIFFRichEditCtrl m_leftPane;
  CDIFFRichEditCtrl m_rightPane;
  CKRVString m_leftItemCaption;
  CKRVString m_rightItemCaption;
  CKRVString m_leftSessionCaption;
  CKRVString m_rightSessionCaption;
  const char* const* m_leftLines;
  int32_t m_leftCount;
  const char* const* m_rightLines;
  int32_t m_rightCount;
  CDIFFList2 m_blocks;
  UINT m_currentPane = IDC_DIFF_LEFT_PANE;
  int m_hideIdentical = 0;
  // Sizes measured at the first layout.
  bool m_firstLayout = true;
  int m_buttonWidth = 0, m_buttonHeight = 0, m_captionHeight = 0, m_checkHeight = 0, m_checkWidth = 0;
  TextCompareFonts m_fonts;
};

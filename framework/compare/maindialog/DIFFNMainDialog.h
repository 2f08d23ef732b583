// CDIFFNMainDialog: the window of an interactive comparison. It shows the two result
// trees side by side under the session's captions, the display check boxes that choose
// which pairs the trees show, the Smart Filter options and the report command.
#pragma once
#include <cstdint>

#include "compare/maindialog/MainDialogIds.h"
#include "compare/trees/DIFFChildTree.h"
#include "core/controls/KRVHelpDialog.h"
#include "core/string/KRVString.h"

class CDIFFNPSheetReport;

// The smallest size the dialog can be given (pixels).
constexpr int MAIN_DIALOG_MIN_WIDTH = 400;
constexpr int MAIN_DIALOG_MIN_HEIGHT = 170;

class CDIFFNMainDialog : public CKRVHelpDialog {
 public:
  // The session stays the caller's and must outlive the dialog.
  explicit CDIFFNMainDialog(CDIFFParentTree* session, CWnd* parent = nullptr);

  CDIFFChildTree& GetLeftTree() { return m_leftTree; }
  CDIFFChildTree& GetRightTree() { return m_rightTree; }
  const CDIFFParentTree& GetSession() const { return *m_session; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // "Close" keeps the options; Escape and the window's close box do not.
  void OnOK() override;

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDisplayFlag();
  afx_msg void OnEnableToolTips();
  afx_msg void OnSmartFilterOptions();
  afx_msg void OnReport();
  DECLARE_MESSAGE_MAP()

 private:
  // The three check boxes into display flags 1, 2 and 8 (other bits kept).
  void StoreDisplayFlags();
  // Both trees back to their closed root item, so that opening applies new flags.
  void CollapseTrees();
  // Writes the report the sheet describes into the database at its path.
  void WriteReport(const CDIFFNPSheetReport& sheet);
  void Layout(int cx, int cy);

  CDIFFParentTree* m_session;
  CDIFFChildTree m_leftTree;
  CDIFFChildTree m_rightTree;
  CKRVString m_leftCaption;
  CKRVString m_rightCaption;
  int m_smartFilter = 0;
  int m_hideIdentical = 0;
  int m_hideUnique = 0;
  // Sizes measured at the first layout.
  bool m_firstLayout = true;
  int m_buttonWidth = 0, m_buttonHeight = 0, m_boxWidth = 0, m_boxHeight = 0, m_captionHeight = 0;
  int m_smartFilterWidth = 0, m_uniqueWidth = 0;
};

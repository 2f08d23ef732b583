// CNOLVANCommentDialog: the comment of a source-control operation, the check-in options it
// offers and, when the configuration names an issue database, the issues filed with the
// change. It works on the caller's dialog record.
#pragma once
#include "afxcmn.h"
#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/state/CommentRequest.h"

// The window size without the issue list, and the minimum tracking sizes (pixels). Without
// the issue list the window may be as narrow as it is made: a wider minimum would undo the
// shrinking.
constexpr int COMMENT_DIALOG_SMALL_WIDTH = 369;
constexpr int COMMENT_DIALOG_SMALL_HEIGHT = 207;
constexpr int COMMENT_DIALOG_MIN_WIDTH = 590;
constexpr int COMMENT_DIALOG_MIN_HEIGHT = 317;
constexpr int COMMENT_DIALOG_MIN_HEIGHT_SMALL = 180;

class CNOLVANCommentDialog : public CDialog {
 public:
  CNOLVANCommentDialog(CommentDialogRecord& record, const CKRVString& caption, CWnd* parent = nullptr);

  // The check boxes as OK left them (unchecked at every opening).
  bool KeepCheckedOut() const { return m_keepCheckedOut; }
  bool UseCheckOutComment() const { return m_useCheckOutComment; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnSelectIssues();
  afx_msg void OnRemoveIssue();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowIssueControls();
  void HideIssueControls();
  // The record's issues as rows; "Remove Issue" enabled while there are rows.
  void FillIssueList();
  // Why OK is refused (the message shown, the control focused); 0 when it is not.
  KRVSTATUS Refusal(UINT* focus) const;
  void Layout(int cx, int cy);
  void Measure();

  CommentDialogRecord& m_record;
  CKRVString m_caption;
  bool m_keepCheckedOut = false, m_useCheckOutComment = false;
  bool m_issueListHidden = false;
  CListCtrl m_list;
  bool m_measured = false;
  int m_buttonWidth = 0, m_buttonHeight = 0, m_boxWidth = 0, m_boxHeight = 0;
};

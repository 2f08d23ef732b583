// CNOLVANIssueDialog: "Issues", every issue of the issue database the configuration names,
// from which the user chooses the issues of a change.
#pragma once
#include <memory>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/dialogs/ListDialogLayout.h"
#include "engine/state/CommentRequest.h"

class CNOLVANIssueDialog : public CDialog {
 public:
  // Holds the configuration while it runs; none (or no issue database) shows no issues.
  explicit CNOLVANIssueDialog(std::shared_ptr<const CNOLVAConfigInfo> configuration, CWnd* parent = nullptr);

  // After "Select" (IDOK): the selected rows' issues, top to bottom.
  const std::vector<NolvaIssue>& Chosen() const { return m_chosen; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()

 private:
  // The issues and the caption: "Issue list: " and the database's display text once read.
  void LoadIssues();

  std::shared_ptr<const CNOLVAConfigInfo> m_configuration;
  CKRVString m_caption;
  std::vector<NolvaIssue> m_all, m_chosen;
  CListCtrl m_list;
  CListDialogLayout m_layout;
};

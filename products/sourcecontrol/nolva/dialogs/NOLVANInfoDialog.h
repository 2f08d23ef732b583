// CNOLVANInfoDialog: "Info", one log entry of the History or Recover list in read-only
// fields (element, date, user, comment), with "Copy Info" putting them on the clipboard.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CNOLVANInfoDialog : public CDialog {
 public:
  // The comment is read from the open log document (the caller's) when built.
  CNOLVANInfoDialog(NOTEHANDLE entry, const CKRVString& element, const CKRVString& date, const CKRVString& user,
                    CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCopyInfo();
  DECLARE_MESSAGE_MAP()

 private:
  CKRVString m_element, m_date, m_user, m_comment;
};

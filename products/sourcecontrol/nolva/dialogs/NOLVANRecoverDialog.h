// CNOLVANRecoverDialog: "Recover", the deleted elements of a database as its log lists
// them, newest first, each with its kind's picture; the user picks the one to bring back.
#pragma once
#include "afxcmn.h"
#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/dialogs/ListDialogLayout.h"
#include "nolva/dialogs/LogEntryList.h"

class CNOLVANRecoverDialog : public CDialog {
 public:
  // The log context stays the caller's; the caption names the database.
  CNOLVANRecoverDialog(const LogDbContext& log, const CKRVString& caption, CWnd* parent = nullptr);

  // After "Rollback" (IDOK): the chosen deletion's log note id; 0 when the log has none
  // (the dialog then ended by itself with IDOK).
  NOTEID ChosenEntry() const { return m_chosen; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnEndEmptyList(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The deletion entries, newest first; false when there is none.
  bool Fill();
  void AddRow(NOTEID id);
  CKRVString Cell(int row, int column) const;

  const LogDbContext& m_log;
  CKRVString m_caption;
  NOTEID m_chosen = 0;
  CListCtrl m_list;
  CImageList m_images;
  CListDialogLayout m_layout;
  CCopyKeyWatch m_keys;
};

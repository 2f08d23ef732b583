// The base of the History and Recover dialogs: a resizable list of log entries with the
// shared layout, Ctrl then C copying rows, a double click opening the Info dialog, and
// "Rollback" keeping the focused row's log note id. A list left empty ends the dialog
// once its modal loop runs.
#pragma once
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/dialogs/ListDialogLayout.h"
#include "nolva/dialogs/LogEntryList.h"

class CNOLVALogListDialog : public CDialog {
 public:
  // After "Rollback" (IDOK): the chosen entry's log note id; 0 when the list was empty
  // (the dialog then ended by itself with IDOK).
  NOTEID ChosenEntry() const { return m_chosen; }

 protected:
  // The columns of the Info dialog's date and user.
  struct InfoColumns {
    int when, who;
  };
  CNOLVALogListDialog(UINT templateId, const LogDbContext& log, const CKRVString& caption, UINT captionId,
                      InfoColumns info, CWnd* parent);

  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // The element text of the Info dialog of a row.
  virtual CKRVString InfoElement(int row) const = 0;

  // The caption shown, the kinds' pictures from the bitmap, and the first layout.
  void SetUp(UINT bitmapId);
  // Places the controls for the client size.
  void LayOut();
  // Once the rows are there: the `fitted` columns as wide as their texts and titles within
  // two thirds of the list's width, the `sharing` ones taking equal parts of the rest.
  void FitColumns(int listWidth, const std::vector<int>& fitted, const std::vector<int>& sharing);
  // Shows the message and ends the dialog with IDOK once its loop runs.
  void EndEmpty(KRVSTATUS message);
  CKRVString Cell(int row, int column) const;

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnEndEmptyList(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  const LogDbContext& m_log;
  CKRVString m_caption;
  NOTEID m_chosen = 0;
  CListCtrl m_list;
  CImageList m_images;
  CListDialogLayout m_layout;

 private:
  UINT m_captionId;
  InfoColumns m_info;
  CCopyKeyWatch m_keys;
};

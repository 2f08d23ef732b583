// CNOLVANHistoryDialog: "History", the log entries of one design element (check-ins,
// deletions, grabs and, on request, the version labels that include it), newest first.
// From it the user compares logged versions, opens an entry's Info dialog, copies rows,
// and picks the entry to roll the element back to.
#pragma once
#include "afxcmn.h"
#include "afxwin.h"
#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/dialogs/ListDialogLayout.h"
#include "nolva/dialogs/LogEntryList.h"

class CNOLVANHistoryDialog : public CDialog {
 public:
  // The element's open note and log context stay the caller's.
  CNOLVANHistoryDialog(NOTEHANDLE element, const LogDbContext& log, const CKRVString& caption,
                       CWnd* parent = nullptr);

  // After "Rollback" (IDOK): the chosen entry's log note id; 0 when the element has no
  // entries (the dialog then ended by itself with IDOK).
  NOTEID ChosenEntry() const { return m_chosen; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnShowLabels();
  afx_msg void OnVarix();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnEndEmptyList(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The rows of CollectHistoryIds, newest first; false when there is none.
  bool Fill();
  void AddRow(NOTEID id);
  void UpdateButtons();
  // The row's log document made back into the element it copies; a failure is reported.
  bool OpenCopy(int row, CINAPNoteHandle& copy) const;
  // "When - What" of a row, the caption of its side in a comparison.
  CKRVString SideCaption(int row) const;
  CKRVString Cell(int row, int column) const;

  NOTEHANDLE m_element;
  const LogDbContext& m_log;
  CKRVString m_caption;
  NOTEID m_chosen = 0;
  int m_showLabels = 0;
  CListCtrl m_list;
  CImageList m_images;
  CListDialogLayout m_layout;
  CCopyKeyWatch m_keys;
};

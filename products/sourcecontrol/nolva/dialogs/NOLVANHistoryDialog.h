// CNOLVANHistoryDialog: "History", the log entries of one design element (check-ins,
// deletions, grabs and, on request, the version labels that include it), newest first.
// From it the user compares logged versions, opens an entry's Info dialog, copies rows,
// and picks the entry to roll the element back to.
#pragma once
#include "core/handles/INAPHandle.h"
#include "nolva/dialogs/NOLVALogListDialog.h"

class CNOLVANHistoryDialog : public CNOLVALogListDialog {
 public:
  // The element's open note and log context stay the caller's.
  CNOLVANHistoryDialog(NOTEHANDLE element, const LogDbContext& log, const CKRVString& caption,
                       CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  CKRVString InfoElement(int) const override { return m_caption; }
  afx_msg void OnShowLabels();
  afx_msg void OnVarix();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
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

  NOTEHANDLE m_element;
  int m_showLabels = 0;
};

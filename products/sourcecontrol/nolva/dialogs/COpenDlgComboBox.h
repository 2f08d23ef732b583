// COpenDlgComboBox: the drop-down list that edits a row's configuration in place in the
// client-information list: the prompt, the disabled setting, the row's own text and the
// choice of a configuration database. Losing the focus ends the edit: the list's parent
// gets an end-of-label-edit notification and the combo box destroys itself.
#pragma once
#include "afxwin.h"
#include "core/string/KRVString.h"

class COpenDlgComboBox : public CComboBox {
 public:
  COpenDlgComboBox(int row, int column) : m_row(row), m_column(column) {}

  // Fills the choices over the row's current text.
  void Fill(const CKRVString& current);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PostNcDestroy() override { delete this; }
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSelChange();
  afx_msg void OnCloseUp();
  DECLARE_MESSAGE_MAP()

 private:
  // Gives the focus back to the list, which ends the edit.
  void EndEdit();
  // Tells the list's parent the edit's end (with the text unless cancelled) and destroys
  // the combo box.
  void Finish();

  int m_row, m_column;
  bool m_cancelled = false;
  bool m_busy = false;  // a database choice is running
};

// CVerifyCopyDlg: the name-clash question of a copy or paste: the target already has an
// element of that name. Add, Replace or Skip answer the copy engine's clash choice bits,
// the "for all" ones when "Apply to all elements" is checked; that box and Skip are
// offered only when several elements are placed.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CVerifyCopyDlg : public CDialog {
 public:
  // `element`: the clashing element's kind label, ": " and title.
  CVerifyCopyDlg(const CKRVString& element, bool severalElements, CWnd* parent = nullptr);

  // After Add, Replace or Skip: the choice bits (CLASH_*).
  uint32_t m_choice = 0;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnAdd();
  afx_msg void OnReplace();
  afx_msg void OnSkip();
  DECLARE_MESSAGE_MAP()

 private:
  void Choose(uint32_t one, uint32_t all);
  void HideApplyToAll();

  CKRVString m_element;
  bool m_several;
};

// The copy engine's clash question answered through the dialog: the choice bits, 0 for
// Cancel.
uint32_t AskClashWithDialog(const CKRVString& element, bool offerAll);

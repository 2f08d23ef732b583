// CScintillaCtrl: the source-text control of the comparison panes and the search preview,
// a "scintilla" window that its wrapper drives through the control's direct function.
#pragma once
#include "Scintilla.h"
#include "afxwin.h"

class CScintillaCtrl : public CWnd {
  DECLARE_DYNAMIC(CScintillaCtrl)

 public:
  CScintillaCtrl() = default;
  ~CScintillaCtrl() override;

  // Creates the control in place of the dialog's placeholder control `id`: same rectangle,
  // id and tab position, UTF-8 text; the placeholder is destroyed. False (placeholder kept)
  // when the control cannot be created.
  BOOL CreateOverControl(UINT id, CWnd* dialog);

  // Sends a message through the direct function (usable once CreateOverControl succeeded).
  sptr_t SendScintilla(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const;

 private:
  SciFnDirect m_directFunction = nullptr;
  sptr_t m_directPointer = 0;
};

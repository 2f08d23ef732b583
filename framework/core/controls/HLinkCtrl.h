// A static text that acts as a link: underlined, blue, with the hand cursor, and opening
// its target through the shell when clicked. Dialogs subclass their static control with it.
#pragma once
#include <string>

#include "afxwin.h"

class CHLinkCtrl : public CStatic {
  DECLARE_DYNAMIC(CHLinkCtrl)

 public:
  CHLinkCtrl();
  ~CHLinkCtrl() override;

  // Takes over the dialog's static control `id`: cursor, underlined font, and the
  // control's text as the link target.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // What a click opens: a web address, a "mailto:" address or a file.
  void SetTarget(std::u16string target) { m_target = std::move(target); }
  const std::u16string& GetTarget() const { return m_target; }
  HCURSOR GetLinkCursor() const { return m_linkCursor; }

 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadLinkCursor();
  void UnderlineFont();

  HCURSOR m_linkCursor = nullptr;
  bool m_ownsCursor = false;  // a copy of the help program's cursor, not a shared one
  CFont m_underlinedFont;
  std::u16string m_target;
};

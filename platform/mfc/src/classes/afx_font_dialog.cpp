// CFontDialog over ChooseFont: the chosen font lands in m_lf, its colour in m_cf.
#include "afxdlgs.h"

// Runs the system font dialog on two structures held in the object, and answers the getters from
// whatever it left in them.
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(const LOGFONTW* initial, DWORD flags, CDC*, CWnd* parent)
    : CCommonDialog(parent), m_cf{}, m_lf{} {
  m_cf.lStructSize = sizeof(m_cf);
  // The dialog reads and writes the font through this pointer, so m_lf must stay where it is.
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags;
  if (initial) {
    m_lf = *initial;
    // Without this flag the dialog would ignore the font just copied in.
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = OwnerHwnd();
  return ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTW font) const {
  if (font) *font = m_lf;
}

CString CFontDialog::GetFaceName() const { return CString(m_lf.lfFaceName); }

// Measured in tenths of a point: 120 means 12 points.
int CFontDialog::GetSize() const { return m_cf.iPointSize; }

COLORREF CFontDialog::GetColor() const { return m_cf.rgbColors; }

int CFontDialog::GetWeight() const { return (int)m_lf.lfWeight; }

// Heavier weights than FW_BOLD count as bold too.
BOOL CFontDialog::IsBold() const { return m_lf.lfWeight >= FW_BOLD; }

BOOL CFontDialog::IsItalic() const { return m_lf.lfItalic != 0; }

BOOL CFontDialog::IsUnderline() const { return m_lf.lfUnderline != 0; }

BOOL CFontDialog::IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }

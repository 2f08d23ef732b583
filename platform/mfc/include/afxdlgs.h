// The common dialog classes: choosing a file to open or save as, and choosing a font.
// They fill the records of commdlg.h and run them through the box service.
#pragma once
#include <vector>

#include "afxwin.h"
#include "commdlg.h"

// Base of the common dialogs: modal, owned by the given parent or the main window.
class CCommonDialog : public CDialog {
  DECLARE_DYNAMIC(CCommonDialog)

 public:
  explicit CCommonDialog(CWnd* parent);

 protected:
  HWND OwnerHwnd() const;
};

class CFileDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // The filter is "|"-separated pairs of description and patterns ("Databases
  // (*.nsf)|*.nsf|All Files (*.*)|*.*||").
  explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parent = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK with the chosen path, IDCANCEL when cancelled or failed.
  INT_PTR DoModal() override;
  // The chosen path, its file name, that name without its extension, and the extension.
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileTitle() const;
  CString GetFileExt() const;

  // The request; callers may set the title and initial folder before DoModal.
  OPENFILENAMEW m_ofn;

 private:
  BOOL m_bOpenFileDialog;
  std::u16string m_defaultExtension;
  std::u16string m_filter;  // the pairs NUL-separated
  std::vector<char16_t> m_fileName;
  std::vector<char16_t> m_fileTitle;
};

class CFontDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFontDialog)

 public:
  // Starts from the given font when there is one; printer fonts are not offered.
  explicit CFontDialog(const LOGFONTW* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* printer = nullptr, CWnd* parent = nullptr);
  CFontDialog(const CFontDialog&) = delete;
  CFontDialog& operator=(const CFontDialog&) = delete;

  // IDOK with the chosen font in m_lf and colour in m_cf, IDCANCEL leaving both.
  INT_PTR DoModal() override;
  void GetCurrentFont(LPLOGFONTW font) const;
  CString GetFaceName() const;
  int GetSize() const;  // tenths of a point
  COLORREF GetColor() const;
  int GetWeight() const;
  BOOL IsBold() const;
  BOOL IsItalic() const;
  BOOL IsUnderline() const;
  BOOL IsStrikeOut() const;

  CHOOSEFONTW m_cf;
  LOGFONTW m_lf;
};

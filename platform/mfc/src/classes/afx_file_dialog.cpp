// CFileDialog over GetOpenFileName / GetSaveFileName, and the common dialogs' base.
#include <algorithm>

#include "afxdlgs.h"

// Runs the system's open and save dialogs through one OPENFILENAME structure. The constructor
// points that structure at buffers held in the object, DoModal lets the system fill them, and the
// getters cut the name and extension out of the path by the offsets it reports. They are therefore
// meant to be read after DoModal returns IDOK.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

// Room for a path: paths on this system run to 4096 bytes.
constexpr size_t kPathUnits = 4096;
// Room for a file name without its folder.
constexpr size_t kNameUnits = 256;

}  // namespace

CCommonDialog::CCommonDialog(CWnd* parent) { m_pParentWnd = parent; }

HWND CCommonDialog::OwnerHwnd() const {
  // An explicit parent comes first, then the main window, then whichever window is active.
  if (m_pParentWnd) return m_pParentWnd->GetSafeHwnd();
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : GetActiveWindow();
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : CCommonDialog(parent),
      m_ofn{},
      m_bOpenFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension ? defaultExtension : u""),
      m_filter(filter ? filter : u""),
      m_fileName(kPathUnits, u'\0'),
      m_fileTitle(kNameUnits, u'\0') {
  // "|" separates the pairs; the list ends with an empty description.
  std::replace(m_filter.begin(), m_filter.end(), u'|', u'\0');
  // Together with the null that c_str() supplies, this gives the double null that ends the list,
  // even for a filter such as "Text|*.txt" with no closing bars.
  m_filter.push_back(u'\0');
  // Stops at 4095 units so that the zero-filled buffer keeps a terminating null.
  if (fileName) std::copy_n(fileName, std::min(std::char_traits<char16_t>::length(fileName), kPathUnits - 1), m_fileName.begin());
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrFile = m_fileName.data();
  m_ofn.nMaxFile = (DWORD)m_fileName.size();
  m_ofn.lpstrFileTitle = m_fileTitle.data();
  m_ofn.nMaxFileTitle = (DWORD)m_fileTitle.size();
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = defaultExtension ? m_defaultExtension.c_str() : nullptr;
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = OwnerHwnd();
  BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  // Cancelling and failing both come back as IDCANCEL.
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  // For "/tmp/a.txt" the name starts at 5 and the extension at 7, so 7 - 5 - 1 leaves one
  // character, "a"; the 1 is the dot. An extension offset of 0 means there is none, and the whole
  // name is kept.
  int extension = m_ofn.nFileExtension ? m_ofn.nFileExtension - m_ofn.nFileOffset - 1 : name.GetLength();
  return name.Left(extension);
}

CString CFileDialog::GetFileExt() const { return m_ofn.nFileExtension ? CString(m_ofn.lpstrFile + m_ofn.nFileExtension) : CString(); }

// The link label. Its hand cursor is the one the system's help program carries; without
// that program the arrow is used.
#include "core/controls/HLinkCtrl.h"

#include "shellapi.h"
#include "sysinfoapi.h"

namespace {

constexpr UINT MAX_WINDOWS_FOLDER = 260;
constexpr UINT HELP_PROGRAM_HAND_CURSOR = 106;
constexpr COLORREF LINK_COLOR = RGB(0, 0, 255);

}  // namespace

IMPLEMENT_DYNAMIC(CHLinkCtrl, CStatic)

BEGIN_MESSAGE_MAP(CHLinkCtrl, CStatic)
  ON_WM_NCHITTEST()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CHLinkCtrl::CHLinkCtrl() = default;

CHLinkCtrl::~CHLinkCtrl() {
  // Only the copy made by LoadLinkCursor is destroyed; the arrow is a shared system cursor and
  // must be left alone.
  if (m_ownsCursor) DestroyCursor(m_linkCursor);
}

// Subclassing comes first because the font and text are read through the attached window. The
// control's text is only the initial target; SetTarget replaces it afterwards.
BOOL CHLinkCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CStatic::SubclassDlgItem(id, parent)) return FALSE;
  if (!m_linkCursor) LoadLinkCursor();
  UnderlineFont();
  CString text;
  GetWindowText(text);
  m_target.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
  return TRUE;
}

void CHLinkCtrl::LoadLinkCursor() {
  WCHAR folder[MAX_WINDOWS_FOLDER + 1] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_WINDOWS_FOLDER);
  // 0 means failure, and a result above the limit is the size that would have been needed, with no
  // usable path in the buffer.
  if (length > 0 && length <= MAX_WINDOWS_FOLDER) {
    const std::u16string program = std::u16string(folder, length) + u"\\winhlp32.exe";
    if (HMODULE help = LoadLibraryW(program.c_str())) {
      if (HCURSOR hand = LoadCursorW(help, MAKEINTRESOURCEW(HELP_PROGRAM_HAND_CURSOR))) {
        m_linkCursor = CopyCursor(hand);  // the program's own goes with it
        m_ownsCursor = m_linkCursor != nullptr;
      }
      FreeLibrary(help);
    }
  }
  // Catches every failure above: no folder, no program, no cursor in it, or a copy that failed.
  if (!m_linkCursor) m_linkCursor = LoadCursorW(nullptr, IDC_ARROW);
}

void CHLinkCtrl::UnderlineFont() {
  LOGFONTW description{};
  CFont* current = GetFont();
  // Without a font of its own to describe, the control keeps its present look.
  if (!current || !current->GetLogFont(&description)) return;
  description.lfUnderline = TRUE;
  // Frees the font of an earlier call, since CreateFontIndirect needs an object with no font
  // attached.
  m_underlinedFont.DeleteObject();
  if (m_underlinedFont.CreateFontIndirect(&description)) SetFont(&m_underlinedFont, TRUE);
}

// A plain static control reports itself as transparent to the mouse; answering HTCLIENT brings
// moves and clicks here.
LRESULT CHLinkCtrl::OnNcHitTest(CPoint) { return HTCLIENT; }

// Set again at each move, because the default cursor handling puts the class cursor back.
void CHLinkCtrl::OnMouseMove(UINT, CPoint) { SetCursor(m_linkCursor); }

void CHLinkCtrl::OnLButtonUp(UINT, CPoint) {
  ShellExecuteW(nullptr, nullptr, m_target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Handles the colour message reflected by the parent. The hollow brush paints no background, so
// the dialog's own shows behind the text.
HBRUSH CHLinkCtrl::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(LINK_COLOR);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// CWnd's tooltips: the tool under the pointer, its text from the tool or its window's
// TTN_NEEDTEXTW answer, shown in the process's tooltip window.
#include <cstdlib>

#include "afxwin.h"
#include "winnls.h"
#include "window_level.h"

BOOL CWnd::EnableToolTips(BOOL enable) {
  BOOL before = m_bToolTips;
  m_bToolTips = enable;
  if (!enable && m_nLastToolHit != -1) {
    HideToolTip();
    m_nLastToolHit = -1;
  }
  return before;
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOW*) const { return -1; }

namespace {

// An ANSI window's answer, its text converted from the ANSI code page.
std::u16string AnsiToolText(HWND tip, const TOOLINFOW& tool) {
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = tool.uId;
  info.hdr.code = TTN_NEEDTEXTA;
  info.lParam = tool.lParam;
  ::SendMessage(tool.hwnd, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
  info.szText[79] = 0;
  LPCSTR text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA ? info.lpszText : info.szText;
  int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (size <= 1) return u"";
  std::u16string wide((size_t)size, u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
  wide.pop_back();  // the NUL
  return wide;
}

// The tool's text: its own (freed here, as the tool allocated it) or its window's answer,
// in the form the window asks for.
std::u16string ToolText(TOOLINFOW& tool) {
  if (tool.lpszText != LPSTR_TEXTCALLBACKW) {
    std::u16string text = tool.lpszText ? tool.lpszText : u"";
    std::free(tool.lpszText);
    return text;
  }
  if (OwnerWantsAnsi(ProcessToolTip(), tool.hwnd)) return AnsiToolText(ProcessToolTip(), tool);
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = ProcessToolTip();
  info.hdr.idFrom = tool.uId;
  info.hdr.code = TTN_NEEDTEXTW;
  info.lParam = tool.lParam;
  ::SendMessage(tool.hwnd, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) return info.lpszText;
  info.szText[79] = 0;
  return info.szText;
}

}  // namespace

void CWnd::FilterToolTipMessage(CPoint point) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  INT_PTR hit = OnToolHitTest(point, &tool);
  if (hit == -1) {
    if (m_nLastToolHit != -1) HideToolTip();
    m_nLastToolHit = -1;
    return;
  }
  if (hit == m_nLastToolHit) {
    if (tool.lpszText != LPSTR_TEXTCALLBACKW) std::free(tool.lpszText);
    return;
  }
  m_nLastToolHit = hit;
  if (!tool.hwnd) tool.hwnd = m_hWnd;
  std::u16string text = ToolText(tool);
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  if (text.empty()) HideToolTip(); else ShowToolTip(text, screen);
}

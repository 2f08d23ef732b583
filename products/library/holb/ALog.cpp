// The log page: appending and clearing lines, and its Ctrl keys.
#include "holb/ALog.h"

#include <string>

#include "core/string/WideText.h"

namespace {

// Whether Ctrl went down last among the log's keys (one for every log window).
bool g_logCtrlDown = false;

}  // namespace

BEGIN_MESSAGE_MAP(ALog, CEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL ALog::CreateLog(CWnd* parent, UINT id) { return Create(HOLB_LOG_STYLE, CRect(), parent, id); }

void ALog::AppendLine(const char* text) {
  const int end = LineIndex(GetLineCount() - 1);
  SetSel(end, end);
  SendMessage(EM_SCROLLCARET);
  std::u16string line = TextToWideString(text ? text : "");
  line += u"\r\n";
  ReplaceSel(line.c_str());
}

void ALog::ClearLog() {
  SetReadOnly(FALSE);
  SetSel(0, -1);
  ReplaceSel(u"");
  SetReadOnly(TRUE);
}

void ALog::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool ctrl = g_logCtrlDown;
  g_logCtrlDown = key == VK_CONTROL;
  if (ctrl && key == 'C') {
    SendMessage(WM_COPY);
  } else if (ctrl && key == 'A') {
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
  } else if (key != VK_CONTROL) {
    CEdit::OnKeyDown(key, repeat, flags);
  }
}

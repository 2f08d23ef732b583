/*
 * Drives a progress window in the host through messages that carry the window's handle. Open
 * stores the handle the host returns, and the other calls send nothing while it is 0, so callers
 * need not test whether a window was wanted.
 */
#include "engine/operations/HostProgress.h"

#include "core/messages/MessageText.h"
#include "core/string/KRVString.h"

namespace {
constexpr HUIVALUE PROGRESS_STYLE = 1;
}

HostProgress::~HostProgress() { Close(); }

// Expects no open window, since the stored handle is overwritten.
void HostProgress::Open(KRVSTATUS titleId) {
  CKRVString title;
  LoadMessageString(titleId, &title);
  m_window = SendHostUI(HUI_PROGRESS_OPEN, PROGRESS_STYLE, reinterpret_cast<HUIVALUE>(title.GetText()));
}

void HostProgress::Range(uint32_t maximum) { Send(HUI_PROGRESS_RANGE, maximum); }
void HostProgress::FirstLine(KRVSTATUS id) { SendMessage(HUI_PROGRESS_TEXT1, id); }
void HostProgress::SecondLine(KRVSTATUS id) { SendMessage(HUI_PROGRESS_TEXT2, id); }
void HostProgress::SecondLineText(const char* text) { Send(HUI_PROGRESS_TEXT2, reinterpret_cast<HUIVALUE>(text)); }
void HostProgress::Step() { Send(HUI_PROGRESS_STEP, 0); }

void HostProgress::Close() {
  if (m_window) SendHostUI(HUI_PROGRESS_CLOSE, m_window, 0);
  // Clearing the handle makes a second Close, such as the destructor's, do nothing.
  m_window = 0;
}

void HostProgress::Send(uint16_t kind, HUIVALUE b) const {
  if (m_window) SendHostUI(kind, m_window, b);
}

void HostProgress::SendMessage(uint16_t kind, KRVSTATUS id) const {
  // Returns before the message text is loaded for nothing.
  if (!m_window) return;
  CKRVString text;
  LoadMessageString(id, &text);
  SendHostUI(kind, m_window, reinterpret_cast<HUIVALUE>(text.GetText()));
}

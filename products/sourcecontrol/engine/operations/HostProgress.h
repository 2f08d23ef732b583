// The host's progress window for a long operation (kinds 256-263): opened only when the
// caller asks for one, every call a no-op otherwise, closed when the object goes.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

class HostProgress {
 public:
  HostProgress() = default;
  ~HostProgress();
  HostProgress(const HostProgress&) = delete;
  HostProgress& operator=(const HostProgress&) = delete;

  // Opens the window titled by message `titleId` (style 1).
  void Open(KRVSTATUS titleId);
  void Range(uint32_t maximum);
  // The first or second line: a message, or a text.
  void FirstLine(KRVSTATUS id);
  void SecondLine(KRVSTATUS id);
  void SecondLineText(const char* text);
  void Step();
  void Close();

 private:
  void Send(uint16_t kind, HUIVALUE b) const;
  void SendMessage(uint16_t kind, KRVSTATUS id) const;

  HUIVALUE m_window = 0;
};

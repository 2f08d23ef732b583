// What the dialog tests share: message boxes asked through the host callback shown as
// the framework's own boxes (so the scripted driver answers them), and the folder the
// screenshots go to.
#pragma once
#include "core/hostui/HostUICallback.h"
#include "core/hostui/MessageBoxes.h"
#include "screenshots.h"

inline HUIVALUE BoxesThroughDriver(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  return kind == HUI_MESSAGE_BOX ? ShowMessageBox(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b)) : 0;
}


// What the dialog tests share: message boxes asked through the host callback shown as
// the framework's own boxes in the client (so the scripted driver answers them), and the
// folder the screenshots go to.
#pragma once
#include "core/hostui/HostUICallback.h"
#include "core/hostui/MessageBoxes.h"
#include "rivov/runtime.h"
#include "rivov/test_controls.h"
#include "screenshots.h"

// The box is asked as in the client, whose user answers it.
inline HUIVALUE BoxesThroughDriver(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind != HUI_MESSAGE_BOX) return 0;
  const int inClient = WorkspaceLibraryLoaded();
  RivovTestSetWorkspaceLoaded(1);
  const HUIVALUE answer = ShowMessageBox(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
  RivovTestSetWorkspaceLoaded(inClient);
  return answer;
}


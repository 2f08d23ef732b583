// The host of the dialog tests, the client's (its user answers): comment requests run the
// engine's dialog procedure (its pause off), boxes are the framework's own so the scripted
// driver answers them, and lines are kept. Beside it, what the tests read back of a window.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "afxdriver.h"
#include "core/hostui/HostUICallback.h"
#include "core/hostui/MessageBoxes.h"
#include "engine/dialogs/CommentDialogProcedure.h"
#include "rivov/test_controls.h"

class DialogHost {
 public:
  DialogHost() {
    RivovTestSetWorkspaceLoaded(1);
    SetCommentDialogPause(0);
    InstallHostUICallbackWithData(&DialogHost::Answer, this);
  }
  ~DialogHost() {
    ClearHostUICallback();
    SetCommentDialogPause(COMMENT_DIALOG_PAUSE_MS);
    RivovTestSetWorkspaceLoaded(0);
  }
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  std::vector<std::pair<int, std::string>> lines;

 private:
  static HUIVALUE Answer(uint16_t kind, HUIVALUE a, HUIVALUE b, void* data) {
    switch (kind) {
      case HUI_LOG:
        static_cast<DialogHost*>(data)->lines.emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b));
        return 0;
      case HUI_MESSAGE_BOX: return ShowMessageBox(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
      case HUI_RUN_FUNCTION: return DefaultHostUICallback(kind, a, b);
      default: return 0;
    }
  }
};

// Reading back: a window's text (a dialog's caption), its frame and client rectangles, and
// a control's place as {x, y, width, height} in the dialog's client area.
inline std::u16string WindowText(HWND window) {
  char16_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}
inline RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}
inline RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}
inline void ExpectRect(const CDialogHandle& d, UINT id, int x, int y, int width, int height) {
  const RECT rect = d.Rect(id);
  EXPECT_EQ((std::vector<long>{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}),
            (std::vector<long>{x, y, width, height}))
      << "control " << id;
}

// The process's GUI application for fonts and text, made on first use when missing.
#include <QApplication>
#include <cstdlib>
#include <mutex>

#include "gdisurface.h"
#include "win/runtime_folder.h"

void GdiEnsureApplication() {
  if (QCoreApplication::instance()) return;
  static std::once_flag once;
  std::call_once(once, [] {
    if (QCoreApplication::instance()) return;
    // Without a display (a server task measuring text), draw off screen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a session's runtime folder Qt would warn and pick a shared one of its own.
    win::ProvideRuntimeFolder();
    static int argc = 1;
    static char name[] = "suite";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
  });
}

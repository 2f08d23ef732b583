// Dialog windows: creation from a template (dialog units to pixels with the dialog's
// font), the default dialog procedure's state, and the modal loop with its hook.
#pragma once
#include <QFont>
#include <functional>
#include <memory>

#include "afxrestables.h"
#include "wingdi.h"
#include "window_record.h"

class QEventLoop;

// One run of a modal loop; outlives the dialog so its result survives destruction.
struct ModalRun {
  bool ended = false;
  INT_PTR result = -1;
  QEventLoop* loop = nullptr;
};

struct DialogState : ControlState {
  ~DialogState() override;
  QFont font;
  HFONT fontHandle = nullptr;  // the dialog font as the controls receive it (WM_SETFONT)
  int baseX = 6;
  int baseY = 13;
  UINT defId = 0;
  UINT templateId = 0;
  std::shared_ptr<ModalRun> run;
};

// The font a template asks for (a LOGFONT of its face and size) and a font's dialog base
// units; the drawing layer maps a LOGFONT onto the widget font (gdiqt.h).
LOGFONTW DialogLogFont(LPCWSTR faceName, WORD pointSize);
void DialogBaseUnits(const QFont& font, int& baseX, int& baseY);

DialogState* DialogStateOf(HWND hwnd);

// Called once each modal loop runs (the scripted driver acts from here).
using ModalLoopHook = std::function<void(HWND dialog, UINT templateId)>;
void SetModalLoopHook(ModalLoopHook hook);

// A program without a driver of its own (a product library started by krvrun) gets one
// from the library this variable names: at the first modal loop, box or common dialog of
// the process it is loaded and its DRIVER_SCRIPT_ENTRY called, which installs a
// CScriptedDriver.
constexpr char DRIVER_SCRIPT_VARIABLE[] = "MFC_DRIVER_SCRIPT";
constexpr char DRIVER_SCRIPT_ENTRY[] = "MfcDriverScriptStart";
void StartDriverScript();

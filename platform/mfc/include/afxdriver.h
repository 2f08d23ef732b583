// Scripted driver for tests: answers modal dialogs by template id and message boxes from a
// script, acting through the same routines a user's typing and clicking reach, and
// reading back what the controls show. An unexpected dialog or box fails at once.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "afxbox.h"
#include "winuser.h"

// A dialog that is open, seen the way a user sees it.
class CDialogHandle {
 public:
  explicit CDialogHandle(HWND dialog);
  HWND Hwnd() const { return m_hWnd; }
  UINT TemplateId() const;
  HWND Item(UINT id) const;

  // Acting as the user: type into an edit or editable combo, click a button, pick an
  // entry of a combo or list box (ctrl adds to a multiple selection), press a key.
  bool Type(UINT id, const std::u16string& text);
  bool Click(UINT id);
  // Clicks a check box or radio button until it shows the wanted state.
  bool Check(UINT id, int state);
  bool Select(UINT id, int index, bool ctrl = false);
  bool SelectText(UINT id, const std::u16string& text);
  bool DoubleClick(UINT id, int index);
  bool PressKey(UINT id, UINT virtualKey);
  bool Close();

  // Reading back what is shown.
  std::u16string Text(UINT id) const;
  int CheckState(UINT id) const;
  int Selection(UINT id) const;
  int Count(UINT id) const;
  std::u16string ItemText(UINT id, int index) const;
  bool IsEnabled(UINT id) const;
  bool IsVisible(UINT id) const;
  int ProgressPos(UINT id) const;
  // Control rectangle in the dialog's client coordinates.
  RECT Rect(UINT id) const;
  // Every control's id, class and text, one per line (for failure messages).
  std::string Describe() const;
  bool Screenshot(const std::string& pngPath) const;

  // Lets the dialog's own loop run for a while (timers, posted messages).
  void Wait(int milliseconds) const;
  // Records a failure on the driver that runs this dialog.
  void Fail(const std::string& message) const;

 private:
  HWND m_hWnd;
};

class CScriptedDriver : public IBoxService {
 public:
  using DialogScript = std::function<void(CDialogHandle&)>;

  // Installs itself as the box service and the modal-loop hook; restores both on delete.
  CScriptedDriver();
  ~CScriptedDriver() override;
  CScriptedDriver(const CScriptedDriver&) = delete;
  CScriptedDriver& operator=(const CScriptedDriver&) = delete;

  // Expectations, met in order: the next modal dialog has this template id and runs the
  // script inside its loop; the next box gets this answer (textPart, when given, must be
  // part of its text).
  void ExpectDialog(UINT templateId, DialogScript script);
  void ExpectBox(int answer, const std::u16string& textPart = u"");
  // The next popup menu picks this command (0 closes it without a choice).
  void ExpectMenu(UINT command);

  // Failures so far plus expectations never met; empty when the script ran as written.
  std::string Finish();
  const std::vector<BoxRequest>& Boxes() const { return m_boxes; }
  void SetLeftOpenTimeoutMs(int ms) { m_timeoutMs = ms; }
  void RecordFailure(const std::string& message) { m_failures.push_back(message); }

  int ShowMessageBox(const BoxRequest& request) override;
  // Called by the modal loop once it runs, and by popup menus.
  void OnModalLoop(HWND dialog, UINT templateId);
  UINT OnPopupMenu(HMENU menu);

  // The driver currently installed, if any.
  static CScriptedDriver* Current();

 private:
  enum class StepKind { Dialog, Box, Menu };
  struct Step {
    StepKind kind;
    UINT templateId;
    DialogScript script;
    int answer;
    std::u16string textPart;
  };
  std::deque<Step> m_steps;
  std::vector<std::string> m_failures;
  std::vector<BoxRequest> m_boxes;
  IBoxService* m_previousBoxes;
  CScriptedDriver* m_previousDriver;
  int m_timeoutMs = 5000;
};

// Saves what a window shows as a PNG file.
bool AfxSaveWindowImage(HWND hwnd, const std::string& pngPath);

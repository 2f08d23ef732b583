// The scripted driver: expectations met in order by modal loops, boxes and popup menus;
// dialog scripts act through the user routines and read back what the widgets show.
#include "afxdriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "win/text.h"
#include "dialog_window.h"
#include "user_input.h"

// Stands in for the user while dialogs, boxes and popup menus run. A test queues steps with the
// Expect calls; hooks and the box service installed by the driver's constructor then bring each
// opening window to the queue, where only the front step can match. A dialog step runs its script
// on a handle that looks controls up afresh by id, sends input through the user routines and reads
// state mostly from the Qt widgets. Failures are collected rather than thrown, so a run goes on
// after one, and Finish returns them with the steps left over.
void SetPopupMenuHook(std::function<UINT(HMENU, HWND)> hook);

namespace {

// The driver that the hooks and the dialog handles report to; null while none is alive. A nested
// driver saves the outer one and puts it back when destroyed.
CScriptedDriver* g_current = nullptr;

std::string Utf8(const std::u16string& text) { return win::ToUtf8(text); }

// Picks the answer that commits to least. The mask drops icon and default-button bits, so MB_YESNO
// with a question icon still gives IDNO, as that box has no Cancel; MB_YESNOCANCEL gives IDCANCEL.
int UnexpectedBoxAnswer(UINT type) {
  UINT buttons = type & MB_TYPEMASK;
  if (buttons == MB_OK) return IDOK;
  if (buttons == MB_YESNO) return IDNO;
  return IDCANCEL;
}

// A control of the dialog, or one inside another control (an edit or combo a list view
// holds), as the user sees them all alike.
HWND ControlOf(HWND dialog, UINT id) {
  HWND item = GetDlgItem(dialog, (int)id);
  // Runs only when the dialog has no direct child of that id, and goes one level down: the first
  // child holding the id wins, and deeper controls are not found.
  for (HWND inner = GetWindow(dialog, GW_CHILD); !item && inner; inner = GetWindow(inner, GW_HWNDNEXT)) item = GetDlgItem(inner, (int)id);
  return item;
}

WindowRecord* ControlRecord(HWND dialog, UINT id) { return FindWindowRecord(ControlOf(dialog, id)); }

}  // namespace

// --- Dialog handle -------------------------------------------------------------------

CDialogHandle::CDialogHandle(HWND dialog) : m_hWnd(dialog) {}

UINT CDialogHandle::TemplateId() const {
  DialogState* state = DialogStateOf(m_hWnd);
  return state ? state->templateId : 0;
}

// Records a failure for a missing control and still returns null, so callers must check what they
// get. The reading methods use ControlRecord instead, which records nothing.
HWND CDialogHandle::Item(UINT id) const {
  HWND item = ControlOf(m_hWnd, id);
  if (!item) Fail("dialog " + std::to_string(TemplateId()) + " has no control " + std::to_string(id));
  return item;
}

// Without a living driver the message is dropped.
void CDialogHandle::Fail(const std::string& message) const {
  if (g_current) g_current->RecordFailure(message);
}

bool CDialogHandle::Type(UINT id, const std::u16string& text) { return TypeInto(Item(id), text); }

bool CDialogHandle::TypeInto(HWND control, const std::u16string& text) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record) return false;
  const std::string name = "control " + std::to_string(record->id);
  if (!IsWindowEnabled(record->hwnd)) {
    Fail(name + " is disabled");
    return false;
  }
  // Each character is offered as a key first (pre-translation and subclass procedures
  // see it), then the text changes as the typing would change it.
  HWND keys = ClassIs(*record, u"COMBOBOX") && GetWindow(record->hwnd, GW_CHILD) ? GetWindow(record->hwnd, GW_CHILD) : record->hwnd;
  for (char16_t ch : text) DeliverKey(keys, 0, std::u16string(1, ch), false, false);
  // A key handler may have destroyed the control, so the record is looked up again; the old
  // pointer must not be used past this point.
  record = FindWindowRecord(control);
  if (!record) return false;
  if (ClassIs(*record, u"EDIT")) {
    EditUserInput(record->hwnd, text, false);
  } else if (ClassIs(*record, u"COMBOBOX")) {
    ComboUserEdit(record->hwnd, text, false);
  } else if (!ClassIs(*record, u"scintilla")) {  // the source-text control took the keys
    Fail(name + " takes no typing");
    return false;
  }
  return true;
}

bool CDialogHandle::Click(UINT id) {
  WindowRecord* record = FindWindowRecord(Item(id));
  if (!record) return false;
  // Messages sent straight to a window would reach it even when disabled or hidden, so the script
  // is held here to what a user could press.
  if (!IsWindowEnabled(record->hwnd) || !IsWindowVisible(record->hwnd)) {
    Fail("button " + std::to_string(id) + " is disabled or hidden");
    return false;
  }
  if (ClassIs(*record, u"BUTTON")) {
    SendMessage(record->hwnd, BM_CLICK, 0, 0);
  } else {
    SendMessage(record->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // The button-down handler may destroy the window, so the release is sent only if it still
    // exists.
    if (IsWindow(record->hwnd)) SendMessage(record->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  }
  return true;
}

bool CDialogHandle::Check(UINT id, int state) {
  // A three-state box needs at most three clicks to come round to any state.
  for (int clicks = 0; clicks < 3 && CheckState(id) != state; ++clicks) {
    if (!Click(id)) return false;
  }
  if (CheckState(id) == state) return true;
  Fail("control " + std::to_string(id) + " does not take state " + std::to_string(state));
  return false;
}

bool CDialogHandle::Select(UINT id, int index, bool ctrl) {
  WindowRecord* record = FindWindowRecord(Item(id));
  if (!record) return false;
  // Count gives 0 for a control that is neither a combo box nor a list box, so such a control is
  // turned away here whatever the index.
  if (index < 0 || index >= Count(id)) {
    Fail("control " + std::to_string(id) + " has no entry " + std::to_string(index));
    return false;
  }
  if (ClassIs(*record, u"COMBOBOX")) {
    ComboUserSelect(record->hwnd, index);
  } else if (ClassIs(*record, u"LISTBOX")) {
    // Ctrl counts as held only around this click. Without the reset after it, later input would
    // still see the key down.
    SetHeldModifiers(ctrl, false);
    ListBoxUserClick(record->hwnd, index, ctrl, false);
    SetHeldModifiers(false, false);
  } else {
    Fail("control " + std::to_string(id) + " has no entries");
    return false;
  }
  return true;
}

// Compares whole texts exactly, case included, and takes the first match, so a later duplicate can
// only be reached by index through Select.
bool CDialogHandle::SelectText(UINT id, const std::u16string& text) {
  for (int i = 0; i < Count(id); ++i) {
    if (ItemText(id, i) == text) return Select(id, i);
  }
  Fail("control " + std::to_string(id) + " has no entry \"" + Utf8(text) + "\"");
  return false;
}

bool CDialogHandle::DoubleClick(UINT id, int index) {
  WindowRecord* record = FindWindowRecord(Item(id));
  if (!record || !ClassIs(*record, u"LISTBOX") || index < 0 || index >= Count(id)) {
    Fail("no list entry " + std::to_string(index) + " in control " + std::to_string(id));
    return false;
  }
  ListBoxUserDoubleClick(record->hwnd, index);
  return true;
}

// Sends the key to the control, or to the dialog itself when id is 0.
bool CDialogHandle::PressKey(UINT id, UINT virtualKey) {
  HWND target = id ? Item(id) : m_hWnd;
  if (!target) return false;
  // For digits, capital letters and space the virtual key code equals the character code, so it
  // doubles as the text: 0x41 delivers "A". Other keys, such as VK_RETURN, carry empty text.
  bool printable = (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') || virtualKey == VK_SPACE;
  std::u16string text = printable ? std::u16string(1, (char16_t)virtualKey) : u"";
  DeliverKey(target, virtualKey, text, false, false);
  return true;
}

// Only asks: the dialog's WM_CLOSE handling decides whether it closes, and the result is true
// either way.
bool CDialogHandle::Close() {
  SendMessage(m_hWnd, WM_CLOSE, 0, 0);
  return true;
}

// With id 0 this reads the dialog's title. Otherwise the widget is asked by its type, and the text
// kept in the record serves only for widgets of no listed type.
std::u16string CDialogHandle::Text(UINT id) const {
  WindowRecord* record = id ? ControlRecord(m_hWnd, id) : FindWindowRecord(m_hWnd);
  if (!record || !record->widget) {
    Fail("no control " + std::to_string(id) + " to read");
    return u"";
  }
  QWidget* w = record->widget;
  if (!id) return FromQt(w->windowTitle());
  if (ClassIs(*record, u"scintilla")) {
    // The source-text control answers its document itself.
    std::u16string text((size_t)SendMessage(record->hwnd, WM_GETTEXTLENGTH, 0, 0) + 1, u'\0');
    text.resize((size_t)SendMessage(record->hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
  }
  if (auto* line = qobject_cast<QLineEdit*>(w)) return FromQt(line->text());
  // Qt separates lines with "\n", while a Win32 edit control's text uses "\r\n", which is what
  // scripts compare with.
  if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return FromQt(text->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  if (auto* label = qobject_cast<QLabel*>(w)) return FromQt(label->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQt(combo->currentText());
  if (auto* box = qobject_cast<QGroupBox*>(w)) return FromQt(box->title());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return FromQt(button->text());
  return record->text;
}

int CDialogHandle::CheckState(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  auto* button = record ? qobject_cast<QAbstractButton*>(record->widget) : nullptr;
  if (!button) {
    // The -1 returned with this failure equals no BST_ value, so Check cannot mistake it for a
    // reached state.
    Fail("control " + std::to_string(id) + " is not a check box or radio button");
    return -1;
  }
  // isChecked is a plain bool and cannot tell a partly checked box from a checked one, so check
  // boxes are asked for their full state.
  if (auto* check = qobject_cast<QCheckBox*>(button)) {
    return check->checkState() == Qt::Checked ? BST_CHECKED : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
  }
  return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Gives -1 both for no selection and for a missing control, without recording a failure.
int CDialogHandle::Selection(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  if (!record) return -1;
  if (auto* combo = qobject_cast<QComboBox*>(record->widget)) return combo->currentIndex();
  return (int)SendMessage(record->hwnd, LB_GETCURSEL, 0, 0);
}

int CDialogHandle::Count(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  if (!record) return 0;
  if (auto* combo = qobject_cast<QComboBox*>(record->widget)) return combo->count();
  return ClassIs(*record, u"LISTBOX") ? (int)SendMessage(record->hwnd, LB_GETCOUNT, 0, 0) : 0;
}

std::u16string CDialogHandle::ItemText(UINT id, int index) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  if (!record) return u"";
  if (auto* combo = qobject_cast<QComboBox*>(record->widget)) return FromQt(combo->itemText(index));
  LRESULT length = SendMessage(record->hwnd, LB_GETTEXTLEN, (WPARAM)index, 0);
  // LB_GETTEXTLEN answers LB_ERR, which is negative, for an index out of range.
  if (length < 0) return u"";
  // A list box that keeps no strings writes its item data, a ULONG_PTR, in place of text, so the
  // buffer has a minimum size. On 64-bit a length of 3 gives max(4, 8) = 8 units, trimmed to 3
  // afterwards.
  std::u16string text((size_t)std::max<LRESULT>(length + 1, sizeof(ULONG_PTR)), u'\0');
  SendMessage(record->hwnd, LB_GETTEXT, (WPARAM)index, reinterpret_cast<LPARAM>(text.data()));
  text.resize((size_t)length);
  return text;
}

bool CDialogHandle::IsEnabled(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  return record && record->widget && record->widget->isEnabled();
}

bool CDialogHandle::IsVisible(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  WindowRecord* dialog = FindWindowRecord(m_hWnd);
  // isVisibleTo asks whether the control would show if the dialog did, so it holds before the
  // dialog is on screen, yet is false for a control on a hidden page.
  return record && dialog && record->widget && record->widget->isVisibleTo(dialog->widget);
}

int CDialogHandle::ProgressPos(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  auto* bar = record ? qobject_cast<QProgressBar*>(record->widget) : nullptr;
  return bar ? bar->value() : -1;
}

// In dialog coordinates, also for nested controls, with right and bottom exclusive: a 75 x 23
// control at (10, 20) gives {10, 20, 85, 43}. A missing control gives an empty rectangle.
RECT CDialogHandle::Rect(UINT id) const {
  WindowRecord* record = ControlRecord(m_hWnd, id);
  WindowRecord* dialog = FindWindowRecord(m_hWnd);
  if (!record || !dialog || !record->widget) return RECT{};
  QPoint at = record->widget->mapTo(dialog->widget, QPoint(0, 0));
  QSize size = record->widget->size();
  return RECT{at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
}

// Lists direct children only, with the texts held in their records, which need not match what Text
// reads from the widgets.
std::string CDialogHandle::Describe() const {
  WindowRecord* dialog = FindWindowRecord(m_hWnd);
  if (!dialog) return "(closed)";
  std::string out = "\"" + Utf8(dialog->text) + "\"\n";
  for (HWND child : dialog->children) {
    WindowRecord* c = FindWindowRecord(child);
    if (!c) continue;
    out += "  " + std::to_string(c->id) + " " + Utf8(c->cls->name) + " \"" + Utf8(c->text) + "\"\n";
  }
  return out;
}

bool CDialogHandle::Screenshot(const std::string& pngPath) const {
  const std::string picture = std::filesystem::path(pngPath).filename().string();
  // Taking a picture also runs the layout check. Its faults become failures prefixed with the
  // picture's file name; the return value tells only whether the image was saved.
  for (const std::string& fault : OverlappingControls()) Fail(picture + ": " + fault);
  return AfxSaveWindowImage(m_hWnd, pngPath);
}

// Runs a nested event loop, so timers, painting and input go on meanwhile and the dialog may be
// gone when it returns.
void CDialogHandle::Wait(int milliseconds) const {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// --- Driver --------------------------------------------------------------------------

CScriptedDriver::CScriptedDriver() : m_previousBoxes(AfxGetBoxService()), m_previousDriver(g_current) {
  EnsureGuiApplication();
  g_current = this;
  AfxSetBoxService(this);
  // The hook captures nothing and looks up g_current on each call, so it goes on serving the outer
  // driver after a nested one ends.
  SetModalLoopHook([](HWND dialog, UINT templateId) {
    if (g_current) g_current->OnModalLoop(dialog, templateId);
  });
  SetPopupMenuHook([](HMENU menu, HWND) { return g_current ? g_current->OnPopupMenu(menu) : 0u; });
}

CScriptedDriver::~CScriptedDriver() {
  g_current = m_previousDriver;
  AfxSetBoxService(m_previousBoxes);
  // Only the outermost driver removes the hooks; an outer driver still needs them.
  if (!g_current) {
    SetModalLoopHook(nullptr);
    SetPopupMenuHook(nullptr);
  }
}

CScriptedDriver* CScriptedDriver::Current() { return g_current; }

void CScriptedDriver::ExpectDialog(UINT templateId, DialogScript script) {
  m_steps.push_back(Step{StepKind::Dialog, templateId, std::move(script), 0, u""});
}

// An empty textPart matches any box, because finding an empty string succeeds at position 0.
void CScriptedDriver::ExpectBox(int answer, const std::u16string& textPart) {
  m_steps.push_back(Step{StepKind::Box, 0, nullptr, answer, textPart});
}

void CScriptedDriver::ExpectMenu(UINT command) { m_steps.push_back(Step{StepKind::Menu, 0, nullptr, (int)command, u""}); }

// An empty path plays a cancelled dialog: ShowFileDialog then returns no value.
void CScriptedDriver::ExpectFileDialog(const std::u16string& path) {
  m_steps.push_back(Step{StepKind::FileDialog, 0, nullptr, 0, path});
}

void CScriptedDriver::ExpectFontDialog(const LOGFONTW& font, COLORREF color) {
  m_steps.push_back(Step{StepKind::FontDialog, 0, nullptr, 0, u"", FontChoice{font, color}});
}

void CScriptedDriver::ExpectFontDialogCancel() { m_steps.push_back(Step{StepKind::FontDialog, 0, nullptr, 0, u""}); }

// An empty report means every step was met and nothing failed. Both lists are cleared, so the
// driver can take a new set of expectations.
std::string CScriptedDriver::Finish() {
  std::string report;
  for (const std::string& failure : m_failures) report += failure + "\n";
  for (const Step& step : m_steps) {
    switch (step.kind) {
      case StepKind::Dialog: report += "expected dialog " + std::to_string(step.templateId) + " never opened\n"; break;
      case StepKind::Box: report += "expected message box \"" + Utf8(step.textPart) + "\" never shown\n"; break;
      case StepKind::Menu: report += "expected popup menu never opened\n"; break;
      case StepKind::FileDialog: report += "expected file dialog \"" + Utf8(step.textPart) + "\" never opened\n"; break;
      case StepKind::FontDialog: report += "expected font dialog never opened\n"; break;
    }
  }
  m_failures.clear();
  m_steps.clear();
  return report;
}

void CScriptedDriver::OnModalLoop(HWND dialog, UINT templateId) {
  CDialogHandle handle(dialog);
  if (m_steps.empty() || m_steps.front().kind != StepKind::Dialog || m_steps.front().templateId != templateId) {
    RecordFailure("unexpected dialog " + std::to_string(templateId) + ": " + handle.Describe());
    // Closing the surprise dialog keeps its modal loop from waiting forever. The front step stays
    // queued and can still match a later window.
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // The step leaves the queue before its script runs, since the script may open further dialogs or
  // boxes that must find their own steps at the front.
  DialogScript script = std::move(m_steps.front().script);
  m_steps.pop_front();
  script(handle);
  // The script may have ended the dialog, so its state is looked up only now.
  DialogState* state = DialogStateOf(dialog);
  if (!state || !state->run || state->run->ended) return;
  // The script left the dialog open: give its loop a while, then fail and close it.
  std::shared_ptr<ModalRun> run = state->run;
  QTimer::singleShot(m_timeoutMs, [dialog, run, templateId] {
    if (run->ended || !IsWindow(dialog)) return;
    if (g_current) g_current->RecordFailure("dialog " + std::to_string(templateId) + " left open after its script: " + CDialogHandle(dialog).Describe());
    EndDialog(dialog, IDCANCEL);
  });
}

// Keeps every request, expected or not. On a mismatch the front step stays queued and the box gets
// its mildest answer.
int CScriptedDriver::ShowMessageBox(const BoxRequest& request) {
  m_boxes.push_back(request);
  bool expected = !m_steps.empty() && m_steps.front().kind == StepKind::Box &&
                  request.text.find(m_steps.front().textPart) != std::u16string::npos;
  if (!expected) {
    RecordFailure("unexpected message box \"" + Utf8(request.caption) + "\": " + Utf8(request.text));
    return UnexpectedBoxAnswer(request.type);
  }
  int answer = m_steps.front().answer;
  m_steps.pop_front();
  return answer;
}

// Moves the front step out only if its kind matches; otherwise the queue and the caller's step
// stay as they were and the surprise is recorded.
bool CScriptedDriver::TakeStep(StepKind kind, const std::string& surprise, Step& step) {
  if (m_steps.empty() || m_steps.front().kind != kind) {
    RecordFailure(surprise);
    return false;
  }
  step = std::move(m_steps.front());
  m_steps.pop_front();
  return true;
}

std::optional<std::u16string> CScriptedDriver::ShowFileDialog(const FileDialogRequest& request) {
  m_fileDialogs.push_back(request);
  Step step{};
  if (!TakeStep(StepKind::FileDialog, "unexpected file dialog \"" + Utf8(request.title) + "\"", step) || step.textPart.empty()) return std::nullopt;
  return step.textPart;
}

std::optional<FontChoice> CScriptedDriver::ShowFontDialog(const FontDialogRequest& request) {
  m_fontDialogs.push_back(request);
  Step step{};
  if (!TakeStep(StepKind::FontDialog, "unexpected font dialog", step)) return std::nullopt;
  return step.font;
}

// Returns the chosen command, or 0, the value for a menu dismissed without a choice.
UINT CScriptedDriver::OnPopupMenu(HMENU) {
  Step step{};
  return TakeStep(StepKind::Menu, "unexpected popup menu", step) ? (UINT)step.answer : 0;
}

// Renders the widget itself rather than copying the screen, so windows lying over it do not show.
// The format is PNG whatever the path's extension.
bool AfxSaveWindowImage(HWND hwnd, const std::string& pngPath) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget) return false;
  return record->widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

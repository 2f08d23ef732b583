// Dialog windows: the dialog class and its default procedure, creation from templates,
// dialog units, the modal loop and EndDialog.
#include "dialog_window.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "afxpriv.h"
#include "gdiqt.h"

namespace {

// Stays empty until SetModalLoopHook stores one. RunModalLoop tests it before calling, so storing
// an empty hook turns the call off.
ModalLoopHook g_modalHook;
thread_local int t_modalDepth = 0;  // modal loops running on this thread

// The dialog font when a template names none: 8 points of the shell dialog face.
constexpr WORD kDefaultPointSize = 8;
constexpr int kScreenDpi = 96;

// Attaches the DialogState that DialogStateOf later hands out for windows of class #32770. Without
// a parent widget the dialog becomes a Qt dialog window of its own; with one it stays embedded.
QWidget* CreateDialogWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<DialogState>();
  QWidget* widget = CreatePlainWidget(record, parent);
  if (!parent) widget->setWindowFlags(Qt::Dialog);
  return widget;
}

// Picks the first child, in the order of record->children, that is a tab stop, enabled and
// visible. If none qualifies, the first child is returned whatever its style; a dialog without
// children gives null.
HWND FirstTabStop(HWND dialog) {
  WindowRecord* record = FindWindowRecord(dialog);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    WindowRecord* c = FindWindowRecord(child);
    if (c && (c->style & WS_TABSTOP) && !(c->style & WS_DISABLED) && IsWindowVisible(child)) return child;
  }
  return record->children.empty() ? nullptr : record->children.front();
}

// Moves the default-button look from the old button to the new one and records the new id. With
// defId 1 and a request for 2, button 1 becomes plain and button 2 default. The id is stored even
// when no such button exists.
void SetDefaultButton(HWND dialog, DialogState& state, UINT id) {
  auto restyle = [&](UINT buttonId, DWORD kind) {
    HWND button = GetDlgItem(dialog, (int)buttonId);
    WindowRecord* r = FindWindowRecord(button);
    if (!r || !ClassIs(*r, u"BUTTON")) return;
    DWORD current = r->style & BS_TYPEMASK;
    // Check boxes, radio buttons and other button types keep their type; only the two push-button
    // kinds may swap. The mask clears the low four type bits and keeps the other button style
    // bits.
    if (current == BS_PUSHBUTTON || current == BS_DEFPUSHBUTTON) SendMessage(button, BM_SETSTYLE, (r->style & 0xFFF0) | kind, TRUE);
  };
  if (state.defId && state.defId != id) restyle(state.defId, BS_PUSHBUTTON);
  state.defId = id;
  restyle(id, BS_DEFPUSHBUTTON);
}

// Where a top-level dialog opens: centred (DS_CENTER) on its owner or the screen, else at
// the template position inside its owner's client area.
void PlaceTopLevel(WindowRecord& record, const DLGTEMPLATEDEF& t, int width, int height, int x, int y) {
  RECT owner{};
  if (!record.parent || !GetWindowRect(record.parent, &owner)) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect g = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // RECT edges are exclusive while QRect::right() and bottom() are inclusive, so the far edges
    // are computed from left plus width and top plus height.
    owner = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  if (t.style & DS_CENTER) {
    // Owner edges 100 and 900 with a dialog 300 wide give x = 100 + (800 - 300) / 2 = 350. A
    // dialog wider than its owner starts left of it.
    x = owner.left + (owner.right - owner.left - width) / 2;
    y = owner.top + (owner.bottom - owner.top - height) / 2;
  } else {
    x += owner.left;
    y += owner.top;
  }
  record.rect = RECT{x, y, x + width, y + height};
}

}  // namespace

// A dialog destroyed while its modal loop runs still has to release that loop. The run is marked
// ended without touching its result, so RunModalLoop returns the initial -1. The font handle is
// owned here and must not be deleted by the controls that received it.
DialogState::~DialogState() {
  if (run && !run->ended) {
    run->ended = true;
    if (run->loop) run->loop->exit();
  }
  if (fontHandle) DeleteObject(fontHandle);
}

LOGFONTW DialogLogFont(LPCWSTR faceName, WORD pointSize) {
  LOGFONTW font{};
  int points = pointSize ? pointSize : kDefaultPointSize;
  // Converts points to pixels at 96 dpi, with 36 added to round to the nearest: 8 points give (768
  // + 36) / 72 = 11, stored as -11. The negative sign asks for character height rather than cell
  // height.
  font.lfHeight = -((points * kScreenDpi + 36) / 72);
  font.lfWeight = FW_NORMAL;
  std::u16string face = faceName && *faceName ? faceName : u"MS Shell Dlg";
  CopyText(face, font.lfFaceName, LF_FACESIZE);
  return font;
}

void DialogBaseUnits(const QFont& font, int& baseX, int& baseY) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Averages the 52 letters with rounding: a width of 312 gives 312 / 26 = 12, then (12 + 1) / 2 =
  // 6.
  baseX = (width / 26 + 1) / 2;
  baseY = metrics.height();
}

// Gives null for unknown handles and for windows of other classes, whose state is not a
// DialogState. Callers use that null as their test for "is a dialog".
DialogState* DialogStateOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, u"#32770") ? record->State<DialogState>() : nullptr;
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      // Closing is turned into a click on Cancel and sent through the window's own procedure, so
      // the dialog's command handling decides what happens. Nothing is destroyed here.
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      // The id travels in the low word and DC_HASDEFID in the high word; 0 means that no default
      // button is known.
      return state->defId ? MAKELRESULT(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      SetDefaultButton(hwnd, *state, (UINT)wParam);
      return TRUE;
    case WM_INITDIALOG:
      // A nonzero answer makes CreateDialogWindow set the initial focus; a handler that has placed
      // the focus itself returns 0.
      return TRUE;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

const WindowClass& DialogClass() {
  static const WindowClass cls{u"#32770", &DefDlgProc, &CreateDialogWidget, nullptr, 0, 0};
  return cls;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* state = DialogStateOf(dialog);
  if (!state || !rect) return FALSE;
  // A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY. Multiplying before
  // dividing keeps precision: with baseX 6, 7 units give 42 / 4 = 10 pixels.
  rect->left = rect->left * state->baseX / 4;
  rect->right = rect->right * state->baseX / 4;
  rect->top = rect->top * state->baseY / 8;
  rect->bottom = rect->bottom * state->baseY / 8;
  return TRUE;
}

LONG GetDialogBaseUnits() {
  EnsureGuiApplication();
  int x = 0, y = 0;
  DialogBaseUnits(GdiQtFont(DialogLogFont(nullptr, 0)), x, y);
  return MAKELONG(x, y);
}

// Builds the window hidden, gives it font and base units, then creates the controls, which depend
// on both. WM_INITDIALOG comes last, when all items exist. Handlers may destroy the dialog on the
// way, hence the IsWindow checks and the possible null result.
HWND CreateDialogWindow(const DLGTEMPLATEDEF* t, HWND parent, HMENU menu, LPARAM initParam) {
  if (!t) return nullptr;
  EnsureGuiApplication();
  LOGFONTW logFont = (t->style & DS_SETFONT) ? DialogLogFont(t->faceName, t->pointSize) : DialogLogFont(nullptr, 0);
  QFont font = GdiQtFont(logFont);
  int baseX = 0, baseY = 0;
  DialogBaseUnits(font, baseX, baseY);
  auto px = [&](int du, bool horizontal) { return horizontal ? du * baseX / 4 : du * baseY / 8; };
  // Extents are mapped edge by edge, as MapDialogRect maps a rectangle.
  auto extent = [&](int at, int size, bool horizontal) { return px(at + size, horizontal) - px(at, horizontal); };

  // Created hidden; shown once its controls and WM_INITDIALOG are done.
  DWORD style = t->style & ~WS_VISIBLE;
  HWND dialog = CreateWindowExW(t->exStyle, u"#32770", t->caption, style, px(t->x, true), px(t->y, false),
                                px(t->cx, true), px(t->cy, false), parent, nullptr, nullptr, nullptr);
  if (!dialog) return nullptr;
  WindowRecord* record = FindWindowRecord(dialog);
  DialogState* state = record->State<DialogState>();
  state->font = font;
  state->baseX = baseX;
  state->baseY = baseY;
  state->templateId = t->id;
  state->fontHandle = CreateFontIndirectW(&logFont);
  record->font = state->fontHandle;
  record->widget->setFont(font);
  if (!(style & WS_CHILD)) PlaceTopLevel(*record, *t, px(t->cx, true), px(t->cy, false), px(t->x, true), px(t->y, false));
  PlaceWidget(*record);
  if (menu && SetMenu(dialog, menu)) {
    // The window grows by the height of the menu bar, so the menu does not take space from the
    // controls.
    record->rect.bottom += MenuBarHeight(*record);
    PlaceWidget(*record);
  }

  for (int i = 0; i < t->itemCount; ++i) {
    const DLGITEMDEF& item = t->items[i];
    HWND control = CreateWindowExW(item.exStyle, item.className, item.text, item.style | WS_CHILD, px(item.x, true),
                                   px(item.y, false), extent(item.x, item.cx, true), extent(item.y, item.cy, false), dialog,
                                   reinterpret_cast<HMENU>((uintptr_t)item.id), nullptr, nullptr);
    if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->fontHandle), FALSE);
    WindowRecord* c = FindWindowRecord(control);
    // The first default push button in template order wins; later ones do not replace its id.
    if (c && ClassIs(*c, u"BUTTON") && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && !state->defId) state->defId = item.id;
  }
  HWND focus = FirstTabStop(dialog);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && IsWindow(dialog)) {
    // The tab stop is looked up again because the WM_INITDIALOG handler may have disabled, hidden
    // or removed the earlier candidate.
    if (HWND first = FirstTabStop(dialog)) SetFocus(first);
  }
  if (IsWindow(dialog) && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

void SetModalLoopHook(ModalLoopHook hook) { g_modalHook = std::move(hook); }

INT_PTR RunModalLoop(HWND dialog) {
  DialogState* state = DialogStateOf(dialog);
  if (!state) return -1;
  StartDriverScript();
  // Shared with the DialogState, so the result can still be read after the dialog and its state
  // are destroyed.
  auto run = std::make_shared<ModalRun>();
  state->run = run;
  UINT templateId = state->templateId;
  HWND owner = GetParent(dialog);
  // Remembers whether this call disables the owner. An owner that was already disabled, say by an
  // outer modal dialog, is left that way at the end.
  bool disableOwner = owner && !(FindWindowRecord(dialog)->IsChild()) && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  if (WindowRecord* record = FindWindowRecord(dialog); record && record->widget) {
    record->widget->setWindowModality(Qt::ApplicationModal);
  }
  ShowWindow(dialog, SW_SHOW);
  // If showing the dialog already led to EndDialog, there was no loop to exit yet, so entering one
  // now would wait for an end that has passed.
  if (!run->ended) {
    QEventLoop loop;
    run->loop = &loop;
    // Whenever the queue runs empty, the innermost modal dialog gets its idle time
    // (command-UI updates).
    LPARAM idleCount = 0;
    int depth = ++t_modalDepth;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [dialog, run, depth, &idleCount] {
      // Handlers of outer loops stay connected while an inner one runs. With two dialogs open
      // t_modalDepth is 2, so the handler that captured depth 1 does nothing.
      if (depth == t_modalDepth && !run->ended && IsWindow(dialog)) SendMessage(dialog, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++);
    });
    // The zero timer fires once events are processed, so the hook meets a running loop that
    // EndDialog can leave. Using the loop as context drops the call if the loop is gone first.
    QTimer::singleShot(0, &loop, [dialog, templateId, run] {
      if (!run->ended && IsWindow(dialog) && g_modalHook) g_modalHook(dialog, templateId);
    });
    if (!run->ended) loop.exec(QEventLoop::DialogExec);
    --t_modalDepth;
    // The loop is a local object; the shared run must not keep a pointer to it past this block.
    run->loop = nullptr;
  }
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
  return run->result;
}

// The first result counts: once a run has ended, further calls only hide the window. A dialog
// without a modal run is hidden too, not destroyed.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = DialogStateOf(dialog);
  if (!state) return FALSE;
  // The dialog disappears at once; a modal loop returns once control goes back to it.
  if (state->run && !state->run->ended) {
    state->run->ended = true;
    state->run->result = result;
    if (state->run->loop) state->run->loop->exit();
  }
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

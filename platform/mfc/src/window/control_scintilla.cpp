// The "scintilla" class: a source-text control over QScintilla. SCI_* messages reach the
// widget unchanged (UTF-8 text, byte positions); the direct function and pointer are a
// thunk of ours and the widget. Style-needed reaches the parent as WM_NOTIFY, focus and
// changes as WM_COMMAND; keys, scrolling and right clicks come as window messages first,
// so a subclassing owner sees them before the control acts on them.
#include <Qsci/qsciscintillabase.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstring>
#include <set>
#include <utility>

// The widget's signals, taken before the control's header defines macros of their names.
constexpr auto kStyleNeededSignal = &QsciScintillaBase::SCN_STYLENEEDED;
constexpr auto kChangeSignal = &QsciScintillaBase::SCEN_CHANGE;
constexpr auto kFocusInSignal = &QsciScintillaBase::SCN_FOCUSIN;

#include "Scintilla.h"
#include "gdiqt.h"
#include "window_record.h"

namespace {

// Lines a wheel notch scrolls, as the original control does.
constexpr int kWheelLines = 3;
// The control's own messages are numbered in this range (window messages lie below).
constexpr UINT kFirstControlMessage = 2000;
constexpr UINT kEndControlMessages = 5000;

class ScintillaWidget : public QsciScintillaBase {
 public:
  ScintillaWidget(HWND hwnd, QWidget* parent) : QsciScintillaBase(parent), m_hwnd(hwnd) { Live().insert(this); }
  ~ScintillaWidget() override { Live().erase(this); }

  static ScintillaWidget* FromDirectPointer(sptr_t pointer) {
    auto* widget = reinterpret_cast<ScintillaWidget*>(pointer);
    return Live().count(widget) ? widget : nullptr;
  }

  // A key as the control itself takes it (the owner has already seen the message).
  void TakeKey(int qtKey, const QString& text) {
    Qt::KeyboardModifiers mods;
    if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
    if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
    QKeyEvent key(QEvent::KeyPress, qtKey, mods, text);
    QsciScintillaBase::keyPressEvent(&key);
  }

  // A typed character; a character beyond the first plane comes as two halves.
  void TakeCharacter(char16_t unit) {
    if (QChar::isHighSurrogate(unit)) {
      m_highSurrogate = unit;
      return;
    }
    char16_t high = std::exchange(m_highSurrogate, 0);
    if (!high || !QChar::isLowSurrogate(unit)) {
      TakeKey(0, QString(QChar(unit)));
      return;
    }
    // The widget's key handling takes single units only.
    const QChar units[] = {QChar(high), QChar(unit)};
    QByteArray pair = QString(units, 2).toUtf8();
    SendScintilla(SCI_REPLACESEL, 0UL, pair.constData());
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    SendMessage(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(e->globalPos().x(), e->globalPos().y()));
  }

 private:
  static std::set<const ScintillaWidget*>& Live() {
    static std::set<const ScintillaWidget*> live;
    return live;
  }

  HWND m_hwnd;
  char16_t m_highSurrogate = 0;
};

ScintillaWidget* EditorOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? dynamic_cast<ScintillaWidget*>(record->widget.data()) : nullptr;
}

sptr_t DirectFunction(sptr_t pointer, unsigned int message, uptr_t wParam, sptr_t lParam);

std::string SelectedText(ScintillaWidget& editor) {
  std::string text((size_t)editor.SendScintilla(SCI_GETSELTEXT, 0UL, (long)0) + 1, '\0');
  editor.SendScintilla(SCI_GETSELTEXT, 0UL, reinterpret_cast<long>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// One message to the control, from the window procedure or the direct function.
sptr_t ScintillaMessage(HWND hwnd, ScintillaWidget& editor, unsigned int message, uptr_t wParam, sptr_t lParam) {
  switch (message) {
    case SCI_GETDIRECTFUNCTION:
      return reinterpret_cast<sptr_t>(&DirectFunction);
    case SCI_GETDIRECTPOINTER:
      return reinterpret_cast<sptr_t>(&editor);
    case SCI_COPY:
      // The clipboard is the Windows layer's (which hands text on to the desktop's).
      if (!editor.SendScintilla(SCI_GETSELECTIONEMPTY)) PutTextOnClipboard(hwnd, FromQt(QString::fromStdString(SelectedText(editor))));
      return 0;
    default:
      return editor.SendScintilla(message, (unsigned long)wParam, (long)lParam);
  }
}

sptr_t DirectFunction(sptr_t pointer, unsigned int message, uptr_t wParam, sptr_t lParam) {
  sptr_t result = 0;
  RunOnGuiThread([&] {
    ScintillaWidget* editor = ScintillaWidget::FromDirectPointer(pointer);
    if (editor) result = ScintillaMessage(HwndOfWidget(editor), *editor, message, wParam, lParam);
  });
  return result;
}

// The font of WM_SETFONT becomes every style's face and size; colours and weights stay.
void ApplyFont(ScintillaWidget& editor, HFONT font) {
  QFont qt = GdiQtFontOf(font);
  QByteArray face = qt.family().toUtf8();
  int points = qt.pointSize() > 0 ? qt.pointSize() : std::max(1, qt.pixelSize() * 72 / 96);
  for (unsigned long style = 0; style <= STYLE_MAX; ++style) {
    editor.SendScintilla(SCI_STYLESETFONT, style, face.constData());
    editor.SendScintilla(SCI_STYLESETSIZE, style, (long)points);
  }
}

std::string DocumentText(ScintillaWidget& editor) {
  long length = editor.SendScintilla(SCI_GETLENGTH);
  std::string text((size_t)length + 1, '\0');
  editor.SendScintilla(SCI_GETTEXT, (unsigned long)length + 1, reinterpret_cast<long>(text.data()));
  text.resize((size_t)length);
  return text;
}

std::u16string DocumentText16(ScintillaWidget& editor) { return FromQt(QString::fromStdString(DocumentText(editor))); }

// Scroll bar codes on the control's own bars: lines for the vertical bar, pixels (a
// line's height a step) for the horizontal one.
void Scroll(ScintillaWidget& editor, bool vertical, WPARAM wParam) {
  int code = LOWORD(wParam);
  int page = vertical ? (int)editor.SendScintilla(SCI_LINESONSCREEN) : editor.viewport()->width();
  int step = vertical ? 1 : (int)editor.SendScintilla(SCI_TEXTHEIGHT, 0UL, (long)0);
  int delta = 0;
  switch (code) {
    case SB_LINEUP: delta = -step; break;
    case SB_LINEDOWN: delta = step; break;
    case SB_PAGEUP: delta = -page; break;
    case SB_PAGEDOWN: delta = page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      editor.SendScintilla(vertical ? SCI_SETFIRSTVISIBLELINE : SCI_SETXOFFSET, (unsigned long)HIWORD(wParam));
      return;
    case SB_TOP:
      editor.SendScintilla(vertical ? SCI_SETFIRSTVISIBLELINE : SCI_SETXOFFSET, 0UL);
      return;
    case SB_BOTTOM:
      if (vertical) editor.SendScintilla(SCI_SETFIRSTVISIBLELINE, (unsigned long)editor.SendScintilla(SCI_GETLINECOUNT));
      return;
    default:
      return;
  }
  if (vertical) {
    editor.SendScintilla(SCI_LINESCROLL, 0UL, (long)delta);
  } else {
    long x = std::max(0L, editor.SendScintilla(SCI_GETXOFFSET) + delta);
    editor.SendScintilla(SCI_SETXOFFSET, (unsigned long)x);
  }
}

// A user's use of the widget's own scroll bars (or the wheel over them) is reported as
// the window's scroll message once the widget has moved, so owners can follow it.
void ReportScrollBarUse(HWND hwnd, ScintillaWidget* editor, bool vertical) {
  QScrollBar* bar = vertical ? editor->verticalScrollBar() : editor->horizontalScrollBar();
  QObject::connect(bar, &QAbstractSlider::actionTriggered, editor, [hwnd, editor, vertical] {
    QTimer::singleShot(0, editor, [hwnd, editor, vertical] {
      long at = editor->SendScintilla(vertical ? SCI_GETFIRSTVISIBLELINE : SCI_GETXOFFSET);
      SendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, at), 0);
    });
  });
}

QWidget* CreateScintillaWidget(WindowRecord& record, QWidget* parent) {
  HWND hwnd = record.hwnd;
  auto* editor = new ScintillaWidget(hwnd, parent);
  QObject::connect(editor, kStyleNeededSignal, editor, [hwnd](int position) {
    SCNotification notification{};
    notification.nmhdr.code = SCN_STYLENEEDED;
    notification.position = position;
    SendNotify(hwnd, &notification.nmhdr);
  });
  QObject::connect(editor, kChangeSignal, editor, [hwnd] { NotifyParent(hwnd, SCEN_CHANGE); });
  // Focus taken inside the widget counts as the window's (a repeat changes nothing).
  QObject::connect(editor, kFocusInSignal, editor, [hwnd] { ChangeFocus(hwnd); });
  // Line ends as the original control makes them by default.
  editor->SendScintilla(SCI_SETEOLMODE, (unsigned long)SC_EOL_CRLF);
  ReportScrollBarUse(hwnd, editor, true);
  ReportScrollBarUse(hwnd, editor, false);
  return editor;
}

LRESULT ScintillaProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ScintillaWidget* editor = EditorOf(hwnd);
  if (!editor) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message >= kFirstControlMessage && message < kEndControlMessages) return ScintillaMessage(hwnd, *editor, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      // Every key is the editor's but Escape, which cancels the dialog.
      return wParam == VK_ESCAPE ? DLGC_WANTCHARS | DLGC_WANTARROWS : DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (int key = QtKeyOfVirtualKey((UINT)wParam)) editor->TakeKey(key, QString());
      return 0;
    case WM_CHAR:
      editor->TakeCharacter((char16_t)wParam);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      Scroll(*editor, message == WM_VSCROLL, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      editor->SendScintilla(SCI_LINESCROLL, 0UL, (long)(-(short)HIWORD(wParam) / WHEEL_DELTA * kWheelLines));
      return 0;
    case WM_RBUTTONUP: {
      POINT at{(short)LOWORD(lParam), (short)HIWORD(lParam)};
      ClientToScreen(hwnd, &at);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
      return 0;
    }
    case WM_COPY:
      return ScintillaMessage(hwnd, *editor, SCI_COPY, 0, 0);
    case WM_SETFONT:
      if (GetObjectType(reinterpret_cast<HFONT>(wParam)) == OBJ_FONT) ApplyFont(*editor, reinterpret_cast<HFONT>(wParam));
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      QByteArray text = ToQt(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"").toUtf8();
      editor->SendScintilla(SCI_SETTEXT, 0UL, text.constData());
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(DocumentText16(*editor), reinterpret_cast<LPWSTR>(lParam), (int)wParam);
    case WM_GETTEXTLENGTH:
      return (LRESULT)DocumentText16(*editor).size();
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int Scintilla_RegisterClasses(void*) {
  EnsureGuiApplication();
  return 1;
}

const WindowClass& ScintillaClass() {
  static const WindowClass cls{u"scintilla", &ScintillaProc, &CreateScintillaWidget, nullptr, SCEN_SETFOCUS, SCEN_KILLFOCUS};
  return cls;
}

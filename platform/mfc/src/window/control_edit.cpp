// The EDIT class: single-line (QLineEdit) and multi-line (QPlainTextEdit, lines joined
// by "\r\n" as on the original) edits with selection, limit, modify flag and read-only.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "user_input.h"
#include "winbase.h"
#include "winclipboard.h"
#include "window_record.h"

namespace {

// Default text limit of an edit, in characters.
constexpr UINT kDefaultLimit = 30000;
// Taken as the limit when EM_LIMITTEXT passes zero. It still fits the int offsets that the
// selection is kept in.
constexpr UINT kMaxLimit = 0x7FFFFFFE;

// Lives in the record beside its text. The selection offsets index record.text, not the widget's
// text, so in a multi-line edit a line break counts as two. selEnd may be smaller than selStart
// after EM_SETSEL, so code that needs a range takes the min and max first.
struct EditState : ControlState {
  int selStart = 0;
  int selEnd = 0;
  UINT limit = kDefaultLimit;
  bool modified = false;
};

bool IsMultiLine(const WindowRecord& record) { return (record.style & ES_MULTILINE) != 0; }

// Widgets keep "\n"; the record keeps "\r\n" in multi-line edits.
QString ToWidgetText(const WindowRecord& record) {
  QString text = ToQt(record.text);
  if (IsMultiLine(record)) text.remove(QChar('\r'));
  return text;
}

// The way back from ToWidgetText: "a\nb" from a multi-line widget becomes "a\r\nb". The shown text
// carries no '\r' of its own, so no break gets doubled.
std::u16string FromWidgetText(const WindowRecord& record, const QString& shown) {
  if (!IsMultiLine(record)) return FromQt(shown);
  QString text = shown;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQt(text);
}

// Line starts of the record's text ("\r\n" separated).
std::vector<int> LineStarts(const std::u16string& text) {
  // The first line starts at 0 even in an empty text, so there is at least one line and callers
  // may index the result without checking for empty.
  std::vector<int> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    // A line starts just past its '\n': "ab\r\ncd" gives {0, 4}.
    if (text[i] == u'\n') starts.push_back((int)i + 1);
  }
  return starts;
}

int LineOfChar(const std::u16string& text, int index) {
  std::vector<int> starts = LineStarts(text);
  int line = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    if (starts[i] <= index) line = (int)i;
  }
  return line;
}

// Counts up to the line break or the end of the text, leaving the break out: for "ab\r\ncd" a
// lineStart of 0 gives 2.
int LineLengthAt(const std::u16string& text, int lineStart) {
  int end = lineStart;
  while (end < (int)text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  return end - lineStart;
}

// The user can move the cursor of a QLineEdit without the record hearing of it, so messages that
// depend on the selection call this first. With nothing selected, both offsets become the cursor
// position. Single-line text is the same in widget and record, so the offsets need no conversion.
void SelectionFromWidget(WindowRecord& record) {
  auto* state = record.State<EditState>();
  if (auto* line = qobject_cast<QLineEdit*>(record.widget)) {
    int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    state->selStart = start;
    state->selEnd = line->hasSelectedText() ? start + (int)line->selectedText().size() : start;
  }
}

QWidget* CreateEditWidget(WindowRecord& record, QWidget* parent) {
  // The state has to exist before the widget can report input, because EditUserInput reads it.
  record.state = std::make_unique<EditState>();
  // The handlers below keep the handle and look the record up on each signal, so a signal that
  // arrives after the record is gone does nothing.
  HWND hwnd = record.hwnd;
  if (IsMultiLine(record)) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode((record.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    // textChanged also fires when the program sets the text, which is why SyncEdit blocks signals
    // while it writes to the widget.
    QObject::connect(edit, &QPlainTextEdit::textChanged, [hwnd, edit] {
      WindowRecord* r = FindWindowRecord(hwnd);
      if (r) EditUserInput(hwnd, FromWidgetText(*r, edit->toPlainText()), true);
    });
    return edit;
  }
  auto* edit = new QLineEdit(parent);
  // textEdited fires for user edits and not for setText, so what arrives here is typed or pasted
  // input.
  QObject::connect(edit, &QLineEdit::textEdited, [hwnd](const QString& text) { EditUserInput(hwnd, FromQt(text), true); });
  return edit;
}

// Pushes the record's text, style bits and selection to the widget. The record is the master copy
// here, so change it first and call this afterwards.
void SyncEdit(WindowRecord& record) {
  auto* state = record.State<EditState>();
  bool readOnly = (record.style & ES_READONLY) != 0;
  QString shown = ToWidgetText(record);
  if (auto* line = qobject_cast<QLineEdit*>(record.widget)) {
    QSignalBlocker block(line);
    // Setting a text resets the cursor and the undo history, so an equal text is left alone.
    if (line->text() != shown) line->setText(shown);
    line->setReadOnly(readOnly);
    line->setEchoMode((record.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    line->setAlignment((record.style & ES_CENTER) ? Qt::AlignHCenter : (record.style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    // Comes after setText, which moves the cursor. A reversed selection gives a negative length: 4
    // to 1 is start 4, length -3, which leaves the cursor at 1.
    line->setSelection(state->selStart, state->selEnd - state->selStart);
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(record.widget)) {
    QSignalBlocker block(text);
    if (text->toPlainText() != shown) text->setPlainText(shown);
    text->setReadOnly(readOnly);
    QTextCursor cursor = text->textCursor();
    // Widget positions count "\r\n" as one character.
    auto widgetPos = [&](int pos) {
      // In "ab\r\ncd" the 'c' is at 4 in the record; one '\r' lies before it, so its widget
      // position is 3.
      int crs = 0;
      for (int i = 0; i < pos && i < (int)record.text.size(); ++i) crs += record.text[i] == u'\r';
      return std::min<int>(pos - crs, (int)shown.size());
    };
    cursor.setPosition(widgetPos(state->selStart));
    // KeepAnchor leaves the anchor at selStart and moves only the cursor, which makes the span
    // between them the selection.
    cursor.setPosition(widgetPos(state->selEnd), QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
  }
}

void SetText(WindowRecord& record, std::u16string text) {
  auto* state = record.State<EditState>();
  record.text = std::move(text);
  // The old offsets may lie beyond the new text, so they are reset before the widget is synced.
  state->selStart = state->selEnd = 0;
  SyncEdit(record);
}

// Replacing 1 to 3 of "hello" with "XY" gives "hXYlo" and puts the caret at 3, just after the
// insertion. The text limit is not applied here; EditUserInput applies it to input.
void ReplaceSelection(HWND hwnd, WindowRecord& record, const std::u16string& with) {
  auto* state = record.State<EditState>();
  int start = std::clamp(std::min(state->selStart, state->selEnd), 0, (int)record.text.size());
  int end = std::clamp(std::max(state->selStart, state->selEnd), 0, (int)record.text.size());
  record.text.replace(start, end - start, with);
  state->selStart = state->selEnd = start + (int)with.size();
  state->modified = true;
  SyncEdit(record);
  // The parent's handlers run inside these calls, so they come last, when text, selection and
  // widget agree. Only the handle is used from here on.
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  auto* state = record->State<EditState>();
  int length = (int)record->text.size();
  switch (message) {
    case WM_SETTEXT:
      SetText(*record, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      // SetText leaves the modify flag alone; a text set by the program counts as unmodified.
      state->modified = false;
      NotifyParent(hwnd, EN_UPDATE);
      NotifyParent(hwnd, EN_CHANGE);
      return TRUE;
    case EM_GETSEL: {
      SelectionFromWidget(*record);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = (DWORD)state->selStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = (DWORD)state->selEnd;
      // The packed result holds 16 bits per offset, so offsets above 65535 come through whole only
      // by way of the two pointers.
      return MAKELRESULT(state->selStart, state->selEnd);
    }
    case EM_SETSEL: {
      int start = (int)(INT_PTR)wParam, end = (int)lParam;
      // A start of -1 drops the selection and leaves the caret at its end.
      if (start == -1) {
        SelectionFromWidget(*record);
        state->selStart = state->selEnd;
      } else {
        // A negative end means the end of the text: (0, -1) on five characters selects 0 to 5.
        if (end < 0 || end > length) end = length;
        state->selStart = std::clamp(start, 0, length);
        state->selEnd = end;
      }
      SyncEdit(*record);
      return 0;
    }
    case EM_REPLACESEL:
      // The insertion goes where the user last left the cursor in the widget, so that is read
      // first.
      SelectionFromWidget(*record);
      ReplaceSelection(hwnd, *record, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return 0;
    case EM_SCROLLCARET:
      if (auto* text = qobject_cast<QPlainTextEdit*>(record->widget)) text->ensureCursorVisible();
      return TRUE;
    case EM_LIMITTEXT:
      state->limit = wParam ? (UINT)wParam : kMaxLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return state->limit;
    case EM_GETMODIFY:
      return state->modified;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY:
      if (wParam) record->style |= ES_READONLY; else record->style &= ~ES_READONLY;
      SyncEdit(*record);
      return TRUE;
    case EM_GETLINECOUNT:
      return IsMultiLine(*record) ? (LRESULT)LineStarts(record->text).size() : 1;
    case EM_LINEINDEX: {
      std::vector<int> starts = LineStarts(record->text);
      int line = (int)(INT_PTR)wParam;
      // A negative line number asks for the line holding the end of the recorded selection. A line
      // past the last one answers -1.
      if (line < 0) line = LineOfChar(record->text, state->selEnd);
      return line < (int)starts.size() ? starts[line] : -1;
    }
    case EM_LINEFROMCHAR: {
      int index = (int)(INT_PTR)wParam;
      return LineOfChar(record->text, index < 0 ? state->selEnd : index);
    }
    case EM_LINELENGTH: {
      int index = (int)(INT_PTR)wParam;
      int line = LineOfChar(record->text, index < 0 ? state->selEnd : index);
      return LineLengthAt(record->text, LineStarts(record->text)[line]);
    }
    case WM_COPY: {
      SelectionFromWidget(*record);
      int start = std::min(state->selStart, state->selEnd), end = std::max(state->selStart, state->selEnd);
      // An empty selection leaves the clipboard as it was, and the text of a password edit is not
      // copied.
      if (end > start && !(record->style & ES_PASSWORD)) PutTextOnClipboard(hwnd, record->text.substr(start, end - start));
      return 0;
    }
    case WM_GETDLGCODE:
      // DLGC_WANTALLKEYS keeps the dialog from taking Enter for its default button, so it starts a
      // new line in the edit.
      return DLGC_WANTCHARS | DLGC_WANTARROWS | (IsMultiLine(*record) && (record->style & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// The clipboard is the Windows layer's store (which hands text on to the desktop's).
void PutTextOnClipboard(HWND owner, const std::u16string& text) {
  HGLOBAL block = NewTextBlock(text);
  if (!block) return;
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // A successful SetClipboardData hands the block over to the clipboard, so it is freed here only
  // on failure.
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
  CloseClipboard();
}

// With a limit of 5 and "abc" in the record, a paste that makes "abcdefg" is stored as "abcde"
// with the caret at 5. The parent then hears EN_MAXTEXT, EN_UPDATE and EN_CHANGE in that order.
void EditUserInput(HWND edit, const std::u16string& text, bool fromWidget) {
  WindowRecord* record = FindWindowRecord(edit);
  if (!record || !ClassIs(*record, u"EDIT")) return;
  auto* state = record->State<EditState>();
  std::u16string accepted = text;
  bool truncated = accepted.size() > state->limit;
  if (truncated) accepted.resize(state->limit);
  if (accepted == record->text) return;
  record->text = accepted;
  state->modified = true;
  state->selStart = state->selEnd = (int)accepted.size();
  // A widget that reported the text already shows it, so only its selection is read. Text that was
  // cut, or that came from elsewhere, has to be written to the widget.
  if (fromWidget && !truncated) {
    SelectionFromWidget(*record);
  } else {
    SyncEdit(*record);
  }
  if (truncated) NotifyParent(edit, EN_MAXTEXT);
  NotifyParent(edit, EN_UPDATE);
  NotifyParent(edit, EN_CHANGE);
}

const WindowClass& EditClass() {
  static const WindowClass cls{u"EDIT", &EditProc, &CreateEditWidget, &SyncEdit, EN_SETFOCUS, EN_KILLFOCUS};
  return cls;
}

// The COMBOBOX class: a list (the list box model) with an edit field (CBS_DROPDOWN,
// CBS_SIMPLE) or a static selection (CBS_DROPDOWNLIST), shown by a QComboBox.
#include <algorithm>

#include <QComboBox>
#include <QLineEdit>

#include "listbox_model.h"
#include "user_input.h"
#include "window_record.h"

namespace {

// Keeps a combo's entries in a ListBoxModel and its text in the window record, with the QComboBox
// as a view of both. ComboProc hands list messages to the model under their LB_ numbers, then
// carries the result to the widget through MirrorListChange and SyncWidget. User actions go the
// other way: Qt signals call ComboUserSelect and ComboUserEdit, which update the state and then
// notify the parent. For an editable combo, WM_CREATE adds a child window over the line edit,
// which forwards text and selection messages back to the combo.
struct ComboState : ControlState {
  ListBoxModel list;
  int editSelStart = 0;
  int editSelEnd = 0;
  // Longest text the user may type, in UTF-16 units; 0 means no limit was set.
  UINT limit = 0;
  bool dropped = false;
  int dropHeight = 0;  // the height asked for, list included
  bool widgetListStale = false;  // the widget's entries must be rebuilt from the list
};

// The low two bits hold a number from 1 to 3, not flags: CBS_DROPDOWNLIST (3) contains the bits of
// both other kinds, so only a comparison tells them apart.
bool HasEdit(const WindowRecord& record) { return (record.style & 3) != CBS_DROPDOWNLIST; }


// Combo messages that are list messages under another number.
struct ListMessage {
  UINT combo;
  UINT list;
};
constexpr ListMessage kListMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},         {CB_DELETESTRING, LB_DELETESTRING}, {CB_GETCOUNT, LB_GETCOUNT},
    {CB_GETCURSEL, LB_GETCURSEL},         {CB_GETLBTEXT, LB_GETTEXT},         {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_INSERTSTRING, LB_INSERTSTRING},   {CB_RESETCONTENT, LB_RESETCONTENT}, {CB_FINDSTRING, LB_FINDSTRING},
    {CB_SELECTSTRING, LB_SELECTSTRING},   {CB_SETCURSEL, LB_SETCURSEL},       {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},     {CB_SETITEMHEIGHT, LB_SETITEMHEIGHT}, {CB_GETITEMHEIGHT, LB_GETITEMHEIGHT},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
};

// Returns 0 for a message that is not in the table, which ComboProc takes as "handle it here".
UINT ListMessageOf(UINT message) {
  for (const ListMessage& m : kListMessages) {
    if (m.combo == message) return m.list;
  }
  return 0;
}

// The class check matters because State would otherwise be read as the wrong type for another
// control's window.
ComboState* StateOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, u"COMBOBOX") ? record->State<ComboState>() : nullptr;
}

// The edit text follows the selected entry; the edit's selection stays inside it.
void TextFromSelection(WindowRecord& record) {
  ComboState* state = record.State<ComboState>();
  int sel = state->list.CurSel();
  // Without a selection, or when an owner-drawn list stores no strings, the text becomes empty.
  record.text = sel >= 0 && state->list.HasStrings() ? state->list.At(sel).text : u"";
  const int length = (int)record.text.size();
  state->editSelStart = std::min(state->editSelStart, length);
  state->editSelEnd = std::min(state->editSelEnd, length);
}

QWidget* CreateComboWidget(WindowRecord& record, QWidget* parent) {
  auto state = std::make_unique<ComboState>();
  DWORD style = record.style;
  state->list.style = ((style & CBS_SORT) ? LBS_SORT : 0) | ((style & CBS_OWNERDRAWFIXED) ? LBS_OWNERDRAWFIXED : 0) |
                      ((style & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0);
  state->list.ctlType = ODT_COMBOBOX;
  state->list.ctlId = record.id;
  state->list.hwnd = record.hwnd;
  record.state = std::move(state);
  auto* combo = new QComboBox(parent);
  combo->setEditable(HasEdit(record));
  combo->setInsertPolicy(QComboBox::NoInsert);
  // The handlers capture the handle and not the record, and look the state up again on each
  // signal, so a signal that comes after the record is gone does nothing.
  HWND hwnd = record.hwnd;
  // Qt emits activated, and textEdited below, for user actions only, so changes made by SyncCombo
  // don't come back as input.
  QObject::connect(combo, qOverload<int>(&QComboBox::activated), [hwnd](int index) { ComboUserSelect(hwnd, index); });
  if (QLineEdit* edit = combo->lineEdit()) {
    QObject::connect(edit, &QLineEdit::textEdited, [hwnd](const QString& text) { ComboUserEdit(hwnd, FromQt(text), true); });
  }
  return combo;
}

void SyncCombo(WindowRecord& record) {
  auto* combo = qobject_cast<QComboBox*>(record.widget);
  if (!combo) return;
  ComboState* state = record.State<ComboState>();
  QSignalBlocker block(combo);
  const ListBoxModel& list = state->list;
  // The count reveals entries added or removed behind the widget's back; the stale flag is there
  // for changes that a count alone could miss.
  if (state->widgetListStale || combo->count() != list.Count()) {
    combo->clear();
    for (int i = 0; i < list.Count(); ++i) combo->addItem(ToQt(list.At(i).text));
    state->widgetListStale = false;
  }
  combo->setCurrentIndex(list.CurSel());
  if (QLineEdit* edit = combo->lineEdit()) {
    QSignalBlocker blockEdit(edit);
    // Setting equal text again would still reset the line edit's cursor and undo history while the
    // user types.
    if (edit->text() != ToQt(record.text)) edit->setText(ToQt(record.text));
    edit->setSelection(state->editSelStart, state->editSelEnd - state->editSelStart);
    edit->setMaxLength(state->limit ? (int)state->limit : 32767);
  }
}

// The edit field of a combo box, as a child window of its own: subclass procedures and
// pre-translation see its keys; its text and selection are the combo's.
LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(hwnd);
  switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return SendMessage(combo, message, wParam, lParam);
    case EM_SETSEL:
      // Both positions are packed into 16-bit halves. An end of -1 travels as 0xFFFF and
      // CB_SETEDITSEL reads it back as -1 through its SHORT cast.
      return SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM((int)(INT_PTR)wParam, (int)lParam));
    case EM_GETSEL:
      return SendMessage(combo, CB_GETEDITSEL, wParam, lParam);
    case EM_LIMITTEXT:
      return SendMessage(combo, CB_LIMITTEXT, wParam, 0);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

const WindowClass& ComboEditClass() {
  // No create or sync routine: the line edit is made by the QComboBox and filled by SyncCombo.
  static const WindowClass cls{u"Edit", &ComboEditProc, nullptr, nullptr, EN_SETFOCUS, EN_KILLFOCUS};
  return cls;
}

// Control id the edit field of a combo box carries.
constexpr UINT kComboEditId = 1001;

void CreateComboEdit(WindowRecord& combo) {
  auto* box = qobject_cast<QComboBox*>(combo.widget);
  QLineEdit* line = box ? box->lineEdit() : nullptr;
  if (!line) return;
  auto owned = std::make_unique<WindowRecord>();
  owned->cls = &ComboEditClass();
  owned->id = kComboEditId;
  owned->style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  owned->parent = combo.hwnd;
  owned->proc = &ComboEditProc;
  owned->widget = line;
  // The QComboBox owns its line edit, so destroying this record must not delete it.
  owned->ownsWidget = false;
  QRect g = line->geometry();
  // Right and bottom are computed from the size because QRect::right() is one less than the
  // exclusive edge a RECT holds.
  owned->rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  HWND comboHwnd = combo.hwnd;
  HWND edit = AddWindowRecord(std::move(owned));
  FindWindowRecord(comboHwnd)->children.push_back(edit);
  line->setProperty("suite_hwnd", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(edit)));
  InstallEventBridge(line, edit);
}

// Adds and deletes reach the widget one entry at a time, so filling a long list does not
// rebuild the widget's list on every entry.
void MirrorListChange(WindowRecord& record, UINT message, WPARAM wParam, LRESULT result) {
  auto* combo = qobject_cast<QComboBox*>(record.widget);
  ComboState* state = record.State<ComboState>();
  bool changesEntries = message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_DELETESTRING ||
                        message == CB_RESETCONTENT;
  // A negative result is a list error, so no entry changed.
  if (!combo || !changesEntries || result < 0) return;
  QSignalBlocker block(combo);
  if (message == CB_RESETCONTENT) {
    combo->clear();
  } else if (message != CB_DELETESTRING && combo->count() + 1 == state->list.Count()) {
    // The model has already taken the entry, so the widget must be exactly one behind: 3 entries
    // here against 4 there. The position comes from the result, since a sorted list chooses it
    // itself.
    combo->insertItem((int)result, ToQt(state->list.At((int)result).text));
  } else if (message == CB_DELETESTRING && combo->count() == state->list.Count() + 1) {
    // A delete returns the number of entries left, so the position has to come from wParam.
    combo->removeItem((int)wParam);
  } else {
    state->widgetListStale = true;
  }
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  ComboState* state = record->State<ComboState>();
  if (UINT listMessage = ListMessageOf(message)) {
    ParentListOwner owner(record->parent);
    LRESULT result = state->list.Handle(listMessage, wParam, lParam, owner);
    // The parent can take part in the list call and destroy the combo meanwhile; record and state
    // would then dangle, so only the result is used.
    if (!FindWindowRecord(hwnd)) return result;
    // A drop-down list always shows its selection; an edit takes it when it is set.
    bool selectionSet = message == CB_SETCURSEL || message == CB_SELECTSTRING || message == CB_RESETCONTENT;
    if (selectionSet || !HasEdit(*record)) TextFromSelection(*record);
    // Must run before SyncWidget: SyncCombo would otherwise find the counts unequal and rebuild
    // the whole list for every added entry.
    MirrorListChange(*record, message, wParam, result);
    SyncWidget(hwnd);
    return result;
  }
  switch (message) {
    case WM_CREATE:
      if (HasEdit(*record)) CreateComboEdit(*record);
      return 0;
    case WM_SETTEXT:
      if (!HasEdit(*record)) {
        // A drop-down list shows only its entries: the text selects a matching one.
        ParentListOwner owner(record->parent);
        // A start of -1 searches from the first entry. Selecting through CB_SETCURSEL then updates
        // the text and widget by the usual path.
        LRESULT found = state->list.Handle(LB_FINDSTRINGEXACT, (WPARAM)-1, lParam, owner);
        if (found == CB_ERR) return CB_ERR;
        SendMessage(hwnd, CB_SETCURSEL, found, 0);
        return TRUE;
      }
      record->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      state->editSelStart = state->editSelEnd = 0;
      SyncWidget(hwnd);
      return TRUE;
    case CB_GETEDITSEL: {
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = (DWORD)state->editSelStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = (DWORD)state->editSelEnd;
      return MAKELRESULT(state->editSelStart, state->editSelEnd);
    }
    case CB_SETEDITSEL: {
      if (!HasEdit(*record)) return CB_ERR;
      int length = (int)record->text.size();
      // The signed casts keep -1 recognizable, and a negative position means the end of the text.
      // With 5 characters, (0, -1) gives 0 to 5 and (2, 9) is clamped to 2 to 5.
      int start = (SHORT)LOWORD(lParam), end = (SHORT)HIWORD(lParam);
      state->editSelStart = start < 0 ? length : std::min(start, length);
      state->editSelEnd = end < 0 ? length : std::min(end, length);
      SyncWidget(hwnd);
      return TRUE;
    }
    case CB_LIMITTEXT:
      state->limit = (UINT)wParam;
      SyncWidget(hwnd);
      return TRUE;
    case CB_SHOWDROPDOWN:
      // Only a real change notifies, so asking twice to show the list sends a single CBN_DROPDOWN.
      if ((wParam != 0) != state->dropped) {
        state->dropped = wParam != 0;
        NotifyParent(hwnd, state->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state->dropped;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SIZE: {
      // The height a combo is given includes its list; the window keeps the field's.
      int field = record->widget ? record->widget->sizeHint().height() : record->Height();
      // Given 120 pixels with a field of 24, dropHeight keeps 120 and the window shrinks to 24. A
      // later WM_SIZE with 24 finds nothing to do, which keeps the remembered 120 and stops the
      // resizing from repeating.
      if (record->Height() != field) {
        state->dropHeight = record->Height();
        record->rect.bottom = record->rect.top + field;
        PlaceWidget(*record);
      }
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void ComboUserSelect(HWND combo, int index) {
  ComboState* state = StateOf(combo);
  if (!state || index < 0 || index >= state->list.Count() || !IsWindowEnabled(combo)) return;
  // The selection is set before the parent hears of it, so its handlers already read the new entry
  // and text.
  SendMessage(combo, CB_SETCURSEL, index, 0);
  NotifyParent(combo, CBN_SELENDOK);
  NotifyParent(combo, CBN_SELCHANGE);
}

void ComboUserEdit(HWND combo, const std::u16string& text, bool fromWidget) {
  ComboState* state = StateOf(combo);
  WindowRecord* record = FindWindowRecord(combo);
  // A non-null state implies a record, so the state test has to come first. Unchanged text sends
  // no notifications.
  if (!state || !HasEdit(*record) || record->text == text) return;
  std::u16string accepted = text;
  if (state->limit && accepted.size() > state->limit) accepted.resize(state->limit);
  record->text = accepted;
  state->editSelStart = state->editSelEnd = (int)accepted.size();
  // Text typed in the widget is already on display, and a sync would move the caret to the end. It
  // is needed only when the text came from elsewhere or the limit shortened it: with a limit of 3,
  // "abcd" is put back as "abc".
  if (!fromWidget || accepted != text) SyncWidget(combo);
  NotifyParent(combo, CBN_EDITUPDATE);
  NotifyParent(combo, CBN_EDITCHANGE);
}

const WindowClass& ComboBoxClass() {
  static const WindowClass cls{u"COMBOBOX", &ComboProc, &CreateComboWidget, &SyncCombo, CBN_SETFOCUS, CBN_KILLFOCUS};
  return cls;
}

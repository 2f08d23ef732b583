// The LISTBOX class: the item model shown by a scroll area of our own, owner-drawn or
// plain, with mouse and keyboard selection, type-ahead and the owner messages.
#include <QAbstractScrollArea>
#include <QPainter>

#include "listbox_model.h"
#include "paint_bridge.h"
#include "user_input.h"
#include "scroll_bars.h"

namespace {

// The record owns the model through this state, so a model pointer or reference is good only as
// long as the record lives.
struct ListBoxState : ControlState {
  ListBoxModel model;
};


// The class is checked before the state is read, so the state of another kind of window is not
// taken for a ListBoxState. Gives null for a handle without a record.
ListBoxModel* ModelOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, u"LISTBOX") ? &record->State<ListBoxState>()->model : nullptr;
}

// The view of the model: it keeps only the window handle and looks the model up on each event, so
// an event after the record is gone does nothing. Refresh brings the scroll bar and margins in
// line with the model and asks for a repaint.
class ListBoxWidget : public QAbstractScrollArea {
 public:
  ListBoxWidget(HWND hwnd, QWidget* parent) : QAbstractScrollArea(parent), m_hwnd(hwnd) {
    setFocusPolicy(Qt::StrongFocus);
    // The window's own scroll bar (scroll_bars.h) takes the place of the area's.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }

  // The bar follows the entries (with WS_VSCROLL) and the rows are drawn left of it.
  void Refresh() {
    ListBoxModel* model = ModelOf(m_hwnd);
    WindowRecord* record = FindWindowRecord(m_hwnd);
    if (!model || !record) return;
    if (model->style & WS_VSCROLL) {
      // The range is set before the position, so that the position is judged against the current
      // number of entries.
      SetControlScrollRange(m_hwnd, SB_VERT, model->Count(), model->VisibleRows());
      SetScrollPos(m_hwnd, SB_VERT, model->Top(), TRUE);
    }
    // The frame already covers part of the bar's strip, so the margin makes up only the rest: a
    // bar of 17 and a frame of 2 leave 15. A changed margin resizes the viewport, which comes back
    // through resizeEvent with the new width.
    setViewportMargins(0, 0, ScrollBarShown(*record, SB_VERT) ? std::max(0, kScrollBarThickness - frameWidth()) : 0, 0);
    viewport()->update();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    // The model works with the viewport's size, without frame and bar, so it is stored before
    // Refresh reads the number of visible rows.
    if (ListBoxModel* model = ModelOf(m_hwnd)) {
      model->clientWidth = viewport()->width();
      model->clientHeight = viewport()->height();
      Refresh();
    }
  }

  void paintEvent(QPaintEvent*) override {
    ListBoxModel* model = ModelOf(m_hwnd);
    WindowRecord* record = FindWindowRecord(m_hwnd);
    if (!model || !record) return;
    bool focused = hasFocus();
    int first = model->Top();
    // One row more than the visible count, to cover a row cut off at the bottom: with 10 entries,
    // top 4 and 5 visible rows, 4 to 9 are drawn. An empty list gives -1, so neither row loop
    // runs.
    int last = std::min(model->Count() - 1, first + model->VisibleRows());
    // Rows are placed relative to the top entry: with top 4 and a height of 16, entry 6 starts at
    // y 32.
    auto rowRect = [&](int i) { return QRect(0, (i - first) * model->itemHeight, viewport()->width(), model->itemHeight); };
    // Multiple-selection lists keep a flag in each entry; the others have the one current
    // selection.
    auto isSelected = [&](int i) { return model->IsMultiple() ? model->At(i).selected : i == model->CurSel(); };
    {
      QPainter painter(viewport());
      painter.fillRect(viewport()->rect(), palette().base());
      // An owner-drawn list skips this loop but still gets the background fill above.
      for (int i = first; !model->IsOwnerDraw() && i <= last; ++i) {
        QRect row = rowRect(i);
        if (isSelected(i)) painter.fillRect(row, palette().highlight());
        painter.setPen(isSelected(i) ? palette().highlightedText().color() : palette().text().color());
        painter.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(model->At(i).text));
        if (focused && i == model->Caret()) painter.drawRect(row.adjusted(0, 0, -1, -1));
      }
    }
    if (!model->IsOwnerDraw()) return;
    // The owner draws through a DC on the viewport, once the painter above is gone.
    HDC dc = CreateWidgetDC(viewport());
    for (int i = first; i <= last; ++i) DrawOwnerItem(dc, *record, *model, i, rowRect(i), isSelected(i), focused && i == model->Caret());
    // An empty list with the focus has no row to mark, so the owner is asked to draw the focus for
    // entry -1 where the first row would be.
    if (model->Count() == 0 && focused) DrawOwnerItem(dc, *record, *model, -1, rowRect(first), false, true);
    DeleteWidgetDC(dc);
  }

 private:
  // The owner draws inside the SendMessage call, so the DC and the item structure need to live
  // only until it returns. An index of -1 stands for no entry: it sends ODA_FOCUS and no item
  // data.
  void DrawOwnerItem(HDC dc, const WindowRecord& record, const ListBoxModel& model, int index, QRect row,
                     bool selected, bool caret) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = record.id;
    item.itemID = (UINT)index;
    item.itemAction = index < 0 ? ODA_FOCUS : ODA_DRAWENTIRE;
    item.itemState = (selected ? ODS_SELECTED : 0) | (caret ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    item.hwndItem = m_hwnd;
    // RECT edges are exclusive while QRect::bottom() is not: a row at y 32 with height 16 needs
    // bottom 48, where QRect would answer 47. Hence the sums.
    item.rcItem = RECT{row.left(), row.top(), row.left() + row.width(), row.top() + row.height()};
    item.itemData = index >= 0 ? model.At(index).data : 0;
    item.hDC = dc;
    SendMessage(record.parent, WM_DRAWITEM, record.id, reinterpret_cast<LPARAM>(&item));
  }

  HWND m_hwnd;
};

QWidget* CreateListBoxWidget(WindowRecord& record, QWidget* parent) {
  auto state = std::make_unique<ListBoxState>();
  ListBoxModel& model = state->model;
  model.style = record.style;
  model.ctlId = record.id;
  model.hwnd = record.hwnd;
  // Moving the pointer does not move the state, so the model reference above stays valid. The
  // record takes the state before the widget is made, because the widget finds its model through
  // the record.
  record.state = std::move(state);
  auto* widget = new ListBoxWidget(record.hwnd, parent);
  // The font's height is the default; an owner-drawn list offers it to the parent, which may
  // change it.
  model.itemHeight = QFontMetrics(widget->font()).height();
  if (model.IsOwnerDraw() && record.parent) {
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, record.id, 0, 0, (UINT)model.itemHeight, 0};
    SendMessage(record.parent, WM_MEASUREITEM, record.id, reinterpret_cast<LPARAM>(&measure));
    // The parent is asked once, and its answer is the height of every row. Zero keeps the font's
    // height.
    if (measure.itemHeight > 0) model.itemHeight = (int)measure.itemHeight;
  }
  widget->setFrameShape((record.style & WS_BORDER) || (record.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) ? QFrame::StyledPanel : QFrame::NoFrame);
  return widget;
}

void SyncListBox(WindowRecord& record) {
  if (auto* widget = dynamic_cast<ListBoxWidget*>(record.widget.data())) widget->Refresh();
}

// Looks the record up again, since the window may have gone while the selection was changing.
// Without LBS_NOTIFY the parent hears nothing.
void NotifySelChange(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (record && (record->style & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

// Moves the caret by a key; selects it in single-selection lists.
void MoveCaret(HWND hwnd, ListBoxModel& model, UINT vk) {
  int n = model.Count();
  if (n == 0) return;
  // A page is one row less than is visible, so one row stays in sight as a guide: 5 visible rows
  // move the caret by 4. The lower bound keeps a very small list moving.
  int page = std::max(1, model.VisibleRows() - 1);
  int at = model.Caret();
  switch (vk) {
    case VK_UP: at -= 1; break;
    case VK_DOWN: at += 1; break;
    case VK_PRIOR: at -= page; break;
    case VK_NEXT: at += page; break;
    case VK_HOME: at = 0; break;
    case VK_END: at = n - 1; break;
    // Other keys leave caret and selection alone.
    default: return;
  }
  // Steps past either end stop at it: in 10 entries, a page of 4 from entry 8 gives 12, which
  // becomes 9.
  at = std::clamp(at, 0, n - 1);
  if (model.IsMultiple()) {
    // In multiple-selection lists the arrows move only the caret; the selection waits for the
    // space key. Sending the message also has ListBoxProc sync the widget.
    SendMessage(hwnd, LB_SETCARETINDEX, at, 0);
    return;
  }
  ListBoxUserClick(hwnd, at, false, false);
}

// Keys offered to the owner first with LBS_WANTKEYBOARDINPUT; -2 means it handled
// the key, -1 the default action, and an index acts on that entry.
int AskOwnerForItem(HWND hwnd, WindowRecord& record, ListBoxModel& model, UINT message, UINT key) {
  // Answers -1 when there is nobody to ask, so callers carry on with the default action.
  if (!(record.style & LBS_WANTKEYBOARDINPUT) || !record.parent) return -1;
  return (int)SendMessage(record.parent, message, MAKEWPARAM(key, model.Caret()), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  ListBoxModel& model = record->State<ListBoxState>()->model;
  // The LB_ messages are the model's work; what follows handles input and window messages, often
  // by sending LB_ messages back through here.
  if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) {
    ParentListOwner owner(record->parent);
    LRESULT result = model.Handle(message, wParam, lParam, owner);
    // These two queries change nothing, so they skip the refresh. The window is looked up again
    // because handling the message may have ended it.
    if (message != LB_GETTEXT && message != LB_GETCOUNT && FindWindowRecord(hwnd)) SyncWidget(hwnd);
    return result;
  }
  switch (message) {
    case WM_LBUTTONDOWN: {
      LRESULT hit = SendMessage(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      // The high word of the answer is nonzero when the point is outside the entries, and such a
      // press is ignored. The low word is the entry.
      if (!HIWORD(hit)) ListBoxUserClick(hwnd, LOWORD(hit), (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      LRESULT hit = SendMessage(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      if (!HIWORD(hit)) ListBoxUserDoubleClick(hwnd, LOWORD(hit));
      return 0;
    }
    case WM_KEYDOWN: {
      int answer = AskOwnerForItem(hwnd, *record, model, WM_VKEYTOITEM, (UINT)wParam);
      if (answer == -2) return 0;
      if (answer >= 0) {
        ListBoxUserClick(hwnd, answer, false, false);
        return 0;
      }
      MoveCaret(hwnd, model, (UINT)wParam);
      // Space is not one of MoveCaret's keys, so the caret is still in place, and its entry is
      // handled like a click with Ctrl held.
      if (wParam == VK_SPACE && model.IsMultiple()) ListBoxUserClick(hwnd, model.Caret(), true, false);
      return 0;
    }
    case WM_CHAR: {
      // Lists that hold strings search them by first character; only lists without strings ask the
      // owner. If neither gives an entry, the key does nothing.
      int answer = model.HasStrings() ? -1 : AskOwnerForItem(hwnd, *record, model, WM_CHARTOITEM, (UINT)wParam);
      if (answer == -2) return 0;
      if (answer < 0 && model.HasStrings()) answer = model.NextByFirstChar((char16_t)wParam);
      if (answer >= 0) ListBoxUserClick(hwnd, answer, false, false);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
      // SB_ENDSCROLL only tells that scrolling is over and brings no new position. Going through
      // LB_SETTOPINDEX updates the model first and then bar and rows.
      if (LOWORD(wParam) != SB_ENDSCROLL) SendMessage(hwnd, LB_SETTOPINDEX, (WPARAM)ScrolledPos(hwnd, SB_VERT, wParam, 1), 0);
      return 0;
    case WM_SIZE:
      if (auto* widget = dynamic_cast<ListBoxWidget*>(record->widget.data())) {
        int frame = widget->frameWidth();
        // The frame takes its width on both sides: 100 pixels with a frame of 2 leave 96. The
        // bound keeps a tiny window from giving a negative size.
        model.clientWidth = std::max(0, (int)LOWORD(lParam) - 2 * frame);
        model.clientHeight = std::max(0, (int)HIWORD(lParam) - 2 * frame);
        widget->Refresh();
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Mouse, keyboard and owner answers all select through here. The widget is synced before the
// parent is told, so its handler finds the list up to date, and only a real change is reported.
void ListBoxUserClick(HWND listBox, int index, bool ctrl, bool shift) {
  ListBoxModel* model = ModelOf(listBox);
  if (!model || !IsWindowEnabled(listBox)) return;
  bool changed = model->ClickAt(index, ctrl, shift);
  SyncWidget(listBox);
  if (changed) NotifySelChange(listBox);
}

void ListBoxUserDoubleClick(HWND listBox, int index) {
  // The first step is a plain click, so a changed selection is reported before LBN_DBLCLK. The
  // record is fetched after it, because the parent's handler may have destroyed the list.
  ListBoxUserClick(listBox, index, false, false);
  WindowRecord* record = FindWindowRecord(listBox);
  if (record && (record->style & LBS_NOTIFY)) NotifyParent(listBox, LBN_DBLCLK);
}

const WindowClass& ListBoxClass() {
  static const WindowClass cls{u"LISTBOX", &ListBoxProc, &CreateListBoxWidget, &SyncListBox, LBN_SETFOCUS, LBN_KILLFOCUS};
  return cls;
}

// List box items and the LB_* messages over them.
#include "listbox_model.h"

#include <algorithm>
#include <cstring>

#include "wchar16.h"

namespace {

char16_t Fold(char16_t ch) { return win::towlower(ch); }

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

}  // namespace

// Compares folded UTF-16 units one by one; when one text is a prefix of the other, the shorter
// sorts first. "Ab" against "abc" gives -1, and "AB" against "ab" gives 0.
int CompareListText(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// SendMessage waits for the parent, whose answer is the order: positive when the first item sorts
// after the second.
int ParentListOwner::CompareItems(COMPAREITEMSTRUCT& compare) {
  return (int)SendMessage(m_parent, WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare));
}

void ParentListOwner::DeleteItem(DELETEITEMSTRUCT& item) {
  SendMessage(m_parent, WM_DELETEITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// Owner-drawn lists without LBS_HASSTRINGS keep only a data value per item, so text parameters of
// the LB_* messages then carry that value instead of a pointer.
bool ListBoxModel::HasStrings() const { return !IsOwnerDraw() || (style & LBS_HASSTRINGS); }

int ListBoxModel::VisibleRows() const {
  if (clientHeight <= 0 || itemHeight <= 0) return Count();
  // The division drops a partly shown last row: a height of 100 with 16-pixel items gives 6. At
  // least one row counts, so a very low list can still scroll.
  return std::max(1, clientHeight / itemHeight);
}

void ListBoxModel::SetTop(int index) {
  // The last page stays full: 20 items with 6 visible rows allow a top index of at most 14.
  int last = std::max(0, Count() - VisibleRows());
  m_top = std::clamp(index, 0, last);
}

// Scrolls no further than needed. With 6 visible rows and top 0, asking for item 10 makes 5 the
// top, which puts item 10 on the last row.
void ListBoxModel::EnsureVisible(int index) {
  if (!Valid(index)) return;
  if (index < m_top) SetTop(index);
  else if (index >= m_top + VisibleRows()) SetTop(index - VisibleRows() + 1);
}

int ListBoxModel::SortedPosition(const Item& item, ListBoxOwner& owner) {
  // Binary search for the first item that sorts after the new one.
  int lo = 0, hi = Count();
  // Needs a list already in order. Equal items send the search right, so a new item lands after
  // its equals: adding "c" to a, c, e checks index 1, then 2, and returns 2.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int order;
    if (HasStrings()) {
      order = CompareListText(m_items[mid].text, item.text);
    } else {
      // The new item has no index yet, so its id is passed as -1.
      COMPAREITEMSTRUCT compare{ctlType, ctlId, hwnd, (UINT)mid, m_items[mid].data, (UINT)-1, item.data, 0};
      order = owner.CompareItems(compare);
    }
    if (order > 0) hi = mid; else lo = mid + 1;
  }
  return lo;
}

int ListBoxModel::Insert(int index, LPARAM textOrData, ListBoxOwner& owner, bool sorted) {
  Item item;
  if (HasStrings()) {
    item.text = textOrData ? reinterpret_cast<LPCWSTR>(textOrData) : u"";
  } else {
    item.data = (ULONG_PTR)textOrData;
  }
  if (sorted) index = SortedPosition(item, owner);
  // LB_ADDSTRING without sorting passes -1, which appends here, as does an index beyond the end.
  if (index < 0 || index > Count()) index = Count();
  m_items.insert(m_items.begin() + index, item);
  // The selection stays on the same entry by moving down with it. The caret does not move when it
  // equals the index, so the first item added to an empty list leaves it at 0.
  if (m_curSel >= index) ++m_curSel;
  if (m_caret > index) ++m_caret;
  return index;
}

int ListBoxModel::Find(int startAfter, LPARAM textOrData, bool exact) const {
  int n = Count();
  if (n == 0) return LB_ERR;
  // The search begins after startAfter, wraps round and tests startAfter itself last: with 5 items
  // and startAfter 3 the order is 4, 0, 1, 2, 3. A value of -1 begins at item 0.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  std::u16string wanted = HasStrings() && textOrData ? reinterpret_cast<LPCWSTR>(textOrData) : u"";
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    bool match = HasStrings() ? (exact ? CompareListText(m_items[i].text, wanted) == 0 : StartsWithNoCase(m_items[i].text, wanted))
                              : m_items[i].data == (ULONG_PTR)textOrData;
    if (match) return i;
  }
  return LB_ERR;
}

// The index must be valid; callers check it. The item is copied before the erase because the owner
// still needs its data, and the owner is told once the model is consistent again.
void ListBoxModel::Delete(int index, ListBoxOwner& owner) {
  Item removed = m_items[index];
  m_items.erase(m_items.begin() + index);
  if (m_curSel == index) m_curSel = -1;
  else if (m_curSel > index) --m_curSel;
  // A caret past the removed item, or left beyond the end, steps back by one. Deleting the last of
  // 3 items with the caret on it moves the caret from 2 to 1.
  if (m_caret > index || m_caret >= Count()) m_caret = std::max(0, m_caret - 1);
  // Fewer items may lower the highest allowed top index, so it is clamped again.
  SetTop(m_top);
  if (IsOwnerDraw()) {
    DELETEITEMSTRUCT item{ctlType, ctlId, (UINT)index, hwnd, removed.data};
    owner.DeleteItem(item);
  }
}

bool ListBoxModel::ClickAt(int index, bool ctrl, bool shift) {
  if (!Valid(index) || (style & LBS_NOSEL)) return false;
  m_caret = index;
  EnsureVisible(index);
  if (!IsMultiple()) {
    m_curSel = index;
    return true;  // a click reports a selection change even on the same entry
  }
  // Toggling also moves the anchor, from which a later shift-click measures its range.
  if ((style & LBS_MULTIPLESEL) || ctrl) {
    m_items[index].selected = !m_items[index].selected;
    m_anchor = index;
    return true;
  }
  // A shift-click leaves the anchor alone, so successive ones pivot on it: with anchor 2, a click
  // on 5 selects 2 to 5, and then one on 1 selects 1 to 2.
  int from = shift ? std::min(m_anchor, index) : index, to = shift ? std::max(m_anchor, index) : index;
  for (int i = 0; i < Count(); ++i) m_items[i].selected = i >= from && i <= to;
  if (!shift) m_anchor = index;
  return true;
}

int ListBoxModel::NextByFirstChar(char16_t ch) const {
  int n = Count();
  // Starts one past the caret and tries the caret's own entry last: with 4 items and caret 1 the
  // order is 2, 3, 0, 1.
  for (int k = 1; k <= n; ++k) {
    int i = (m_caret + k) % n;
    if (!m_items[i].text.empty() && Fold(m_items[i].text[0]) == Fold(ch)) return i;
  }
  return -1;
}

LRESULT ListBoxModel::Handle(UINT message, WPARAM wParam, LPARAM lParam, ListBoxOwner& owner) {
  // The cast through INT_PTR keeps a WPARAM of -1 as -1, which searches and LB_SETCURSEL rely on.
  int index = (int)(INT_PTR)wParam;
  switch (message) {
    case LB_ADDSTRING:
      return Insert(-1, lParam, owner, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(index, lParam, owner, false);
    case LB_DELETESTRING:
      if (!Valid(index)) return LB_ERR;
      Delete(index, owner);
      return Count();
    // Items go from the end, so no remaining item has to shift and the owner gets each one's true
    // index.
    case LB_RESETCONTENT:
      while (Count() > 0) Delete(Count() - 1, owner);
      m_curSel = -1;
      m_caret = m_top = m_anchor = 0;
      return 0;
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXT: {
      if (!Valid(index) || !lParam) return LB_ERR;
      if (!HasStrings()) {
        std::memcpy(reinterpret_cast<void*>(lParam), &m_items[index].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      const std::u16string& text = m_items[index].text;
      // No buffer size is passed: the caller must provide room for the LB_GETTEXTLEN result plus
      // the terminator.
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      std::copy(text.begin(), text.end(), out);
      out[text.size()] = 0;
      return (LRESULT)text.size();
    }
    case LB_GETTEXTLEN:
      if (!Valid(index)) return LB_ERR;
      return HasStrings() ? (LRESULT)m_items[index].text.size() : (LRESULT)sizeof(ULONG_PTR);
    case LB_GETITEMDATA:
      return Valid(index) ? (LRESULT)m_items[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      m_items[index].data = (ULONG_PTR)lParam;
      return LB_OKAY;
    case LB_FINDSTRING:
      return Find(index, lParam, false);
    case LB_FINDSTRINGEXACT:
      return Find(index, lParam, true);
    case LB_SELECTSTRING: {
      int found = Find(index, lParam, false);
      if (found == LB_ERR) return LB_ERR;
      // With multiple selection the match is reported without changing selection, caret or top.
      if (IsMultiple()) return found;
      m_curSel = m_caret = found;
      EnsureVisible(found);
      return found;
    }
    case LB_SETCURSEL:
      if (IsMultiple()) return LB_ERR;
      // An index of -1 is the usual way to clear the selection, and it answers LB_ERR even though
      // the clearing worked.
      if (!Valid(index)) {
        m_curSel = -1;
        return LB_ERR;
      }
      m_curSel = m_caret = index;
      EnsureVisible(index);
      return index;
    case LB_GETCURSEL:
      if (IsMultiple()) return Count() ? m_caret : LB_ERR;
      return m_curSel;
    case LB_GETSEL:
      if (!Valid(index)) return LB_ERR;
      return IsMultiple() ? (m_items[index].selected ? 1 : 0) : (index == m_curSel ? 1 : 0);
    case LB_SETSEL: {
      if (!IsMultiple()) return LB_ERR;
      // Here the item comes in lParam and the new state in wParam; -1 addresses every item.
      int item = (int)lParam;
      if (item == -1) {
        for (Item& it : m_items) it.selected = wParam != 0;
        return LB_OKAY;
      }
      if (!Valid(item)) return LB_ERR;
      m_items[item].selected = wParam != 0;
      return LB_OKAY;
    }
    case LB_GETSELCOUNT:
      if (!IsMultiple()) return LB_ERR;
      return std::count_if(m_items.begin(), m_items.end(), [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
      if (!IsMultiple()) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // For this message, index holds the capacity of the caller's array, not an item.
      for (int i = 0; i < Count() && n < index; ++i) {
        if (m_items[i].selected) out[n++] = i;
      }
      return n;
    }
    case LB_GETTOPINDEX:
      return m_top;
    case LB_SETTOPINDEX:
      if (!Valid(index) && !(index == 0 && Count() == 0)) return LB_ERR;
      SetTop(index);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return m_caret;
    case LB_SETCARETINDEX:
      if (!Valid(index)) return LB_ERR;
      m_caret = index;
      if (!lParam) EnsureVisible(index);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      if (!Valid(index) || !lParam) return LB_ERR;
      // Rows scrolled off above get negative positions: with top 3 and 16-pixel items, item 1 lies
      // at -32.
      int y = (index - m_top) * itemHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{0, y, clientWidth, y + itemHeight};
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      // The signed casts keep points left of or above the list negative.
      int x = (SHORT)LOWORD(lParam), y = (SHORT)HIWORD(lParam);
      if (Count() == 0) return MAKELRESULT(0, 1);
      // Division truncates towards zero, so a small negative y would land in row 0; it is set to
      // -1 instead.
      int row = y < 0 ? -1 : y / std::max(1, itemHeight);
      int item = m_top + row;
      bool outside = y < 0 || item >= Count() || x < 0 || (clientWidth > 0 && x >= clientWidth) ||
                     (clientHeight > 0 && y >= clientHeight);
      // The nearest item is answered even for a point outside, with the high word set to 1. With
      // 10 items of 16 pixels and top 0, y = 200 gives row 12, clamped to item 9.
      item = std::clamp(item, 0, Count() - 1);
      return MAKELRESULT(item, outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT:
      if (lParam <= 0 || lParam > 255) return LB_ERR;
      itemHeight = (int)lParam;
      // Lower rows let more items fit, which can reduce the highest allowed top index.
      SetTop(m_top);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return itemHeight;
    default:
      return LB_ERR;
  }
}

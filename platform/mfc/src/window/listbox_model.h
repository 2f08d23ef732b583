// The items of a list box (and of a combo box's list): texts or item data, selection,
// caret and top index, and the LB_* messages over them. It needs no window, so a list
// box object can serve as a hidden container; the owner answers compares and deletes.
#pragma once
#include <string>
#include <vector>

#include "winuser.h"

// The owner of owner-drawn items: orders items without strings and frees item data.
class ListBoxOwner {
 public:
  virtual ~ListBoxOwner() = default;
  virtual int CompareItems(COMPAREITEMSTRUCT& compare) = 0;
  virtual void DeleteItem(DELETEITEMSTRUCT& item) = 0;
};

// The owner of a list in a window is the window's parent: compares and deletes are sent
// to it as WM_COMPAREITEM and WM_DELETEITEM.
class ParentListOwner : public ListBoxOwner {
 public:
  explicit ParentListOwner(HWND parent) : m_parent(parent) {}
  int CompareItems(COMPAREITEMSTRUCT& compare) override;
  void DeleteItem(DELETEITEMSTRUCT& item) override;

 private:
  HWND m_parent;
};

class ListBoxModel {
 public:
  struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false;
  };

  DWORD style = 0;           // LBS_* (combo lists translate their CBS_* here)
  UINT ctlType = ODT_LISTBOX;
  UINT ctlId = 0;
  HWND hwnd = nullptr;       // nullptr for a window-less model
  int itemHeight = 16;
  int clientWidth = 0;
  int clientHeight = 0;      // 0: every item counts as visible

  // Handles one LB_* message; other messages answer LB_ERR.
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, ListBoxOwner& owner);

  // State read by the widget and the user routines.
  int Count() const { return (int)m_items.size(); }
  const Item& At(int index) const { return m_items[index]; }
  bool HasStrings() const;
  bool IsMultiple() const { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool IsOwnerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  int CurSel() const { return m_curSel; }
  int Caret() const { return m_caret; }
  int Top() const { return m_top; }
  int VisibleRows() const;

  // User actions: each returns true when the selection changed.
  bool ClickAt(int index, bool ctrl, bool shift);
  // Circular type-ahead: the next entry after the caret whose text starts with ch.
  int NextByFirstChar(char16_t ch) const;
  void EnsureVisible(int index);

 private:
  int Insert(int index, LPARAM textOrData, ListBoxOwner& owner, bool sorted);
  int SortedPosition(const Item& item, ListBoxOwner& owner);
  int Find(int startAfter, LPARAM textOrData, bool exact) const;
  void Delete(int index, ListBoxOwner& owner);
  void SetTop(int index);
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  std::vector<Item> m_items;
  int m_curSel = -1;
  int m_caret = 0;
  int m_anchor = 0;
  int m_top = 0;
};

// Compares two texts the way sorted lists and searches do (case-insensitive).
int CompareListText(const std::u16string& a, const std::u16string& b);

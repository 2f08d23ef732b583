// List boxes with and without a window: sorting, searching, selection, item data, owner
// compares and deletes, geometry, multiple selection and type-ahead.
#include <gtest/gtest.h>

#include "afxwin.h"

namespace {

// A window-less owner-drawn list that orders its data by value and records deletions.
class CNumberList : public CListBox {
 public:
  // Item data in the order of the DeleteItem calls, so a test can tell which entries were dropped
  // and how many.
  std::vector<ULONG_PTR> deleted;
  // Compares the raw values, so 1 against 5 gives -1. Subtracting would go wrong here, since
  // ULONG_PTR is unsigned and 1 - 5 wraps to a huge number.
  int CompareItem(LPCOMPAREITEMSTRUCT compare) override {
    return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
  }
  void DeleteItem(LPDELETEITEMSTRUCT item) override { deleted.push_back(item->itemData); }
};

TEST(ListBoxTest, WindowlessStringListSortsSearchesAndSelects) {
  CListBox list;
  list.SetModelStyle(LBS_SORT);
  // Added out of order; the sorted result is Apple, apricot, fig, pear, and the indexes below
  // refer to that order.
  for (const char16_t* name : {u"pear", u"Apple", u"fig", u"apricot"}) list.AddString(name);
  ASSERT_EQ(list.GetCount(), 4);
  CString text;
  list.GetText(0, text);
  EXPECT_EQ(text, u"Apple");  // sorted without regard to case
  list.GetText(3, text);
  EXPECT_EQ(text, u"pear");
  // Prefix search starts after the given entry and wraps around.
  EXPECT_EQ(list.FindString(-1, u"ap"), 0);
  EXPECT_EQ(list.FindString(0, u"AP"), 1);
  // After entry 1 come fig and pear, which do not match, so the search wraps to Apple at 0.
  EXPECT_EQ(list.FindString(1, u"ap"), 0);
  EXPECT_EQ(list.FindStringExact(-1, u"FIG"), 2);
  // An exact search needs the whole string, so a mere prefix of "fig" finds nothing.
  EXPECT_EQ(list.FindStringExact(-1, u"fi"), LB_ERR);
  EXPECT_EQ(list.SelectString(-1, u"f"), 2);
  EXPECT_EQ(list.GetCurSel(), 2);
  list.SetItemData(2, 99);
  EXPECT_EQ(list.GetItemData(2), 99u);
  // The return value is the number of entries left, not the deleted index.
  EXPECT_EQ(list.DeleteString(0), 3);
  EXPECT_EQ(list.GetCurSel(), 1);  // the selection moves with its entry
  // Only three entries remain, so 7 is out of range: the call fails and also clears the selection.
  EXPECT_EQ(list.SetCurSel(7), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.GetTextLen(9), LB_ERR);
}

TEST(ListBoxTest, WindowlessOwnerListAsksItsObjectToCompareAndDelete) {
  CNumberList list;
  list.SetModelStyle(LBS_OWNERDRAWFIXED | LBS_SORT);
  // The numbers travel in the string pointer argument. Without LBS_HASSTRINGS the list keeps that
  // value as item data, and it must never be read as text.
  for (ULONG_PTR n : {5u, 1u, 9u, 3u}) list.AddString(reinterpret_cast<LPCWSTR>(n));
  std::vector<ULONG_PTR> order;
  for (int i = 0; i < list.GetCount(); ++i) order.push_back(list.GetItemData(i));
  EXPECT_EQ(order, (std::vector<ULONG_PTR>{1, 3, 5, 9}));
  EXPECT_EQ(list.FindString(-1, reinterpret_cast<LPCWSTR>(9)), 3);  // data compared without strings
  list.DeleteString(1);
  EXPECT_EQ(list.deleted, std::vector<ULONG_PTR>{3});
  list.ResetContent();
  // The one deletion above plus the three entries still present (1, 5 and 9) make four calls.
  EXPECT_EQ(list.deleted.size(), 4u);
  EXPECT_EQ(list.GetCount(), 0);
}

class ListBoxWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = CreateWindowW(u"KorvaneTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
  }
  // Destroying the parent also destroys its child lists, so the tests do not clean those up
  // themselves.
  void TearDown() override { DestroyWindow(m_parent); }
  HWND MakeList(DWORD style) {
    return CreateWindowW(u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 0, 0, 120, 100, m_parent,
                         reinterpret_cast<HMENU>(7), nullptr, nullptr);
  }
  HWND m_parent = nullptr;
};

TEST_F(ListBoxWindowTest, ItemGeometryFollowsTopIndexAndItemHeight) {
  // Keeps the height at 100 instead of letting the list shrink to whole rows.
  HWND list = MakeList(LBS_NOINTEGRALHEIGHT);
  for (int i = 0; i < 20; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"row"));
  SendMessage(list, LB_SETITEMHEIGHT, 0, 10);
  SendMessage(list, LB_SETTOPINDEX, 5, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
  RECT r{};
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  // Row 7 is two rows below top index 5, so it starts at 2 * 10 = 20.
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 30);
  // y = 25 falls in the third visible row: 5 + 25 / 10 = 7.
  LRESULT hit = SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 25));
  EXPECT_EQ(LOWORD(hit), 7);
  EXPECT_EQ(HIWORD(hit), 0);
  hit = SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5000));
  EXPECT_EQ(HIWORD(hit), 1);  // below the last row
  // Making the caret visible scrolls it into view.
  SendMessage(list, LB_SETCARETINDEX, 19, FALSE);
  // Ten rows of height 10 fit, so top index 5 shows rows 5 to 14 and row 19 needs a scroll.
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
}

TEST_F(ListBoxWindowTest, MultipleSelectionTogglesOnClick) {
  HWND list = MakeList(LBS_MULTIPLESEL);
  for (const char16_t* s : {u"a", u"b", u"c"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT row{};
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, row.top + 1));
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, row.top + 1));
  int items[3] = {};
  // The 3 is the capacity of the array; the result is the number of indexes written.
  ASSERT_EQ(SendMessage(list, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 2);
  // The rectangle is still that of row 2, so this second click deselects it and leaves only row 1.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, row.top + 1));
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR);  // single-selection call
}

TEST_F(ListBoxWindowTest, TypeAheadCyclesThroughEntriesStartingWithTheKey) {
  HWND list = MakeList(0);
  for (const char16_t* s : {u"Banana", u"apple", u"blueberry", u"cherry"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The list is unsorted and nothing is selected yet, but the search passes over Banana at 0 and
  // stops at blueberry.
  SendMessage(list, WM_CHAR, 'b', 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // Continues after entry 2, passes cherry and wraps to Banana; the case of the key does not
  // matter.
  SendMessage(list, WM_CHAR, 'B', 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  SendMessage(list, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
}

}  // namespace

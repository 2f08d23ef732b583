// Editing in a list view as the user does it: the label edit opened by a second click on
// a selected label, which the owner may refuse, ended by Enter, Escape or a scroll, the row
// taking the text only when the owner agrees; and an in-place combo over a row's second
// column whose pick reaches the owner as the end of a label edit.
#include <gtest/gtest.h>

#include <optional>

#include "afxcmn.h"
#include "afxdriver.h"

namespace {

constexpr UINT kListId = 4044;
constexpr UINT kComboId = 4045;

// The list's owner: answers the label edit notifications as it is told and records them.
class CEditHost : public CWnd {
 public:
  CListCtrl m_list;
  bool m_refuseBegin = false;
  BOOL m_acceptEnd = TRUE;
  int m_begins = 0;
  std::vector<std::optional<std::u16string>> m_ends;  // the new text, or none (cancelled)
  std::vector<int> m_endRows;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
    if (info->hdr.idFrom != kListId) return CWnd::OnNotify(wParam, lParam, result);
    if (info->hdr.code == LVN_BEGINLABELEDITW) {
      ++m_begins;
      *result = m_refuseBegin;
      return TRUE;
    }
    if (info->hdr.code != LVN_ENDLABELEDITW) return CWnd::OnNotify(wParam, lParam, result);
    m_ends.push_back(info->item.pszText ? std::optional<std::u16string>(info->item.pszText) : std::nullopt);
    m_endRows.push_back(info->item.iItem);
    *result = m_acceptEnd;
    // The in-place combo names the column it edited; the owner stores that text itself.
    if (info->item.iSubItem > 0 && info->item.pszText) {
      ::SendMessage(info->hdr.hwndFrom, LVM_SETITEMTEXTW, (WPARAM)info->item.iItem, reinterpret_cast<LPARAM>(&info->item));
    }
    return TRUE;
  }
};

class ListEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, u"EditHost", u"Edit", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
    ASSERT_TRUE(m_host.m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 200), &m_host, kListId));
    m_host.m_list.InsertColumn(0, u"Name", LVCFMT_LEFT, 150);
    m_host.m_list.InsertColumn(1, u"Kind", LVCFMT_LEFT, 150);
    for (const char16_t* name : {u"Main form", u"Side form", u"Footer"}) m_host.m_list.InsertItem(m_host.m_list.GetItemCount(), name);
  }

  CScriptedDriver m_driver;
  CEditHost m_host;
};

TEST_F(ListEditTest, TheRowTakesTheEditedTextOnlyWhenTheOwnerAgrees) {
  struct Case {
    const char* name;
    UINT endKey;
    BOOL ownerAnswer;
    std::optional<std::u16string> heard;
    std::u16string shown;
  };
  const Case cases[] = {{"enter, accepted", VK_RETURN, TRUE, u"Renamed", u"Renamed"},
                        {"enter, refused", VK_RETURN, FALSE, u"Renamed", u"Side form"},
                        {"escape", VK_ESCAPE, TRUE, std::nullopt, u"Side form"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_host.m_list.SetItemText(1, 0, u"Side form");
    m_host.m_acceptEnd = c.ownerAnswer;
    m_host.m_ends.clear();
    CDialogHandle host(m_host.GetSafeHwnd());
    ASSERT_TRUE(host.EditLabel(kListId, 1, u"Renamed", c.endKey));
    ASSERT_EQ(m_host.m_ends.size(), 1u);
    EXPECT_EQ(m_host.m_ends[0], c.heard);
    EXPECT_EQ(m_host.m_endRows[0], 1);
    EXPECT_EQ(host.CellText(kListId, 1, 0), c.shown);
    EXPECT_EQ(m_host.m_list.GetEditControl(), nullptr);  // the edit is gone
    EXPECT_EQ(GetFocus(), m_host.m_list.GetSafeHwnd());
  }
  EXPECT_EQ(m_driver.Finish(), "");
}

TEST_F(ListEditTest, TheOwnerMayRefuseTheEditAndAScrollEndsIt) {
  CDialogHandle host(m_host.GetSafeHwnd());
  m_host.m_refuseBegin = true;
  EXPECT_FALSE(host.EditLabel(kListId, 0, u"Never"));
  EXPECT_NE(m_driver.Finish(), "");
  EXPECT_EQ(m_host.m_list.EditLabel(0), nullptr);
  EXPECT_EQ(m_host.m_begins, 2);
  EXPECT_TRUE(m_host.m_ends.empty());

  // Opened by the program over the label; a scroll ends it with the text typed so far.
  m_host.m_refuseBegin = false;
  CEdit* edit = m_host.m_list.EditLabel(2);
  ASSERT_NE(edit, nullptr);
  RECT label{LVIR_LABEL, 0, 0, 0}, shown{};
  m_host.m_list.GetItemRect(2, &label, LVIR_LABEL);
  ::GetWindowRect(edit->GetSafeHwnd(), &shown);
  m_host.m_list.ScreenToClient(&shown);
  EXPECT_EQ(shown.left, label.left);
  EXPECT_EQ(shown.top, label.top);
  EXPECT_EQ(GetFocus(), edit->GetSafeHwnd());
  ::SetWindowTextW(edit->GetSafeHwnd(), u"Page footer");
  m_host.m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  ASSERT_EQ(m_host.m_ends.size(), 1u);
  EXPECT_EQ(m_host.m_ends[0], std::optional<std::u16string>(u"Page footer"));
  EXPECT_EQ(host.CellText(kListId, 2, 0), u"Page footer");
  EXPECT_EQ(m_host.m_list.GetEditControl(), nullptr);
}

// A list whose left click opens a combo over the row's second column, from the first
// column's right edge + 4 to the second's right edge - 3, scrolled sideways into view
// first; the pick ends the edit as LVN_ENDLABELEDIT to the list's owner.
class CComboList : public CListCtrl {
 public:
  CComboBox m_combo;
  int m_row = -1;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != kComboId || HIWORD(wParam) != CBN_SELCHANGE) return CListCtrl::OnCommand(wParam, lParam);
    CString picked;
    m_combo.GetLBText(m_combo.GetCurSel(), picked);
    std::u16string text(picked);
    NMLVDISPINFOW end{};
    end.hdr = NMHDR{m_hWnd, (UINT_PTR)GetDlgCtrlID(), LVN_ENDLABELEDITW};
    end.item.mask = LVIF_TEXT;
    end.item.iItem = m_row;
    end.item.iSubItem = 1;
    end.item.pszText = text.data();
    m_combo.DestroyWindow();
    GetParent()->SendMessage(WM_NOTIFY, end.hdr.idFrom, reinterpret_cast<LPARAM>(&end));
    return TRUE;
  }

 protected:
  void OnLButtonDown(UINT flags, CPoint point) {
    Default();
    int row = HitTest(point);
    if (row < 0) return;
    EnsureVisible(row, FALSE);
    CRect cell;
    GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
    CRect client;
    GetClientRect(&client);
    if (cell.right - 3 > client.right) {
      Scroll(CSize(cell.right - 3 - client.right, 0));
      GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
    }
    m_row = row;
    m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(cell.left + 4, cell.top, cell.right - 3, cell.top + 120), this, kComboId);
    for (const char16_t* kind : {u"Form", u"Page", u"View"}) m_combo.AddString(kind);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboList, CListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(InPlaceComboTest, APickInTheComboOverTheSecondColumnSetsTheCell) {
  CScriptedDriver driver;
  CEditHost host;
  ASSERT_TRUE(host.CreateEx(0, u"ComboHost", u"Combo", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 200), nullptr, 0));
  CComboList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 260, 200), &host, kListId));
  list.InsertColumn(0, u"Name", LVCFMT_LEFT, 150);
  list.InsertColumn(1, u"Kind", LVCFMT_LEFT, 150);
  for (const char16_t* name : {u"Main form", u"Side form"}) list.InsertItem(list.GetItemCount(), name);
  CDialogHandle handle(host.GetSafeHwnd());

  ASSERT_TRUE(handle.ClickCell(kListId, 1, 0));
  ASSERT_NE(list.m_combo.GetSafeHwnd(), nullptr);
  // The second column reached past the right edge: the list scrolled sideways for it.
  CRect client, combo;
  list.GetClientRect(&client);
  EXPECT_GT(GetScrollPos(list.GetSafeHwnd(), SB_HORZ), 0);
  ::GetWindowRect(list.m_combo.GetSafeHwnd(), &combo);
  list.ScreenToClient(&combo);
  EXPECT_EQ(combo.left, 150 + 4 - GetScrollPos(list.GetSafeHwnd(), SB_HORZ));
  EXPECT_EQ(combo.right, client.right);
  EXPECT_EQ(handle.Count(kComboId), 3);

  ASSERT_TRUE(handle.Select(kComboId, 2));
  EXPECT_EQ(list.m_combo.GetSafeHwnd(), nullptr);
  ASSERT_EQ(host.m_ends.size(), 1u);
  EXPECT_EQ(host.m_ends[0], std::optional<std::u16string>(u"View"));
  EXPECT_EQ(handle.CellText(kListId, 1, 1), u"View");
  EXPECT_EQ(driver.Finish(), "");
  host.DestroyWindow();
}

}  // namespace

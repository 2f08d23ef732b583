// Edits and combo boxes through their messages: the log pattern of a read-only multi-line
// edit, combo searches and selection, and the combo's edit field as a child window.
#include <gtest/gtest.h>

#include "afxdriver.h"
#include "afxwin.h"
#include "winbase.h"
#include "winclipboard.h"
#include "sample_dialog.h"

namespace {

class EditComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent = CreateWindowW(u"KorvaneTestHost", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(m_parent); }
  HWND Make(LPCWSTR cls, DWORD style) {
    return CreateWindowW(cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, m_parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
  }
  HWND m_parent = nullptr;
};

// Appends a line the way the log window does: caret to the end, replace the empty
// selection, then the line break.
void AppendLine(CEdit& edit, LPCWSTR line) {
  int end = edit.GetWindowTextLength();
  edit.SetSel(end, end);
  edit.ReplaceSel(line);
  edit.ReplaceSel(u"\r\n");
}

TEST_F(EditComboTest, ReadOnlyLogAppendsLinesAndCountsThem) {
  CEdit log;
  ASSERT_TRUE(log.SubclassWindow(Make(u"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL)));
  AppendLine(log, u"first");
  AppendLine(log, u"second line");
  CString text;
  log.GetWindowText(text);
  EXPECT_EQ(text, u"first\r\nsecond line\r\n");
  EXPECT_EQ(log.GetLineCount(), 3);
  EXPECT_EQ(log.LineIndex(1), 7);
  EXPECT_EQ(log.LineLength(7), 11);
  EXPECT_EQ(log.LineFromChar(8), 1);
  log.SetSel(0, -1);
  int start = -1, end = -1;
  log.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, text.GetLength());
  EXPECT_TRUE(log.GetModify());
  // Ctrl+C copies the selection to the clipboard.
  log.SetSel(0, 5);
  log.Copy();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE copied = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(copied))), u"first");
  GlobalUnlock(copied);
  CloseClipboard();
  log.UnsubclassWindow();
}

TEST_F(EditComboTest, ComboSearchesWrapAndSelectionSetsTheText) {
  CComboBox combo;
  ASSERT_TRUE(combo.SubclassWindow(Make(u"COMBOBOX", CBS_DROPDOWN)));
  for (const char16_t* s : {u"alpha", u"beta", u"Alpha2"}) combo.AddString(s);
  combo.InsertString(0, u"zeta");
  EXPECT_EQ(combo.GetCount(), 4);
  EXPECT_EQ(combo.FindStringExact(1, u"ZETA"), 0);  // from entry 1, wrapping round
  EXPECT_EQ(combo.FindString(1, u"alp"), 3);
  EXPECT_EQ(combo.SetCurSel(2), 2);
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, u"beta");
  combo.SetWindowText(u"typed");
  EXPECT_EQ(combo.GetCurSel(), 2);  // the edit text leaves the list alone
  EXPECT_EQ(combo.SelectString(-1, u"zz"), CB_ERR);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
  combo.UnsubclassWindow();
}

TEST_F(EditComboTest, DropDownListsSortAndShowOnlyTheirEntries) {
  HWND list = Make(u"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT);
  for (const char16_t* s : {u"Views", u"Agents", u"Forms"}) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char16_t first[16] = {};
  SendMessage(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(std::u16string(first), u"Agents");
  EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Nothing")), CB_ERR);
  EXPECT_EQ(SendMessage(list, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"forms")), TRUE);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetWindow(list, GW_CHILD), nullptr);  // no edit field
}

// Counts the characters typed into a combo's edit field, as the open dialog's edit does.
class CCountingEdit : public CEdit {
 public:
  std::u16string typed;

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags) {
    typed += (char16_t)ch;
    CEdit::OnChar(ch, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(ComboEditTest, TheEditFieldIsTheComboFirstChildAndSeesTypedCharacters) {
  CScriptedDriver driver;
  CCountingEdit edit;
  driver.ExpectDialog(IDD_SAMPLE, [&](CDialogHandle& d) {
    HWND combo = d.Item(IDC_COLOUR);
    HWND child = GetWindow(combo, GW_CHILD);
    ASSERT_NE(child, nullptr);
    char16_t name[8] = {};
    GetClassNameW(child, name, 8);
    EXPECT_EQ(std::u16string(name), u"Edit");
    ASSERT_TRUE(edit.SubclassWindow(child));
    d.Type(IDC_COLOUR, u"Teal");
    CString text;
    edit.GetWindowText(text);  // the field's text is the combo's
    EXPECT_EQ(text, u"Teal");
    edit.UnsubclassWindow();
    d.Click(IDCANCEL);
  });
  CSampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(edit.typed, u"Teal");
  EXPECT_EQ(driver.Finish(), "");
}

}  // namespace

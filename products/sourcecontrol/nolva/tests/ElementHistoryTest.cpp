// The History and Recover dialogs over a real log: rows newest first with their kind
// images, labels on request, the buttons each selection allows, comparisons with their
// captions, the copy of rows, the Info dialog, and the roll-back and recovery they end in.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "DialogHost.h"
#include "DialogTestSupport.h"
#include "engine/dialogs/NolvaEngineDialogIds.h"
#include "engine/log/LogWriter.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/history/ElementHistory.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "OperationsFixture.h"
#include "winbase.h"
#include "winclipboard.h"

namespace {

// Fills a real log with check-ins, labels and deletions, then opens the History or Recover dialog
// over it and works it from a queued handler. CheckIn, Label and Deleted write an entry, take the
// last one of its kind as the new one, and have SetTime replace its time, so the row order follows
// the dates a test gives and not the clock. The log must be filled and the handler queued before
// ShowHistory or RecoverElement is called, since these return after the dialog has closed. They
// give 0 when the chosen entry was restored and a cancellation status otherwise. The helpers share
// m_logContext, which SetUp opens.
constexpr int LABEL_IMAGE = 2;

class ElementHistoryTest : public OperationsFixture {
 protected:
  void SetUp() override {
    OperationsFixture::SetUp();
    ASSERT_EQ(Engine().Cache().OpenLog(m_orders, m_logContext), 0u);
  }
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  // The element changed and checked in (kept checked out) at `when`; the entry's id.
  NOTEID CheckIn(NOTEID id, const std::string& body, const char* when) {
    Edit(id, body);
    // Keeping the element checked out lets a test call CheckIn again for the same id without a new
    // check-out.
    uint32_t options = CHECK_IN_KEEP_CHECKED_OUT;
    // The body doubles as the comment, so the comment column shows which version a row stands for.
    CKRVString comment(body.c_str());
    EXPECT_EQ(Engine().CheckInNote(m_orders, id, &comment, nullptr, &options, &m_logContext), 0u);
    // Read straight after the check-in, while the new entry is still the last of its kind.
    const NOTEID entry = LogEntries(NOLVA_LOG_HISTORY).back();
    SetTime(entry, when);
    return entry;
  }
  // Writes the label entry straight into the log. Its row shows the comment "baseline" and not the
  // label text, which is why the tests look for that word.
  NOTEID Label(NOTEID id, const char* label, const char* when) {
    CINAPNoteHandle note(Open(id), true);
    const NolvaVersionNumbers numbers{1, 0, 0};
    EXPECT_EQ(WriteLogDocument(m_logContext, note.handle, CKRVString("baseline"), nullptr, CKRVString(label), &numbers,
                               ANN, NOLVA_LOG_LABEL),
              0u);
    const NOTEID entry = LogEntries(NOLVA_LOG_LABEL).back();
    SetTime(entry, when);
    return entry;
  }
  // Creates an element, checks it out and deletes it through the engine. The comment is built from
  // the title, so "Customer" is logged with "gone Customer".
  NOTEID Deleted(const std::string& title, const char* when, uint16_t noteClass = NOTE_CLASS_FORM) {
    const NOTEID id = CheckedOut(AddDocument(m_orders, {{FIELD_TITLE, title}}, noteClass));
    CKRVString comment(("gone " + title).c_str());
    EXPECT_EQ(Engine().DeleteNote(m_orders, id, &comment, 0, &m_logContext), 0u);
    const NOTEID entry = LogEntries(NOLVA_LOG_DELETE).back();
    SetTime(entry, when);
    return entry;
  }
  // Overwrites the time of a saved entry. A failed ASSERT leaves this helper alone, so the calling
  // test goes on with the entry's own time.
  void SetTime(NOTEID entry, const char* when) {
    TIMEDATE time{};
    ASSERT_EQ(TextToTime(nullptr, nullptr, when, static_cast<uint16_t>(std::strlen(when)), &time), NOERROR);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_log, entry, 0, &note), NOERROR);
    ASSERT_EQ(ItemSetTime(note, SOURCE_CONTROL_TIME_ITEM, &time), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  // Reads one column from top to bottom in the order shown; an empty list gives an empty vector.
  static std::vector<std::u16string> Column(const CDialogHandle& d, int column) {
    std::vector<std::u16string> texts;
    const auto rows = static_cast<int>(SendMessage(d.Item(IDC_NOLVA_LIST), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) texts.push_back(d.CellText(IDC_NOLVA_LIST, row, column));
    return texts;
  }
  // The places the list layout gives with the Varix button and the check box above it.
  static void ExpectHistoryLayout(const CDialogHandle& d) {
    const RECT client = ClientRect(d.Hwnd()), varix = d.Rect(IDC_NOLVA_VARIX), check = d.Rect(IDC_NOLVA_SHOW_LABELS);
    const RECT caption = d.Rect(IDC_NOLVA_HISTORY_CAPTION);
    const int W = client.right, H = client.bottom;
    const int bw = varix.right - varix.left, bh = varix.bottom - varix.top, sh = caption.bottom - caption.top;
    ExpectRect(d, IDC_NOLVA_VARIX, 12, H - bh - 12, bw, bh);
    ExpectRect(d, IDCANCEL, W - bw - 12, H - bh - 12, bw, bh);
    // The two right-hand buttons stand 9 apart. With a client width of 500 and buttons 75 wide,
    // Cancel starts at 413 and OK at 329, ending at 404.
    ExpectRect(d, IDOK, W - 2 * bw - 21, H - bh - 12, bw, bh);
    ExpectRect(d, IDC_NOLVA_SHOW_LABELS, 12, H - 2 * bh - 12, check.right - check.left, check.bottom - check.top);
    // The list ends 10 above the check box. With H 400, bh 25 and sh 13 it starts at 36 and is 292
    // high, so it ends at 328, and the check box starts at 338.
    ExpectRect(d, IDC_NOLVA_LIST, 12, sh + 23, W - 24, H - 2 * bh - sh - 45);
  }
  static void SelectRows(CDialogHandle& d, const std::vector<int>& rows) {
    // The first click replaces the old selection and the later ones add to it. An empty vector
    // would leave the selection as it was.
    for (size_t k = 0; k < rows.size(); ++k) d.ClickCell(IDC_NOLVA_LIST, rows[k], 0, k > 0);
  }
  // Reads the clipboard as text of the character type that fits the format. The result is empty
  // when the clipboard cannot be opened or does not hold the format.
  template <typename Char>
  static std::basic_string<Char> Clipboard(UINT format) {
    std::basic_string<Char> text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(format)) {
      // The memory stays the clipboard's own, so the text is copied while it is locked and is
      // never freed here.
      text = static_cast<const Char*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }

  LogDbContext m_logContext;
  CScriptedDriver m_driver;
};

TEST_F(ElementHistoryTest, RowsNewestFirstLabelsOnRequestAndTheButtonsEachSelectionAllows) {
  const NOTEID id = CheckedOut(Form("Order"));
  CheckIn(id, "first", "2026-01-01 10:00:00");
  Label(id, "V1", "2026-01-02 10:00:00");
  CheckIn(id, "second", "2026-01-03 10:00:00");
  CheckIn(id, "third", "2026-01-04 10:00:00");
  m_driver.ExpectDialog(IDD_NOLVA_HISTORY, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_NOLVA_HISTORY_CAPTION), u"Form Order");
    // The label is already in the log but has no row until the check box is set.
    EXPECT_EQ(Column(d, 2), (std::vector<std::u16string>{u"third", u"second", u"first"}));
    EXPECT_EQ(d.CellImage(IDC_NOLVA_LIST, 0), 0);
    d.Check(IDC_NOLVA_SHOW_LABELS, BST_CHECKED);
    EXPECT_EQ(Column(d, 2), (std::vector<std::u16string>{u"third", u"second", u"baseline", u"first"}));
    EXPECT_EQ(d.CellImage(IDC_NOLVA_LIST, 2), LABEL_IMAGE);
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-history.png")));
    ExpectHistoryLayout(d);
    struct Case {
      std::vector<int> rows;
      bool rollback, varix;
    };
    // With labels shown, the rows are 0 third, 1 second, 2 baseline and 3 first. Roll-back wants a
    // single check-in, a comparison takes one or two, and a label in the selection disables both.
    const Case cases[] = {
        {{0}, true, true},        // one check-in
        {{2}, false, false},      // a label
        {{0, 1}, false, true},    // two check-ins
        {{0, 1, 3}, false, false},  // three rows
        {{0, 2}, false, false},   // a check-in and a label
    };
    for (const Case& c : cases) {
      SelectRows(d, c.rows);
      EXPECT_EQ(d.SelectedRows(IDC_NOLVA_LIST), c.rows);
      EXPECT_EQ(d.IsEnabled(IDOK), c.rollback) << c.rows.size() << " rows from " << c.rows[0];
      EXPECT_EQ(d.IsEnabled(IDC_NOLVA_VARIX), c.varix) << c.rows.size() << " rows from " << c.rows[0];
    }
    // Row 2, the label, is left out, so the copied text must hold the three check-ins.
    SelectRows(d, {0, 1, 3});
    d.PressKey(IDC_NOLVA_LIST, VK_CONTROL);
    d.PressKey(IDC_NOLVA_LIST, 'C');
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(ShowHistory(Engine(), m_orders, id), STATUS_OPERATION_CANCELLED);
  const std::u16string copied = Clipboard<char16_t>(CF_UNICODETEXT);
  EXPECT_EQ(std::count(copied.begin(), copied.end(), u'\n'), 3) << std::string(copied.begin(), copied.end());
  EXPECT_NE(copied.find(u", Ann Lee/Acme, third\r\n"), std::u16string::npos);
  // The last nine characters: comma, space, five letters and the line end. They show that the
  // oldest row comes last and nothing follows it.
  EXPECT_EQ(copied.substr(copied.size() - 9), u", first\r\n");
}

TEST_F(ElementHistoryTest, VarixComparesWithTheCurrentVersionOrTwoEntriesWithTheirCaptions) {
  const NOTEID id = CheckedOut(Form("Order"));
  CheckIn(id, "first", "2026-01-01 10:00:00");
  CheckIn(id, "second", "2026-01-03 10:00:00");
  std::vector<std::u16string> captions;
  // One handler serves both comparisons and appends two captions each time, left before right.
  auto readCaptions = [&](CDialogHandle& compare) {
    captions.push_back(compare.Text(IDC_DIFF_LEFT_ITEM));
    captions.push_back(compare.Text(IDC_DIFF_RIGHT_ITEM));
    compare.Click(IDOK);
  };
  // Declared outside the handler because the expected captions are put together after the dialog
  // has closed.
  std::u16string newest, oldest;
  m_driver.ExpectDialog(IDD_NOLVA_HISTORY, [&](CDialogHandle& d) {
    newest = d.CellText(IDC_NOLVA_LIST, 0, 0) + u" - second";
    oldest = d.CellText(IDC_NOLVA_LIST, 1, 0) + u" - first";
    // With one row selected, the current version is on the left and the chosen entry on the right.
    SelectRows(d, {1});
    m_driver.ExpectDialog(IDD_DIFF_MAIN, readCaptions);
    d.Click(IDC_NOLVA_VARIX);
    // With two rows selected, the newer entry is on the left and the older on the right.
    SelectRows(d, {0, 1});
    m_driver.ExpectDialog(IDD_DIFF_MAIN, readCaptions);
    d.Click(IDC_NOLVA_VARIX);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(ShowHistory(Engine(), m_orders, id), STATUS_OPERATION_CANCELLED);
  EXPECT_EQ(captions, (std::vector<std::u16string>{u" Current Version", u" " + oldest, u" " + newest, u" " + oldest}));
}

TEST_F(ElementHistoryTest, InfoDialogShowsTheEntryAndADeletedEntryIsReportedInstead) {
  const NOTEID id = CheckedOut(Form("Order"));
  CheckIn(id, "first", "2026-01-01 10:00:00");
  const NOTEID second = CheckIn(id, "second", "2026-01-03 10:00:00");
  std::u16string when;
  m_driver.ExpectDialog(IDD_NOLVA_HISTORY, [&](CDialogHandle& d) {
    when = d.CellText(IDC_NOLVA_LIST, 1, 0);
    m_driver.ExpectDialog(IDD_NOLVA_INFO, [&](CDialogHandle& info) {
      EXPECT_EQ(info.Text(IDC_NOLVA_INFO_ELEMENT), u"Form Order");
      EXPECT_EQ(info.Text(IDC_NOLVA_INFO_DATE), when);
      EXPECT_EQ(info.Text(IDC_NOLVA_INFO_USER), u"Ann Lee/Acme");
      EXPECT_EQ(info.Text(IDC_NOLVA_INFO_COMMENT), u"first");
      EXPECT_TRUE(info.Screenshot(ScreenshotPath("nolva-info.png")));
      info.Click(IDC_NOLVA_INFO_COPY);
      info.Click(IDOK);
    });
    d.DoubleClickCell(IDC_NOLVA_LIST, 1, 0);
    // The entry is deleted from the log while its row is still in the open list, so the next
    // double click meets a row with nothing behind it. No Info dialog is queued for that click;
    // one error line is expected instead.
    ASSERT_EQ(NoteDelete(m_log, second, 0), NOERROR);
    d.DoubleClickCell(IDC_NOLVA_LIST, 0, 0);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(ShowHistory(Engine(), m_orders, id), STATUS_OPERATION_CANCELLED);
  EXPECT_EQ(Clipboard<char>(CF_TEXT), "Form Order, " + std::string(when.begin(), when.end()) + ", Ann Lee/Acme, first\r\n");
  ASSERT_EQ(m_lines.size(), 1u);
  EXPECT_EQ(m_lines[0].first, HUI_LEVEL_ERROR);
}

TEST_F(ElementHistoryTest, AnElementWithoutEntriesShowsTheMessageAndNoChoice) {
  // Never checked in, so the log has no entry for it. No dialog is queued, because the message
  // must come in its place.
  const NOTEID id = Form("Order");
  EXPECT_EQ(ShowHistory(Engine(), m_orders, id), STATUS_OPERATION_CANCELLED);
  EXPECT_EQ(Asked(MSG_NOLVA_NO_HISTORY), 1);
}

TEST_F(ElementHistoryTest, RollbackRestoresTheChosenEntry) {
  const NOTEID id = CheckedOut(Form("Order"));
  CheckIn(id, "v1", "2026-01-01 10:00:00");
  CheckIn(id, "v2", "2026-01-03 10:00:00");
  // This last edit is not checked in, so the roll-back has to replace work that the log does not
  // hold.
  Edit(id, "v3");
  m_driver.ExpectDialog(IDD_NOLVA_HISTORY, [&](CDialogHandle& d) {
    // Row 0 is v2 and row 1 is v1, the newest being on top.
    SelectRows(d, {1});
    d.Click(IDOK);
  });
  EXPECT_EQ(ShowHistory(Engine(), m_orders, id), 0u);
  EXPECT_EQ(Text(id, "Body"), "v1");
}

TEST_F(ElementHistoryTest, RecoverListsDeletionsNewestFirstAndBringsTheChosenOneBack) {
  Deleted("Invoice", "2026-01-01 10:00:00");
  Deleted("Orders by date", "2026-01-02 10:00:00", NOTE_CLASS_VIEW);
  Deleted("Customer", "2026-01-03 10:00:00");
  m_driver.ExpectDialog(IDD_NOLVA_RECOVER, [&](CDialogHandle& d) {
    EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"Form Customer", u"View Orders by date", u"Form Invoice"}));
    EXPECT_EQ(Column(d, 3)[0], u"gone Customer");
    EXPECT_EQ(d.CellImage(IDC_NOLVA_LIST, 0), 2);  // a form
    EXPECT_EQ(d.CellImage(IDC_NOLVA_LIST, 1), 5);  // a view
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-recover.png")));
    // Row 2 is the oldest deletion, Invoice. Picking the last row shows that the selection decides
    // and not the first entry.
    d.ClickCell(IDC_NOLVA_LIST, 2, 0);
    d.Click(IDOK);
  });
  EXPECT_EQ(RecoverElement(Engine(), m_orders), 0u);
  NOTEID recovered = 0;
  EXPECT_EQ(DesignNoteFind(m_orders, "Invoice", NOTE_CLASS_FORM, &recovered), NOERROR);
  // The other deletions must stay deleted, so this search has to fail.
  EXPECT_NE(DesignNoteFind(m_orders, "Customer", NOTE_CLASS_FORM, &recovered), NOERROR);
}

TEST_F(ElementHistoryTest, RecoverReadsTheViewByPathWhenTheKeyViewIsMissingAndSaysWhenNothingWasDeleted) {
  // Run before anything is deleted, so the message is expected and no dialog is queued.
  EXPECT_EQ(RecoverElement(Engine(), m_orders), STATUS_OPERATION_CANCELLED);
  EXPECT_EQ(Asked(MSG_NOLVA_NO_DELETED), 1);

  Deleted("Invoice", "2026-01-01 10:00:00");
  NOTEID byKey = 0;
  ASSERT_EQ(DesignNoteFind(m_log, "NOLVADeleteByKey", NOTE_CLASS_VIEW, &byKey), NOERROR);
  // With the view gone from the log, the deletion must still be listed in the dialog below.
  ASSERT_EQ(NoteDelete(m_log, byKey, 0), NOERROR);
  m_driver.ExpectDialog(IDD_NOLVA_RECOVER, [&](CDialogHandle& d) {
    EXPECT_EQ(Column(d, 0), std::vector<std::u16string>{u"Form Invoice"});
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(RecoverElement(Engine(), m_orders), STATUS_OPERATION_CANCELLED);
}

}  // namespace

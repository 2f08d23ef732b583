// The progress window of a run, driven through the run's host callback: its caption and
// "Next Database", the log, Copy Log with the clipboard free or held, the layout, and a
// whole run started from the search window.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SearchWindowFixture.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "dialogs/ProgressWindowLayout.h"
#include "winbase.h"
#include "winclipboard.h"

namespace {

// Plays the part of a run: sends open, log, text, position and close requests to
// SearchHostUICallback and checks the window they drive. Open returns a HUIVALUE that is the
// dialog's pointer; Handle and the later requests need it, while log lines and the status text
// name no window. The run record m_run is shared with the window: the database counts go in before
// Open, and the request for the next database is read from it at the end. The close request comes
// last, since it waits for the user and no progress window is current afterwards.
class ProgressWindow : public SearchWindowFixture {
 protected:
  HUIVALUE Open() { return SearchHostUICallback(HUI_PROGRESS_OPEN, reinterpret_cast<HUIVALUE>(&m_run), 0); }
  static void Log(const char* line) { SearchHostUICallback(HUI_LOG, HUI_LEVEL_INFO, reinterpret_cast<HUIVALUE>(line)); }
  // Ends the run: `script` runs while the window waits for the user; it closes it.
  void End(HUIVALUE window, const std::function<void(CDialogHandle&)>& script) {
    // Queued before the close request, which blocks until a button ends the wait. Capturing by
    // reference is fine here, because the script runs inside the callback below, while `script` is
    // still alive.
    m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [&](CDialogHandle& d) {
      script(d);
      d.Click(IDCANCEL);
    });
    SearchHostUICallback(HUI_PROGRESS_CLOSE, window, 0);
    EXPECT_EQ(CDAXRNProgressDialog::Current(), nullptr);
  }
  static CDialogHandle Handle(HUIVALUE window) {
    return CDialogHandle(reinterpret_cast<CDAXRNProgressDialog*>(window)->GetSafeHwnd());
  }
  // The text on the clipboard, with its NUL, as UTF-16 units.
  static std::u16string ClipboardUnits() {
    std::u16string units;
    // An unopened clipboard gives no units at all, which differs from a copied empty log: that
    // gives one unit, the NUL.
    if (!OpenClipboard(nullptr)) return units;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
      const auto* data = static_cast<const char16_t*>(GlobalLock(block));
      // The length comes from the block's size and not from the NUL, so the terminator is compared
      // too: "one\r\ntwo\r\n" must give 11 units. The block belongs to the clipboard and is only
      // unlocked, not freed.
      units.assign(data, GlobalSize(block) / sizeof(char16_t));
      GlobalUnlock(block);
    }
    CloseClipboard();
    return units;
  }
};

TEST_F(ProgressWindow, CaptionAndNextDatabaseFollowTheDatabaseCount) {
  struct Case {
    int32_t number, count;
    std::u16string caption;
    bool nextShown, nextAtEnd;
  };
  // In the last database "Next Database" is still shown but stays disabled; with a single database
  // it is hidden.
  const Case cases[] = {
      {1, 1, u"Korvane Pendax", false, false},
      {1, 3, u"Korvane Pendax (Database 1 of 3)", true, true},
      {3, 3, u"Korvane Pendax (Database 3 of 3)", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    m_run.databaseNumber = c.number;
    m_run.databaseCount = c.count;
    const HUIVALUE window = Open();
    ASSERT_NE(window, 0);
    CDialogHandle d = Handle(window);
    EXPECT_EQ(d.Text(0), c.caption);
    EXPECT_EQ(d.IsVisible(IDC_DAXR_NEXT_DATABASE), c.nextShown);
    // While the run goes on no button may be used, not even Close; they are enabled only once the
    // window waits for the user.
    const UINT buttons[] = {IDC_DAXR_NEXT_DATABASE, IDC_DAXR_COPY_LOG, IDCANCEL};
    for (UINT id : buttons)
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    End(window, [&](CDialogHandle& end) {
      EXPECT_TRUE(end.IsEnabled(IDCANCEL));
      EXPECT_TRUE(end.IsEnabled(IDC_DAXR_COPY_LOG));
      EXPECT_EQ(end.IsEnabled(IDC_DAXR_NEXT_DATABASE), c.nextAtEnd);
    });
  }
}

TEST_F(ProgressWindow, NextDatabaseAsksForTheNextAndEndsTheWait) {
  m_run.databaseCount = 2;
  const HUIVALUE window = Open();
  // End is not used here because it would also click IDCANCEL; this button must end the wait by
  // itself.
  m_driver.ExpectDialog(IDD_DAXR_PROGRESS, [](CDialogHandle& d) { d.Click(IDC_DAXR_NEXT_DATABASE); });
  SearchHostUICallback(HUI_PROGRESS_CLOSE, window, 0);
  EXPECT_EQ(m_run.nextDatabaseRequested, 1);
}

TEST_F(ProgressWindow, TheNewestLogLineIsSelectedAndTheMessageLineShowsItsText) {
  const HUIVALUE window = Open();
  CDialogHandle d = Handle(window);
  Log("first");
  Log("second");
  SearchHostUICallback(HUI_PROGRESS_TEXT1, window, reinterpret_cast<HUIVALUE>("Searching"));
  EXPECT_EQ(d.Count(IDC_DAXR_PROGRESS_LOG), 2);
  EXPECT_EQ(d.Selection(IDC_DAXR_PROGRESS_LOG), 1);
  EXPECT_EQ(d.Text(IDC_DAXR_PROGRESS_MESSAGE), u"Searching");
  SearchHostUICallback(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>("Finished."), 0);
  EXPECT_EQ(d.Text(IDC_DAXR_PROGRESS_MESSAGE), u"Finished.");
  // Position 4 and one step give 5, so a step moves the bar by one.
  SearchHostUICallback(HUI_PROGRESS_RANGE, window, 10);
  SearchHostUICallback(HUI_PROGRESS_POS, window, 4);
  SearchHostUICallback(HUI_PROGRESS_STEP, window, 0);
  EXPECT_EQ(d.ProgressPos(IDC_DAXR_PROGRESS_BAR), 5);
  End(window, [](CDialogHandle& end) { EXPECT_TRUE(end.Screenshot(ScreenshotPath("pendax_progress.png"))); });
}

TEST_F(ProgressWindow, CopyLogPutsTheLinesOnTheClipboardOrSaysItCannot) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    bool clipboardHeld;
    KRVSTATUS told;
    std::u16string units;  // on the clipboard afterwards, with the NUL
  };
  // The order matters: the last case expects the clipboard text left by the one before it.
  const Case cases[] = {
      {"empty log", {}, false, MSG_DAXR_LOG_COPIED, std::u16string(1, u'\0')},
      {"two lines", {"one", "two"}, false, MSG_DAXR_LOG_COPIED, std::u16string(u"one\r\ntwo\r\n") + u'\0'},
      // The clipboard keeps what the case before put there.
      {"clipboard held elsewhere", {"one"}, true, MSG_DAXR_LOG_NOT_COPIED, std::u16string(u"one\r\ntwo\r\n") + u'\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HUIVALUE window = Open();
    for (const char* line : c.lines) Log(line);
    // A handshake: 1 means the holder has opened the clipboard, 2 lets it close it again. Without
    // the wait for 1, the copy could happen before the clipboard is held.
    std::atomic<int> stage{0};
    std::thread holder;
    if (c.clipboardHeld) {
      holder = std::thread([&] {
        OpenClipboard(nullptr);
        stage = 1;
        while (stage != 2) std::this_thread::yield();
        CloseClipboard();
      });
      while (stage != 1) std::this_thread::yield();
    }
    End(window, [&](CDialogHandle& d) {
      // Queued before the click, because the box opens while the click is being handled.
      m_driver.ExpectBox(IDOK, MessageText(c.told));
      d.Click(IDC_DAXR_COPY_LOG);
    });
    stage = 2;
    // The holder must have closed the clipboard before it is read below, and a thread still
    // joinable would end the program when destroyed.
    if (holder.joinable()) holder.join();
    EXPECT_EQ(ClipboardUnits(), c.units);
  }
}

TEST_F(ProgressWindow, LayoutKeepsTheButtonsAtTheBottomRight) {
  struct Case {
    ProgressLayoutInput in;
    ProgressLayout expected;
  };
  // The first four inputs are the client area, then button width and height and the message
  // height; results are x, y, width, height. At 400 by 300, Close starts at 400 - 3 - 75 = 322 and
  // 300 - 3 - 23 = 274. Copy Log ends 5 pixels before it, Next Database 14 before that.
  const Case cases[] = {
      {{0, 0, 400, 300, 75, 23, 13},
       {{9, 4, 392, 13}, {8, 24, 382, 14}, {10, 45, 382, 220}, {153, 274, 75, 23}, {242, 274, 75, 23}, {322, 274, 75, 23}}},
      {{0, 0, 640, 480, 80, 25, 15},
       {{9, 4, 632, 15}, {8, 24, 622, 14}, {10, 45, 622, 400}, {378, 452, 80, 25}, {472, 452, 80, 25}, {557, 452, 80, 25}}},
  };
  for (const Case& c : cases) {
    const ProgressLayout got = ComputeProgressLayout(c.in);
    EXPECT_EQ(got.message, c.expected.message);
    EXPECT_EQ(got.bar, c.expected.bar);
    EXPECT_EQ(got.log, c.expected.log);
    EXPECT_EQ(got.nextDatabase, c.expected.nextDatabase);
    EXPECT_EQ(got.copyLog, c.expected.copyLog);
    EXPECT_EQ(got.close, c.expected.close);
  }
  // The window follows its size: "Close" stays 3 pixels from the bottom right corner.
  const HUIVALUE window = Open();
  auto* dialog = reinterpret_cast<CDAXRNProgressDialog*>(window);
  CDialogHandle d = Handle(window);
  for (const SIZE size : {SIZE{420, 320}, SIZE{700, 500}}) {
    // This sets the outer size, borders included, so the distances below are measured from the
    // client area read afterwards.
    dialog->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    CRect client;
    dialog->GetClientRect(&client);
    const RECT close = d.Rect(IDCANCEL);
    EXPECT_EQ(close.right, client.right - 3) << size.cx;
    EXPECT_EQ(close.bottom, client.bottom - 3) << size.cx;
    EXPECT_EQ(d.Rect(IDC_DAXR_PROGRESS_LOG).right, client.right - 8) << size.cx;
  }
  End(window, [](CDialogHandle&) {});
}

}  // namespace

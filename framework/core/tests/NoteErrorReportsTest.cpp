// Database display paths and the error lines about notes, on a fixture database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/databases/DbDisplayPath.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

// The callback is a plain function without a context argument, so it collects its lines in a
// global.
std::vector<std::string> g_lines;

// Keeps log lines of the error level and lets other calls pass. The third argument carries the
// text's address, and the text is copied at once, so it need not outlive the call.
HUIVALUE Recorder(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind == HUI_LOG && a == HUI_LEVEL_ERROR) g_lines.push_back(reinterpret_cast<const char*>(b));
  return 1;
}

class NoteErrorReports : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    g_lines.clear();
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    m_db = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
    m_form = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Invoice");
  }
  void TearDown() override { DbClose(m_db); }

  std::string StatusText(KRVSTATUS status) {
    CKRVString text;
    LoadMessageString(status, &text);
    return text.GetText();
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEID m_form = 0;
};

TEST_F(NoteErrorReports, DisplayPathsOfALocalDatabase) {
  CKRVString path;
  EXPECT_EQ(GetDbDisplayPath(m_db, 0, &path), NOERROR);
  EXPECT_STREQ(path.GetText(), "Orders / Local");
  EXPECT_EQ(GetDbDisplayPath(m_db, DB_DISPLAY_WITH_FILE, &path), NOERROR);
  EXPECT_STREQ(path.GetText(), "Orders / Local (orders.nsf)");
  EXPECT_EQ(GetDbDisplayPath(m_db, DB_DISPLAY_NO_SERVER, &path), NOERROR);
  EXPECT_STREQ(path.GetText(), "Orders");
  // Filled beforehand to show that a failed call leaves the output as it was.
  CKRVString untouched("kept");
  EXPECT_NE(GetDbDisplayPath(0xFFFF, 0, &untouched), NOERROR);
  EXPECT_STREQ(untouched.GetText(), "kept");
}

TEST_F(NoteErrorReports, LinesNameTheNoteAndItsDatabase) {
  // The reports below arrive in Recorder through this scope, so it must exist before the first of
  // them.
  CKRVHostUIScope scope(Recorder);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, m_form, 0, &note), NOERROR);
  const std::string text = StatusText(STATUS_ITEM_NOT_FOUND);
  EXPECT_EQ(ReportNoteOpenError(STATUS_ITEM_NOT_FOUND, m_db), 1);
  EXPECT_EQ(ReportNoteUpdateError(STATUS_ITEM_NOT_FOUND, note), 1);
  EXPECT_EQ(ReportNoteError(STATUS_ITEM_NOT_FOUND, note), 1);
  // A status marked as reported returns 0 and writes nothing, so five calls leave four lines and
  // g_lines[3] belongs to the call after this one.
  EXPECT_EQ(ReportNoteError(STATUS_ITEM_NOT_FOUND | STATUS_REPORTED_BIT, note), 0);
  EXPECT_EQ(ReportNoteOpenError(STATUS_ITEM_NOT_FOUND, 0xFFFF), 1);
  NoteClose(note);
  ASSERT_EQ(g_lines.size(), 4u);
  EXPECT_EQ(g_lines[0], "Error: '" + text + "' opening a note in database 'Orders / Local'.");
  // The note is named by its class and its title together, "Form" and "Invoice".
  EXPECT_EQ(g_lines[1], "Error: '" + text + "' updating note 'Form Invoice' in database 'Orders / Local'.");
  EXPECT_EQ(g_lines[2], "Error: '" + text + "' in note 'Form Invoice', database 'Orders / Local'.");
  // The handle 0xFFFF yields no display path, yet the line is still written, with a placeholder in
  // the path's place.
  EXPECT_EQ(g_lines[3], "Error: '" + text + "' opening a note in database '<Unavailable>'.");
}

}  // namespace

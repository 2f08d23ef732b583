// Issue lists read from a real issue database: by view and by formula, what each skips, the
// order and the numbers kept once, and what a missing view, a bad formula or a database that
// does not open give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "engine/issues/IssueReader.h"
#include "IssueDatabaseFixture.h"

namespace {

// Reads issues from a small database through LoadIssuesFromDatabase and compares them as text,
// with the lines logged on the way kept in Lines. A host callback fills that record for as long as
// the fixture lives, which lets a test tell a silent empty result from a reported failure. The
// tests add documents first, then read them with settings that choose the view or the formula.
struct Lines {
  std::vector<std::pair<int, std::string>> logged;
};
// Requests other than log lines are answered with 0 and leave no trace in the record.
HUIVALUE RecordLines(uint16_t kind, HUIVALUE a, HUIVALUE b, void* data) {
  if (kind == HUI_LOG)
    static_cast<Lines*>(data)->logged.emplace_back(static_cast<int>(a), reinterpret_cast<const char*>(b));
  return 0;
}

class IssueReaderTest : public IssueDatabaseFixture {
 protected:
  // "number|description@noteId" of each issue read.
  std::vector<std::string> Read(const CNOLVAConfigInfo& settings, KRVSTATUS expected = NOERROR) {
    // The list starts with a leftover entry. It appears in none of the expected results, so the
    // reader must clear the list even when it finds nothing.
    std::vector<NolvaIssue> issues{{CKRVString("stale"), CKRVString("entry"), 1}};
    EXPECT_EQ(LoadIssuesFromDatabase(settings, nullptr, &issues), expected);
    return Shown(issues);
  }
  static std::string At(const char* text, NOTEID id) { return std::string(text) + "@" + std::to_string(id); }

  Lines m_lines;
  // Declared after m_lines, whose address it holds, so the callback is removed before the record
  // is destroyed.
  CKRVHostUIScope m_host{RecordLines, &m_lines};
};

TEST_F(IssueReaderTest, ByViewAndByFormulaSkipIncompleteIssuesSortAndKeepTheFirstOfEqualNumbers) {
  const NOTEID second = Issue("B-2", "Second");
  // "a-1" and the later "A-1" count as one number, and the first is kept. Sorting ignores case as
  // well: by bytes "B-2" would come before "a-1".
  const NOTEID lower = Issue("a-1", "Lower first");
  Issue("A-1", "Upper later");
  // This issue and the next two are skipped: an empty description, a number stored as a number and
  // not as text, and no description at all.
  Issue("C-3", "");
  Issue({{"Number", 4.0}, {"Summary", std::string("Number as a number")}});
  Issue({{"Number", std::string("D-4")}});
  const std::vector<std::string> expected{At("a-1|Lower first", lower), At("B-2|Second", second)};
  EXPECT_EQ(Read(*Settings(true)), expected);
  EXPECT_EQ(Read(*Settings(false)), expected);
  EXPECT_TRUE(m_lines.logged.empty());
}

TEST_F(IssueReaderTest, FormulaValuesAreCutTo254Bytes) {
  const std::string longText(300, 'x');
  const NOTEID id = Issue("E-5", longText);
  // Of the 300 characters 254 remain, and the issue is still listed with its number and note id.
  EXPECT_EQ(Read(*Settings(false)), std::vector<std::string>{At(("E-5|" + std::string(254, 'x')).c_str(), id)});
}

TEST_F(IssueReaderTest, MissingViewEmptyOrInvalidFormulaGiveNoIssuesAndNoMessage) {
  Issue("A-1", "First");
  auto missingView = Settings(true);
  missingView->issueView = CKRVString("No Such View");
  // Read expects NOERROR unless told otherwise, so these faulty settings give success with an
  // empty list.
  EXPECT_EQ(Read(*missingView), std::vector<std::string>{});
  EXPECT_EQ(Read(*Settings(false, "")), std::vector<std::string>{});
  EXPECT_EQ(Read(*Settings(false, "Form = (")), std::vector<std::string>{});
  EXPECT_TRUE(m_lines.logged.empty());
}

TEST_F(IssueReaderTest, DisplayTextAndADatabaseThatDoesNotOpen) {
  CKRVString display;
  // The issue list may be null when just the display text is wanted. The text is built from the
  // database's title, its server and its path.
  EXPECT_EQ(LoadIssuesFromDatabase(*Settings(true), &display, nullptr), NOERROR);
  EXPECT_STREQ(display, "Issues / Local (issues.nsf)");
  auto missing = Settings(true);
  missing->issueDatabasePath = CKRVString("nowhere.nsf");
  std::vector<NolvaIssue> issues;
  EXPECT_NE(LoadIssuesFromDatabase(*missing, nullptr, &issues), NOERROR);
  // The reader reports the failed open itself, in one error line, besides returning the status.
  ASSERT_EQ(m_lines.logged.size(), 1u);
  EXPECT_EQ(m_lines.logged[0].first, HUI_LEVEL_ERROR);
  EXPECT_TRUE(issues.empty());
}

}  // namespace

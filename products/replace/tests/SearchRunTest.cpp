// The run record: its construction and the texts and pattern SetSearchTexts stores.
#include <gtest/gtest.h>

#include <string>

#include "messages/DaxrMessageIds.h"
#include "replace/RunReplaceDialog.h"
#include "run/SearchRun.h"

namespace {

// Checks the run record on its own, without a database or window. A new record has empty texts, no
// pattern, zero totals and the replace dialog as its decision. SetSearchTexts then either takes
// texts, options and pattern together or refuses them all and leaves the record as it was.
TEST(SearchRun, StartsEmptyWithTheReplaceDialogAsDecision) {
  SearchRun run;
  EXPECT_EQ(run.decision, &RunReplaceDialog);
  EXPECT_EQ(run.databaseNumber, 1);
  EXPECT_EQ(run.databaseCount, 1);
  EXPECT_STREQ(run.findText, "");
  EXPECT_STREQ(run.replaceText, "");
  EXPECT_TRUE(run.itemFilter.empty());
  EXPECT_EQ(run.pattern, nullptr);
  EXPECT_EQ(run.mode, SEARCH_MODE_FIND);
  EXPECT_EQ(run.foundTotal + run.replacedTotal + run.errors + run.dropNextObjectCode, 0);
}

TEST(SearchRun, TextsAtTheLimitAreRefusedAndTheRecordKeepsItsTexts) {
  // The longest text accepted is one character below the limit; a text of exactly the limit is
  // refused.
  const std::string longest(SEARCH_TEXT_LIMIT - 1, 'a');
  const std::string tooLong(SEARCH_TEXT_LIMIT, 'a');
  struct Case {
    std::string find;
    std::string replace;
    int32_t options;
    KRVSTATUS status;
  };
  const Case cases[] = {
      {longest, longest, 0, 0},
      {tooLong, "r", 0, MSG_DAXR_FIND_TOO_LONG},
      {"f", tooLong, 0, MSG_DAXR_REPLACE_TOO_LONG},
      {"a(b", "r", MATCH_EXPRESSION, MSG_DAXR_BAD_EXPRESSION},
      {"a(b", "r", 0, 0},  // taken literally without the expression option
  };
  for (const Case& c : cases) {
    SearchRun run;
    ASSERT_EQ(SetSearchTexts(&run, "old", "new", MATCH_CASE), 0u);
    // The address of the first pattern is kept to see later whether it was exchanged.
    const CKRVTextPattern* earlier = run.pattern.get();
    EXPECT_EQ(SetSearchTexts(&run, c.find.c_str(), c.replace.c_str(), c.options), c.status) << c.find.size();
    const bool taken = c.status == 0;
    EXPECT_EQ(std::string(run.findText), taken ? c.find : "old");
    EXPECT_EQ(std::string(run.replaceText), taken ? c.replace : "new");
    EXPECT_EQ(run.findLength, taken ? c.find.size() : 3u);
    EXPECT_EQ(run.replaceLength, taken ? c.replace.size() : 3u);
    EXPECT_EQ(run.matchOptions, taken ? c.options : MATCH_CASE);
    EXPECT_EQ(run.patternOptions, taken ? c.options : MATCH_CASE);
    // After a refusal the very same pattern object must remain; after success there must be
    // another one, even though a pattern already existed.
    EXPECT_EQ(run.pattern.get() == earlier, !taken);
    run.Release();
    EXPECT_EQ(run.pattern, nullptr);
  }
}

}  // namespace

// The source pane's cache: a source found is read once until the cache is emptied; a lookup
// that failed is tried again.
#include <gtest/gtest.h>

#include "SamrelFixture.h"
#include "SourceFixture.h"
#include "common/SamrelMessageIds.h"
#include "viewer/SourceCache.h"
#include "viewer/SourceRows.h"

namespace {

using namespace samrel_test;

// Looks up a procedure's source through CSourceCache before its note exists, once it is saved and
// after it is saved again, then checks how SourceRows splits a text. The second save changes the
// note's sequence time, yet the cached source is still served; only after Clear does the recorded
// time count and the lookup report a modified source.
TEST_F(SourceNotes, TheCacheKeepsWhatWasFoundAndRetriesWhatWasNot) {
  const std::string module = ScriptModule("Compute", 1, "Sub Compute\nEnd Sub\n");
  auto procedure = Module('A', "design.nsf", "Compute");
  procedure->itemName.AssignCString("$ScriptLib_O");
  CSourceCache cache;
  ProcedureSource source;
  EXPECT_NE(cache.GetSource(*procedure, source), 0u) << "no such note yet";

  const NOTEID note = AddNote([&](NOTEHANDLE n) { SetText(n, "$ScriptLib", module); });
  procedure->noteId = note;
  const auto time = ProfiledTime(note);
  std::copy(time.begin(), time.end(), procedure->noteTime);
  ASSERT_EQ(cache.GetSource(*procedure, source), 0u) << "tried again";
  EXPECT_STREQ(source.text.GetText(), module.c_str());

  SaveAgain(note);
  EXPECT_EQ(cache.GetSource(*procedure, source), 0u) << "read once";
  cache.Clear();
  EXPECT_EQ(cache.GetSource(*procedure, source), MSG_SAMREL_SOURCE_MODIFIED);
}

TEST(SourceRows, LinesAfterTheHeader) {
  // The header line is dropped and the rest cut at \n alone: the \r stays in its row, and the
  // closing \n leaves an empty last row.
  EXPECT_EQ(SourceRows((ScriptModule("A", 1, "Sub A\r\nEnd Sub\n")).c_str()),
            (std::vector<std::string>{"Sub A\r", "End Sub", ""}));
  EXPECT_EQ(SourceRows("Class C\nEnd Class"), (std::vector<std::string>{"Class C", "End Class"}));
}

}  // namespace

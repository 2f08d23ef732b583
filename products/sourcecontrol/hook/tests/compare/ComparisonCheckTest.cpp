// The comparison engine's source-control check, answered by this library: it loads
// "nhknolva.dll" by name and asks NOLVANoteIsWatched before it replaces a note.
#include "compare/nodes/SourceControlCheck.h"
#include "core/messages/FrameworkMessageIds.h"
#include "HookFixture.h"

namespace {

using ComparisonCheck = HookFixture;

TEST_F(ComparisonCheck, AWatchedNoteMayChangeOnlyWhenTheUserHoldsIt) {
  Start(KIT_TYPE_CLIENT);
  const struct {
    const char* owner;
    KRVSTATUS status;
  } cases[] = {{ANN, NOERROR}, {BOB, MSG_NOT_AUTHORIZED}};
  for (const auto& c : cases) {
    NOTEHANDLE note = Open(HeldBy(c.owner, "Order"));
    CheckOutState state;
    EXPECT_EQ(CheckSourceControl(m_orders, note, state), c.status) << c.owner;
    EXPECT_TRUE(state.watched || c.status != NOERROR) << c.owner;
    NoteClose(note);
  }
}

}  // namespace

// Check out on a controlled database with two designers: the state items and their one
// save, elements already held, template-linked elements, permission, mandatory comments,
// missing issue data, and a set with one comment.
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerItems.h"
#include "OperationsFixture.h"

namespace {

// Checks out elements of the fixture's database through the engine, singly with CheckOutNote or as
// a set with CheckOutRivov, and then opens the notes again to see what was written. Configure and
// SwitchTo set the rules and the acting user for the calls that follow, so their order within a
// test matters. A dialog answer has to be queued in m_dialogs before the call that asks for it.
// What the engine told the user is read afterwards from m_lines, and the titles of the dialogs it
// showed from m_captions.
class CheckOutTest : public OperationsFixture {
 protected:
  // The comment goes into a local string, so whatever the engine writes back into it is lost here;
  // a test that needs the returned comment calls the engine directly. A null `db` stands for
  // m_orders.
  KRVSTATUS CheckOut(NOTEID id, const char* comment = "", uint32_t options = 0, DBHANDLE db = NULLHANDLE) {
    CKRVString text(comment);
    return Engine().CheckOutNote(db ? db : m_orders, id, &text, nullptr, options);
  }
  // Sequence and SequenceTime in this id tell a new revision from a save that makes none, so a
  // test takes one before the check-out and compares it afterwards.
  ORIGINATORID Oid(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    ORIGINATORID oid{};
    NoteHeaderGet(note.handle, NOTE_FIELD_OID, &oid);
    return oid;
  }
  // The header's modified time moves even with a save that leaves the sequence number alone, so it
  // shows whether the note was written at all.
  TIMEDATE Modified(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    TIMEDATE modified{};
    NoteHeaderGet(note.handle, NOTE_FIELD_MODIFIED, &modified);
    return modified;
  }
  int UpdatedByCount(NOTEID id) {
    CINAPNoteHandle note(Open(id), true);
    return ItemTextListCount(note.handle, FIELD_UPDATED_BY);
  }
};

// Three readings together pin down the kind of save: the sequence number and the count of updaters
// stay, while the modified time moves on.
TEST_F(CheckOutTest, WritesTheStateItemsInOrderWithOneInternalSave) {
  const NOTEID form = Form("Order", {{"$Comment", std::string("Order entry")}});
  Configure({{NOLVA_ITEM_NOTE_COMMENT, std::string("Yes")}});
  // Both values have to be taken before the check-out, as the later comparisons are with the form
  // as it was created and configured.
  const ORIGINATORID before = Oid(form);
  const int stamps = UpdatedByCount(form);

  // The bare line feed is deliberate: the comment is read back below with a carriage return and
  // line feed in its place.
  EXPECT_EQ(CheckOut(form, "first line\nsecond"), 0u);
  // Comparing whole vectors makes a missing item, an extra one and a changed order fail alike. The
  // issue items are expected although the call hands in no issues.
  const std::vector<std::string> expected{CHECK_OUT_OWNER_ITEM,   SOURCE_CONTROL_TIME_ITEM, CHECK_OUT_TIME_ITEM,
                                          CHECK_OUT_COMMENT_ITEM, LOG_ITEM_ISSUE_LIST,      LOG_ITEM_ISSUE_NUMBERS,
                                          LOG_ITEM_ISSUE_ENCODED};
  EXPECT_EQ(StateItems(form), expected);
  EXPECT_EQ(Text(form, CHECK_OUT_OWNER_ITEM), ANN);
  // With the note comment switched on in the configuration, the holder's name and three asterisks
  // are put before the text the form already had, which is kept.
  EXPECT_EQ(Text(form, "$Comment"), "Ann Lee***Order entry");
  EXPECT_EQ(Oid(form).Sequence, before.Sequence);  // an internal save: no new revision
  EXPECT_EQ(UpdatedByCount(form), stamps);
  const TIMEDATE saved = Modified(form);
  EXPECT_GT(TimeCompare(&saved, &before.SequenceTime), 0);  // yet saved
  CINAPNoteHandle note(Open(form), true);
  TIMEDATE stamp{};
  ASSERT_TRUE(ItemGetTime(note.handle, SOURCE_CONTROL_TIME_ITEM, &stamp));
  EXPECT_EQ(TimeCompare(&stamp, &before.SequenceTime), 0);  // the last change before the check-out
  CKRVString comment;
  ReadCheckOutComment(note.handle, &comment);
  EXPECT_STREQ(comment, "first line\r\nsecond");

  // Checked out already: nothing is written.
  EXPECT_EQ(CheckOut(form), 0u);
  const TIMEDATE again = Modified(form);
  EXPECT_EQ(TimeCompare(&again, &saved), 0);
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(CheckOutTest, AnotherUsersElementIsRefusedAndReported) {
  const NOTEID form = Form("Order");
  SwitchTo(BOB);
  // An ASSERT, because without Bob's check-out the refusal tested next would have no cause.
  ASSERT_EQ(CheckOut(form), 0u);
  SwitchTo(ANN);
  EXPECT_EQ(CheckOut(form), 33350u);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Order", BOB)));
  EXPECT_EQ(Text(form, CHECK_OUT_OWNER_ITEM), BOB);
}

TEST_F(CheckOutTest, TemplateLinkedElementsOnlyWhenWatched) {
  // The two forms name the same template and differ in the P among the flags, which alone lets the
  // second one be checked out while linked elements are not watched.
  const NOTEID linked = Form("Order", {{"$Class", std::string("StdOrders")}});
  const NOTEID prohibited = Form("Invoice", {{"$Class", std::string("StdOrders")}, {"$Flags", std::string("P")}});
  Configure({{NOLVA_ITEM_WATCH_LINKED, std::string("No")}});
  EXPECT_EQ(CheckOut(linked), 0x8000u);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_LINKED_TO_TEMPLATE, "Form Order", "StdOrders")));
  // The refusal has to come before the first write, so that no part of the state is left on the
  // form.
  EXPECT_TRUE(StateItems(linked).empty());
  EXPECT_EQ(CheckOut(prohibited), 0u);  // refresh prohibited: not linked

  // The same form is tried again with just this setting changed. The engine must notice the change
  // although it has already worked with the earlier configuration.
  Configure({{NOLVA_ITEM_WATCH_LINKED, std::string("Yes")}});
  EXPECT_EQ(CheckOut(linked), 0u);
  EXPECT_EQ(Text(linked, CHECK_OUT_OWNER_ITEM), ANN);
}

TEST_F(CheckOutTest, RefusalsByConfigurationAndMissingIssueData) {
  const NOTEID form = Form("Order");
  Configure({{NOLVA_AUTH_ITEMS[NOLVA_ACTION_CHECKOUT], std::vector<std::string>{BOB}},
             {NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"1"}}});
  // A comment is given, so that the mandatory comment cannot be the reason for this refusal; the
  // list of permitted users names Bob, and Ann is acting.
  EXPECT_EQ(CheckOut(form, "why"), 68969u);  // the one-element form leaves the report to its caller
  EXPECT_TRUE(m_lines.empty());
  CKRVString comment;
  // The set tests the permission before it looks at the comment: the comment is missing here too,
  // yet the status is the one for the permission, and the set reports it itself.
  EXPECT_EQ(Engine().CheckOutRivov(m_orders, Set({form}), &comment), 101737u);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_NOT_AUTHORIZED)));

  // Mandatory comment: refused empty, taken when given; the permission tested by the caller.
  EXPECT_EQ(CheckOut(form, "", OPTION_PERMISSION_TESTED), 68967u);
  EXPECT_TRUE(StateItems(form).empty());
  // Ann is still not on the list; the option word alone makes the engine skip that test, while the
  // rule for comments stays in force.
  EXPECT_EQ(CheckOut(form, "why", OPTION_PERMISSION_TESTED), 0u);

  // A database without a configuration has no issue data for the comment dialog.
  DBHANDLE other = rivov::testkit::CreateDatabase("other.nsf");
  const NOTEID elsewhere = AddDocument(other, {{FIELD_TITLE, std::string("Order")}}, NOTE_CLASS_FORM);
  EXPECT_EQ(CheckOut(elsewhere, "", OPTION_SET_START, other), 1028u);
  EXPECT_TRUE(m_captions.empty());
  // The test opened this database itself and so closes it. The checks before it are EXPECTs, which
  // go on after a failure, so the close is reached.
  DbClose(other);
}

TEST_F(CheckOutTest, ASetTakesOneCommentAndReportsEachFailure) {
  const NOTEID first = Form("Order"), held = Form("Invoice"), last = Form("Customer");
  SwitchTo(BOB);
  ASSERT_EQ(CheckOut(held), 0u);
  SwitchTo(ANN);
  constexpr NOTEID MISSING = 0x7FF0;
  CKRVString comment;
  m_dialogs.push_back({HUI_RESULT_OK, "release 2"});
  // The set answers 0 although two of its four elements fail: a failure is told in the message
  // lines and does not become the status of the whole.
  EXPECT_EQ(Engine().CheckOutRivov(m_orders, Set({first, held, MISSING, last}), &comment), 0u);
  // The comment is both input and output: what was entered in the dialog comes back to the caller.
  EXPECT_STREQ(comment, "release 2");
  EXPECT_EQ(m_captions, std::vector<std::string>{Message(MSG_NOLVA_TITLE_CHECK_OUT) + " - " +
                                                 Message(MSG_NOLVA_MULTIPLE_NOTES)});
  for (NOTEID id : {first, last}) EXPECT_EQ(Text(id, CHECK_OUT_COMMENT_ITEM), "release 2");
  EXPECT_EQ(Text(held, CHECK_OUT_OWNER_ITEM), BOB);
  EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, Message(MSG_NOLVA_CHECKED_OUT_TO, "Form Invoice", BOB)));  // once, by the element
  int warnings = 0;
  // Each comparison adds 0 or 1. The held form is reported at error level by its own check-out;
  // were the set to report it again as a warning, the count would be 2.
  for (const auto& [level, line] : m_lines) warnings += level == HUI_LEVEL_WARNING;
  EXPECT_EQ(warnings, 1);  // the missing note

  m_dialogs.push_back({HUI_RESULT_CANCEL});
  // The comment still holds "release 2" from the first set, yet the dialog is shown again, and its
  // cancel becomes the status of the set.
  EXPECT_EQ(Engine().CheckOutRivov(m_orders, Set({held}), &comment), 101679u);
}

// A configuration document damaged in the configuration database: the check-out says the
// document cannot be read and names it, instead of refusing the user's permission; mended,
// it is read again.
TEST_F(CheckOutTest, ADamagedConfigurationIsReportedNamingItsDocument) {
  const NOTEID form = Form("Order");
  // "NT", eight hexadecimal digits and the terminator take 11 of the 16 bytes; an id of 0x8FE
  // gives NT000008FE.
  char document[16];
  std::snprintf(document, sizeof document, "NT%08X", static_cast<unsigned>(m_configId));
  const struct {
    FixtureItems items;
    const char* reason;
  } cases[] = {
      {{{NOLVA_ITEM_FORM, std::string("NOLVAConfig ")}}, "its Form is \"NOLVAConfig \", not \"NOLVAConfig\""},
      {{{NOLVA_ITEM_FORM, std::string(NOLVA_CONFIG_FORM)}, {NOLVA_ITEM_DBID, std::string("")}},
       "it has no $NOLVADBID item"},
  };
  for (const auto& c : cases) {
    Configure(c.items);
    // Without this, a report left by the case before could be mistaken for one of this case.
    m_lines.clear();
    EXPECT_EQ(CheckOut(form), MSG_NOLVA_CONFIG_UNREADABLE | STATUS_REPORTED_BIT) << c.reason;
    // The sentence is spelled out here instead of being loaded with Message, so a change in its
    // wording or in the order of its inserts fails the test.
    const std::string report = std::string("Nolva!: The configuration document of orders.nsf cannot be read: ") +
                               c.reason + ". It is document " + document +
                               " in the configuration database config.nsf; correct it there.";
    EXPECT_TRUE(Logged(HUI_LEVEL_ERROR, report)) << (m_lines.empty() ? "no line" : m_lines.back().second);
    EXPECT_EQ(Text(form, CHECK_OUT_OWNER_ITEM), "");
  }
  Configure({{NOLVA_ITEM_DBID, std::string("0123456789ABCDEF")}});
  EXPECT_EQ(CheckOut(form), 0u);
  EXPECT_EQ(Text(form, CHECK_OUT_OWNER_ITEM), ANN);
}

}  // namespace

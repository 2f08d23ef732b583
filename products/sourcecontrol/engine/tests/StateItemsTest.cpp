// The engine's state on design notes: which notes source control manages, the databases it
// never manages, the owner items and the owner mark, and the comment dialog's answer.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/CommentRequest.h"
#include "engine/state/Eligibility.h"
#include "engine/state/NeverManagedDatabases.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/OwnerMark.h"
#include "engine/state/SourceControlEngine.h"
#include "NolvaConfigFixture.h"

namespace {

// The owner functions take the acting user's name as an argument, so these tests play two users
// without switching ID files.
constexpr char ME[] = "CN=Ann Lee/O=Acme";
constexpr char OTHER[] = "CN=Bob Roe/O=Acme";

// Host requests seen by a test, with the answer to kind 515.
struct HostRecord {
  // Texts of the HUI_LOG requests in order; the level that comes with each line is not kept.
  std::vector<std::string> lines;
  // Returned for each comment dialog. HUI_RESULT_OK also makes the host fill in a comment; another
  // value leaves the caller's text as it was.
  HUIVALUE runAnswer = HUI_RESULT_OK;
  int runs = 0;
  std::string caption;
  // Both are overwritten at each dialog, so they describe the latest one and must be checked
  // before the next dialog runs.
  bool keepOffered = false, useCheckOutOffered = false;
};
// The meaning of `a` and `b` depends on the kind: a log line has its text in `b`, a dialog has its
// record in `a`. `userData` must be the HostRecord given when the callback was installed.
HUIVALUE RecordHost(uint16_t kind, HUIVALUE a, HUIVALUE b, void* userData) {
  auto* record = static_cast<HostRecord*>(userData);
  if (kind == HUI_LOG) record->lines.emplace_back(reinterpret_cast<const char*>(b));
  if (kind == HUI_RUN_FUNCTION) {
    ++record->runs;
    const auto* dialog = reinterpret_cast<const CommentDialogRecord*>(a);
    record->caption = std::string(dialog->title) + " - " + dialog->subtitle;
    // The dialog record offers an option by pointing to the variable that receives its answer; a
    // null pointer means the option is not shown.
    record->keepOffered = dialog->keepCheckedOut != nullptr;
    record->useCheckOutOffered = dialog->useCheckOutComment != nullptr;
    if (record->runAnswer == HUI_RESULT_OK) *dialog->comment = CKRVString("typed");
    return record->runAnswer;
  }
  return 0;
}

// Works on open notes that are never saved, so the engine functions are checked on the items in
// memory alone.
class StateItemsTest : public NolvaConfigFixture {
 protected:
  // An open note of the class holding the items (not saved).
  NOTEHANDLE Note(uint16_t noteClass, const FixtureItems& items) {
    // The list owns the note and the caller gets only a borrowed handle, which it must not close.
    // A test can hold several notes at once, because adding to a std::list does not move the
    // earlier wrappers.
    CINAPNoteHandle* open = &m_notes.emplace_back();
    EXPECT_EQ(NoteCreate(m_orders, &open->handle), NOERROR);
    open->owns = true;
    NoteHeaderSet(open->handle, NOTE_FIELD_CLASS, &noteClass);
    SetItems(open->handle, items);
    return open->handle;
  }
  // Keeps the order in which the items are dumped, so comparing with an expected vector checks the
  // order as well as the presence of items.
  static std::vector<std::string> ItemNames(NOTEHANDLE note) {
    std::vector<std::string> names;
    for (const auto& item : rivov::testkit::DumpItems(note)) names.push_back(item.name);
    return names;
  }
  static std::string Text(NOTEHANDLE note, const char* item) {
    CKRVString text;
    ReadTextItem(note, item, text);
    return text.GetText();
  }
  // With null for each output, ItemInfo serves as a pure existence check: status 0 means the item
  // was found.
  static bool Has(NOTEHANDLE note, const char* item) {
    return ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), nullptr, nullptr, nullptr, nullptr) == 0;
  }

  std::list<CINAPNoteHandle> m_notes;
};

TEST_F(StateItemsTest, ManageableNotesByClassFlagsAndSwitch) {
  struct Case {
    const char* name;
    uint16_t noteClass;
    FixtureItems items;
    bool manageable;
  };
  // Rows that differ in one detail show what decides. With flag "g" the title matters: logo.css is
  // managed and Main.class is not. "g[" is managed without a title, while "g2" is refused. Among
  // the filter notes "f" and "s" pass and "X" does not.
  const Case cases[] = {
      {"document with a title item", NOTE_CLASS_DOCUMENT, {{"$KRVTitle", std::string("Orders")}}, true},
      {"document without one", NOTE_CLASS_DOCUMENT, {{"Subject", std::string("x")}}, false},
      {"form", NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}}, true},
      {"form hidden by V", NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}, {"$Flags", std::string("V")}}, false},
      {"form switched off", NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}, {CHECK_OUT_DISABLE_ITEM, std::string("true")}}, false},
      {"subform", NOTE_CLASS_FORM, {{"$Flags", std::string("U")}}, true},
      {"frameset", NOTE_CLASS_FORM, {{"$Flags", std::string("#")}}, true},
      {"file resource", NOTE_CLASS_FORM, {{"$TITLE", std::string("logo.css")}, {"$Flags", std::string("g")}}, true},
      {"unwatched file resource", NOTE_CLASS_FORM, {{"$TITLE", std::string("Main.class")}, {"$Flags", std::string("g")}}, false},
      {"java file", NOTE_CLASS_FORM, {{"$Flags", std::string("g[")}}, true},
      {"properties file", NOTE_CLASS_FORM, {{"$Flags", std::string("g2")}}, false},
      {"view", NOTE_CLASS_VIEW, {}, true},
      {"folder", NOTE_CLASS_VIEW, {{"$Flags", std::string("F")}}, true},
      {"agent", NOTE_CLASS_FILTER, {{"$Flags", std::string("f")}}, true},
      {"script library", NOTE_CLASS_FILTER, {{"$Flags", std::string("s")}}, true},
      {"design note", NOTE_CLASS_FILTER, {{"$Flags", std::string("X")}}, false},
      {"shared field", NOTE_CLASS_FIELD, {}, true},
      {"help about", NOTE_CLASS_INFO, {}, true},
      {"replication formula", NOTE_CLASS_REPLFORMULA, {}, false},
      {"icon", NOTE_CLASS_ICON, {}, false},
      {"design collection", NOTE_CLASS_DESIGN, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, so a call that returns 0 without setting the
    // output fails the case.
    bool manageable = !c.manageable;
    EXPECT_EQ(IsManageableElement(Note(c.noteClass, c.items), &manageable), 0u);
    EXPECT_EQ(manageable, c.manageable);
  }
  // Starts as true, so the check below proves that the output is set to false even when the call
  // returns an error.
  bool manageable = true;
  EXPECT_EQ(IsManageableDesignKind(NOTE_CLASS_DOCUMENT, "", "", "", &manageable), MSG_NOLVA_BAD_STATE);
  EXPECT_FALSE(manageable);
}

TEST_F(StateItemsTest, InheritanceFromClassUnlessRefreshIsProhibited) {
  bool inherits = false;
  CKRVString name;
  GetInheritanceTemplate(Note(NOTE_CLASS_FORM, {{"$Class", std::string("StdTemplate")}}), &inherits, &name);
  EXPECT_TRUE(inherits);
  EXPECT_STREQ(name, "StdTemplate");
  // The same class name with flag P added. `inherits` is still true from the first call, so this
  // call has to reset it.
  GetInheritanceTemplate(Note(NOTE_CLASS_FORM, {{"$Class", std::string("StdTemplate")}, {"$Flags", std::string("P")}}),
                         &inherits, &name);
  EXPECT_FALSE(inherits);
}

TEST_F(StateItemsTest, NeverManagedListFromSystemNamesAndSettings) {
  struct Case {
    const char* value;
    std::vector<std::string> names;
  };
  // Entries are split at commas, trimmed, and cut down to the file name. "mail\jdoe" loses its
  // directory and gains ".nsf", while "cache.ndk" keeps its own extension. The colon in
  // "local.nsf:Server" ends the name, but the one in "D:\data" does not. Blank entries add
  // nothing.
  const Case cases[] = {
      {"mail\\jdoe", {"jdoe.nsf"}},
      {"names.nsf, D:\\data\\dirs\\corp.nsf", {"names.nsf", "corp.nsf"}},
      {"local.nsf:Server", {"local.nsf"}},
      {", ,cache.ndk", {"cache.ndk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A new vector for each case, because the function appends to what is already there.
    std::vector<CKRVString> names;
    AppendSettingFileNames(c.value, names);
    std::vector<std::string> got;
    for (const CKRVString& name : names) got.emplace_back(name.GetText());
    EXPECT_EQ(got, c.names);
  }
  // Both settings are written before the context opens, so that its list can include them.
  EnvironmentSetText("MailFile", "mail/jdoe");
  EnvironmentSetText("Names", "names.nsf,C:\\dir\\corp.nsf");
  SourceControlContext context;
  context.Open();
  const auto& list = context.NeverManaged();
  // 13 built-in names (indexes 0 to 12), two from Names and one from MailFile make 16. The order
  // is Names before MailFile, although MailFile was set first. NAMES.NSF and names.nsf both stay:
  // duplicates are not merged.
  ASSERT_EQ(list.size(), 16u);
  EXPECT_STREQ(list[0], "NAMES.NSF");
  EXPECT_STREQ(list[12], "ALOG4.NSF");
  EXPECT_STREQ(list[13], "names.nsf");
  EXPECT_STREQ(list[14], "corp.nsf");
  // From "mail/jdoe": a forward slash separates directories just as a backslash does.
  EXPECT_STREQ(list[15], "jdoe.nsf");
  context.Close();
}

TEST_F(StateItemsTest, WriteOwnerItemsByFlagSet) {
  struct Case {
    uint32_t flags;
    int wanted;
    std::vector<std::string> items;  // after the note's own "$TITLE"
    bool marked;
  };
  // The expected names are in note order: a marked write puts $Comment between the owner and the
  // times. The clear row starts from a note without any state and must add nothing.
  const Case cases[] = {
      {OWNER_FLAGS_CHECK_OUT, OWNER_ME, {"$NOLVAOwner", "$NOLVATime", "$NOLVACheckOutTime"}, false},
      {OWNER_FLAGS_CHECK_OUT_MARKED, OWNER_ME, {"$NOLVAOwner", "$Comment", "$NOLVATime", "$NOLVACheckOutTime"}, true},
      {OWNER_FLAGS_GRAB, OWNER_ME, {"$NOLVAOwner", "$NOLVATime", "$NOLVACheckOutTime"}, false},
      {OWNER_FLAGS_GRAB_MARKED, OWNER_ME, {"$NOLVAOwner", "$Comment", "$NOLVATime", "$NOLVACheckOutTime"}, true},
      {OWNER_FLAGS_KEEP_CHECKED_OUT, OWNER_ME, {"$NOLVAOwner", "$NOLVATime", "$NOLVACheckOutTime"}, false},
      {OWNER_FLAGS_KEEP_CHECKED_OUT_MARKED, OWNER_ME, {"$NOLVAOwner", "$Comment", "$NOLVATime", "$NOLVACheckOutTime"}, true},
      {OWNER_FLAGS_CLEAR, OWNER_NONE, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}});
    ASSERT_EQ(WriteOwnerItems(note, c.wanted, c.flags, ME), 0u);
    std::vector<std::string> expected{"$TITLE"};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(ItemNames(note), expected);
    if (c.marked) {
      // The mark is the common name from "CN=Ann Lee/O=Acme" followed by three asterisks. The note
      // had no comment before, so nothing follows the mark.
      EXPECT_EQ(Text(note, "$Comment"), "Ann Lee***");
    }
  }
}

TEST_F(StateItemsTest, AnotherOwnersElementIsRefusedUnlessForced) {
  HostRecord host;
  // Routes host requests to `host` while the scope lives; the log lines counted below arrive
  // through it.
  CKRVHostUIScope scope(RecordHost, &host);
  NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}, {CHECK_OUT_OWNER_ITEM, std::vector<std::string>{OTHER}}});
  // Without OWNER_WRITE_REPORT the refusal is only a status, and no line reaches the host.
  EXPECT_EQ(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_CHECK_OUT & ~OWNER_WRITE_REPORT, ME), 582u);
  EXPECT_TRUE(host.lines.empty());
  // With reporting on, the refusal logs one line and the status changes: 33350 is 582 + 32768, the
  // same code with bit 0x8000 set.
  EXPECT_EQ(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_CHECK_OUT, ME), 33350u);
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_NE(host.lines[0].find("is checked out to CN=Bob Roe/O=Acme"), std::string::npos);
  // A refused write must leave the note as it was: the other owner stays and no time item has been
  // added.
  EXPECT_EQ(Text(note, CHECK_OUT_OWNER_ITEM), OTHER);
  EXPECT_FALSE(Has(note, SOURCE_CONTROL_TIME_ITEM));
  // A grab forces.
  EXPECT_EQ(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_GRAB, ME), 0u);
  EXPECT_EQ(Text(note, CHECK_OUT_OWNER_ITEM), ME);
  EXPECT_EQ(RequireCheckedOutBy(note, true, ME), 0u);
  // After the grab the former owner no longer passes the check, so ownership has moved rather than
  // being shared.
  EXPECT_EQ(RequireCheckedOutBy(note, true, OTHER), 101680u);
}

TEST_F(StateItemsTest, TimesAreWrittenWhenTheStateAlreadyMatches) {
  // The owner item already names the user, in lower case, and there are no time items yet. That
  // makes the owner state match before anything is written.
  NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{CHECK_OUT_OWNER_ITEM, std::vector<std::string>{"cn=ann lee/o=acme"}}});
  int status = OWNER_NONE;
  ReadOwnerStatus(note, &status, nullptr, ME);
  EXPECT_EQ(status, OWNER_ME);  // letter case ignored
  // Returning early because the owner already matches would leave the note without its times, and
  // the modification check below depends on the check-out time.
  EXPECT_EQ(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_KEEP_CHECKED_OUT, ME), 0u);
  EXPECT_TRUE(Has(note, SOURCE_CONTROL_TIME_ITEM));
  EXPECT_TRUE(Has(note, CHECK_OUT_TIME_ITEM));
  // Starts as true, so the false below must come from the call.
  bool modified = true;
  TIMEDATE stored{};
  EXPECT_EQ(IsModifiedSinceCheckOut(note, &stored, &modified), 0u);
  EXPECT_FALSE(modified);
  // A note without items has no check-out time to compare with, which is reported as an error and
  // not as "unmodified".
  EXPECT_EQ(IsModifiedSinceCheckOut(Note(NOTE_CLASS_FORM, {}), &stored, &modified), MSG_NOLVA_BAD_STATE);
}

TEST_F(StateItemsTest, OwnerMarkReplacesAnotherUsersAndKeepsLongComments) {
  // 300 characters do not fit a 256-byte buffer or a one-byte length, so truncation would show.
  // With the ten-character mark "Ann Lee***" the whole comment is 310 characters.
  const std::string longComment(300, 'c');
  struct Case {
    const char* name;
    std::string comment;
    uint32_t flags;
    std::string expected;
  };
  // An existing mark is replaced, not stacked: "Bob Roe***Orders form" becomes "Ann Lee***Orders
  // form". With an unmarked flag set the old mark is still removed, and only the text after the
  // asterisks remains.
  const Case cases[] = {
      {"another user's mark replaced", "Bob Roe***Orders form", OWNER_FLAGS_CHECK_OUT_MARKED, "Ann Lee***Orders form"},
      {"mark dropped when marks are off", "Bob Roe***Orders form", OWNER_FLAGS_CHECK_OUT, "Orders form"},
      {"long comment kept whole", "Bob Roe***" + longComment, OWNER_FLAGS_CHECK_OUT_MARKED, "Ann Lee***" + longComment},
      {"unmarked comment untouched", "Orders form", OWNER_FLAGS_CHECK_OUT, "Orders form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{"$Comment", c.comment}});
    ASSERT_EQ(WriteOwnerItems(note, OWNER_ME, c.flags | OWNER_WRITE_FORCE, ME), 0u);
    EXPECT_EQ(ReadDesignComment(note).GetText(), c.expected);
  }
  // Clearing drops the mark and every source-control item, the switch included.
  NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{"$Comment", "Ann Lee***" + longComment},
                                           {CHECK_OUT_OWNER_ITEM, std::vector<std::string>{ME}},
                                           {CHECK_OUT_DISABLE_ITEM, std::string("true")}});
  // Clearing takes the owner and the check-out switch away, so only $Comment is left, reduced from
  // 310 characters to the 300 behind the mark.
  ASSERT_EQ(WriteOwnerItems(note, OWNER_NONE, OWNER_FLAGS_CLEAR, ME), 0u);
  EXPECT_EQ(ItemNames(note), std::vector<std::string>{"$Comment"});
  EXPECT_EQ(ReadDesignComment(note).GetText(), longComment);
}

TEST_F(StateItemsTest, SignedNoteIsSignedAgainAndVerifies) {
  NOTEHANDLE note = Note(NOTE_CLASS_FORM, {{"$TITLE", std::string("Order")}});
  // ITEM_SIGN puts the comment under the signature, so rewriting the mark changes signed content.
  // The lengths 8 and 9 are those of "$Comment" and "Bob***old".
  ASSERT_EQ(ItemAppend(note, ITEM_SIGN | ITEM_SUMMARY, "$Comment", 8, TYPE_TEXT, "Bob***old", 9), NOERROR);
  // Signing has to come before the owner write: the test needs a valid signature that the write
  // then makes stale.
  ASSERT_EQ(NoteSign(note), NOERROR);
  ASSERT_EQ(WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_CHECK_OUT_MARKED | OWNER_WRITE_FORCE, ME), 0u);
  int isSigned = 0, isSealed = 0;
  NoteSignedState(note, &isSigned, &isSealed);
  EXPECT_TRUE(isSigned);
  // A leftover signature would still pass the signed check above; only verification shows that the
  // note was signed again after its items changed.
  EXPECT_EQ(NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr), NOERROR);
}

TEST_F(StateItemsTest, CommentDialogCaptionsOptionsAndAnswers) {
  HostRecord host;
  CKRVHostUIScope scope(RecordHost, &host);
  struct Case {
    uint32_t mode;
    uint8_t hidden;
    bool keep, useCheckOut;
  };
  // A single check-in offers only to keep the element checked out; a check-in of many also offers
  // the check-out comment. Hiding the options removes both, as the last two rows show for the same
  // mode.
  const Case cases[] = {{COMMENT_MODE_PLAIN, 0, false, false},
                        {COMMENT_MODE_CHECK_IN, 0, true, false},
                        {COMMENT_MODE_CHECK_IN_MANY, 0, true, true},
                        {COMMENT_MODE_CHECK_IN_MANY, 1, false, false}};
  for (const Case& c : cases) {
    // The trace number joins both inputs, the last digit being the hidden flag, so the two rows
    // with the same mode can be told apart.
    SCOPED_TRACE(c.mode * 10 + c.hidden);
    CommentRequest request;
    request.dialogMode = c.mode;
    request.optionsHidden = c.hidden;
    EXPECT_EQ(RunCommentDialog("Enter Check In Comment", "Order", request), 0u);
    EXPECT_EQ(host.caption, "Enter Check In Comment - Order");
    EXPECT_EQ(host.keepOffered, c.keep);
    EXPECT_EQ(host.useCheckOutOffered, c.useCheckOut);
  }
  CommentRequest request;
  // Without a note to take a title from, the caption's second part becomes "Multiple Notes"; the
  // first part comes from the message id.
  EXPECT_EQ(RunOperationCommentDialog(MSG_NOLVA_TITLE_GRAB, NULLHANDLE, request), 0u);
  EXPECT_EQ(host.caption, "Enter Reason For Grab - Multiple Notes");
  // Begins with a text of its own, so the check shows that the dialog's answer replaces it.
  CKRVString comment("old");
  EXPECT_EQ(RunVersionCommentDialog("Enter Version Comment", "Orders", &comment, 0), 0u);
  EXPECT_STREQ(comment, "typed");
  // From here the host cancels. The cancel has to come back as status 101679, and the caller's
  // comment must survive, neither cleared nor replaced.
  host.runAnswer = HUI_RESULT_CANCEL;
  comment = CKRVString("kept");
  EXPECT_EQ(RunDeleteCommentDialog(NULLHANDLE, &comment, request), 101679u);
  EXPECT_STREQ(comment, "kept");
}

}  // namespace

// The copy-history log: choosing it, and the documents of copies, pastes and group objects.
#include "HolbFixture.h"
#include "compare/report/CopyHistoryDocument.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/settings/SuiteSettings.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/options/HolbrineOptions.h"

namespace {

// These tests drive CHolbHistory against real databases in the test data directory and read back
// the documents it wrote. A log has to be chosen with SetLog, or named in the settings before
// Open, for a write to leave a document; without one the writes still return NOERROR. The copy,
// paste and group object tests each choose a log, write through one method and then compare single
// items of the resulting document. Questions raised by SetLog are answered from the fixture's
// m_answers queue, so a test fills the queue before the call that asks.
class HolbHistoryTest : public HolbFixture {
 protected:
  static std::string LogKey() {
    CKRVString path;
    return ReadIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, &path) ? path.GetText() : "<none>";
  }
  // The one copy-history document of the log.
  NOTEID OnlyDocument(DBHANDLE log) {
    // NotesOf leaves out deletion stubs, so documents deleted earlier in a test do not count here.
    const std::vector<NOTEID> ids = NotesOf(log, NOTE_CLASS_DOCUMENT);
    // This is EXPECT and not ASSERT because an ASSERT macro cannot return from a function that has
    // a result. The guard below then keeps front() off an empty list and gives id 0.
    EXPECT_EQ(ids.size(), 1u);
    return ids.empty() ? 0 : ids.front();
  }
  void ExpectItems(DBHANDLE log, NOTEID id, const FixtureTexts& expected) {
    for (const auto& [item, value] : expected) EXPECT_EQ(Text(log, id, item.c_str()), value) << item;
  }
};

// Having no log configured is reported as an error line but is not a failure: Open returns NOERROR
// and leaves a null handle. Both write methods must then succeed as no-ops, so a copy or paste can
// go on without history.
TEST_F(HolbHistoryTest, NoLogSetRecordsNothing) {
  CHolbHistory history;
  EXPECT_EQ(history.Open(), NOERROR);
  EXPECT_TRUE(Logged(MSG_HOLB_HISTORY_NOT_SET, HUI_LEVEL_ERROR));
  EXPECT_EQ(history.GetLog(), NULLHANDLE);
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  EXPECT_EQ(history.WriteCopyDocument({}, target), NOERROR);
  EXPECT_EQ(history.WritePasteDocument(*target.GetCollection(), {}), NOERROR);
}

TEST_F(HolbHistoryTest, ChoosingTheLog) {
  CHolbHistory history;
  // The data directory holds only the log template at this point, so SetLog has to ask before it
  // creates first.nsf. The queued Yes answers that one question, and m_questions confirms that
  // nothing else was asked.
  m_answers = {HUI_RESULT_YES};
  ASSERT_EQ(history.SetLog(CKRVString("first.nsf")), NOERROR);
  EXPECT_EQ(LogKey(), "first.nsf");
  EXPECT_EQ(m_questions.size(), 1u);
  char info[DB_INFO_SIZE] = {};
  DbInfoGet(history.GetLog(), info, sizeof info);
  // The information buffer holds more than the title, so only its first 19 characters, the length
  // of "Stavel Copy History", are compared.
  EXPECT_EQ(std::string(info).substr(0, 19), "Stavel Copy History");
  EXPECT_TRUE(Logged(MSG_HOLB_HISTORY_RECORDED_IN));
  const DBHANDLE first = history.GetLog();

  // Declining to create the file must leave the earlier choice whole: the same open handle, the
  // same stored key and no new file on disk. An implementation that closed the old log or wrote
  // the key before asking would fail here.
  m_answers = {HUI_RESULT_NO};
  EXPECT_EQ(history.SetLog(CKRVString("missing.nsf")), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(history.GetLog(), first);
  EXPECT_EQ(LogKey(), "first.nsf");
  EXPECT_FALSE(std::filesystem::exists(data_dir_.File("missing.nsf")));

  // An empty path switches the history off. The handle is dropped and the key disappears from the
  // settings, so a later start finds no log to open.
  ASSERT_EQ(history.SetLog(CKRVString("")), NOERROR);
  EXPECT_EQ(history.GetLog(), NULLHANDLE);
  EXPECT_EQ(LogKey(), "<none>");
  EXPECT_TRUE(Logged(MSG_COPY_HISTORY_DISABLED, HUI_LEVEL_INFO));

  // A log named in the settings is opened at start.
  WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, CKRVString("first.nsf"));
  // A second object is used because the stored key is read by Open; the first object has already
  // dropped its log.
  CHolbHistory reopened;
  EXPECT_EQ(reopened.Open(), NOERROR);
  EXPECT_NE(reopened.GetLog(), NULLHANDLE);

  // One that cannot be opened leaves the run without a log.
  WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_HISTORY_LOG, CKRVString("gone.nsf"));
  // The failure is returned to the caller and logged, and GetLog stays null, which puts the object
  // in the same state as having no log set.
  CHolbHistory broken;
  EXPECT_EQ(broken.Open(), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(broken.GetLog(), NULLHANDLE);
  EXPECT_TRUE(Logged(MSG_HOLB_HISTORY_OPEN_FAILED, HUI_LEVEL_ERROR));
}

TEST_F(HolbHistoryTest, CopyDocumentItemByItem) {
  CHolbHistory history;
  ASSERT_EQ(history.SetLog(CKRVString("log.nsf")), NOERROR);
  CHOLBDatabase library(MakeDatabase("lib.ntf", "Library", "StdLib"));
  // The title carries an alias after the bar; the documents below are expected to show just
  // "Orders" as the name.
  AddNote(library.GetHandle(), NOTE_CLASS_FORM, "Orders|ord");
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  // The "$Class" item is where the expected target link "StdLib" comes from in the first case.
  AddNote(target.GetHandle(), NOTE_CLASS_FORM, "Orders|ord", {{"$Class", "StdLib"}});
  // Both forms are saved before the collections are first asked for. References are kept, not
  // copies, so that the bits set in the loop reach the entries that WriteCopyDocument works on.
  CKRVNoteSetNode& source = library.GetCollection()->GetEntries().front();
  CKRVNoteSetNode& copied = target.GetCollection()->GetEntries().front();

  struct Case {
    const char* name;
    uint32_t sourceBits, targetBits;
    const char* group;
    FixtureTexts expected;
  };
  // The selection bits decide what is recorded. A source marked as group member and a target entry
  // marked as copied give action "group", the group name and the target's link. With both clear
  // the action is "drop", and the target items are left out altogether because no copied entry is
  // found in the target collection.
  const Case cases[] = {
      {"member of a group object",
       HOLB_ENTRY_GROUP_MEMBER,
       HOLB_ENTRY_COPIED,
       "Set",
       {{HISTORY_ITEM_ACTION, "group"}, {HISTORY_ITEM_GROUP_NAME, "Set"}, {HISTORY_ITEM_TARGET_LINK, "StdLib"}}},
      {"new element not found",
       0,
       0,
       "",
       {{HISTORY_ITEM_ACTION, "drop"},
        {HISTORY_ITEM_GROUP_NAME, "<none>"},
        {HISTORY_ITEM_TARGET_UNID, "<none>"},
        {HISTORY_ITEM_TARGET_LINK, "<none>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The documents of the previous case are removed, since OnlyDocument expects exactly one.
    // NotesOf returns a finished list, so deleting inside the loop does not disturb the search.
    for (NOTEID id : NotesOf(history.GetLog(), NOTE_CLASS_DOCUMENT)) NoteDelete(history.GetLog(), id, 0);
    // The bits are assigned and not combined, so nothing carries over from the case before.
    source.entry->SelectionBits = c.sourceBits;
    copied.entry->SelectionBits = c.targetBits;
    ASSERT_EQ(history.WriteCopyDocument({&library, &source, CKRVString(c.group)}, target), NOERROR);
    const NOTEID id = OnlyDocument(history.GetLog());
    ExpectItems(history.GetLog(), id, c.expected);
    // These items must be the same whichever action was recorded. The databases are local, hence a
    // server item that exists but is empty.
    ExpectItems(history.GetLog(), id,
                {{HISTORY_ITEM_FORM, "LibCopyHistory"},
                 {HISTORY_ITEM_TYPE, "Form"},
                 {HISTORY_ITEM_NAME, "Orders"},
                 {HISTORY_ITEM_SOURCE_DB, "Library"},
                 {HISTORY_ITEM_SOURCE_FILE, "lib.ntf"},
                 {HISTORY_ITEM_TEMPLATE, "StdLib"},
                 {HISTORY_ITEM_TARGET_DB, "Target"},
                 {HISTORY_ITEM_TARGET_FILE, "target.nsf"},
                 {HISTORY_ITEM_SOURCE_SERVER, ""}});
    EXPECT_EQ(Text(history.GetLog(), id, HISTORY_ITEM_SOURCE_UNID).size(), 32u);
    EXPECT_EQ(Text(history.GetLog(), id, HISTORY_ITEM_SOURCE_DBID).size(), 16u);
    // The time is taken from the document itself, which keeps the comparison independent of the
    // clock.
    EXPECT_EQ(Text(history.GetLog(), id, HISTORY_ITEM_DESCRIPTION),
              "Orders copied at " + Text(history.GetLog(), id, HISTORY_ITEM_TIME_COPIED));
  }
  // The last case stored zero bits, so this holds only if writing the document did not set the
  // copied bit.
  EXPECT_EQ(copied.entry->SelectionBits & HOLB_ENTRY_COPIED, 0u);
  // With the fourth source field true the call succeeds but adds nothing: the count stays at the
  // one document left by the last case.
  EXPECT_EQ(history.WriteCopyDocument({&library, &source, CKRVString(), true}, target), NOERROR);
  EXPECT_EQ(NotesOf(history.GetLog(), NOTE_CLASS_DOCUMENT).size(), 1u);
}

TEST_F(HolbHistoryTest, PasteDocumentFromTheSourceList) {
  CHolbHistory history;
  ASSERT_EQ(history.SetLog(CKRVString("log.nsf")), NOERROR);
  CHOLBDatabase target(MakeDatabase("target.nsf", "Target", ""));
  // The entries are read by position: type, name, source UNID, source title, server, file,
  // template, source database id, group name, target link and target UNID. Changing the order
  // would put values under the wrong items without any error.
  const std::vector<CKRVString> full{
      CKRVString("Form"),    CKRVString("Orders"),  CKRVString("00AA"),   CKRVString("Library"),
      CKRVString("Srv/Org"), CKRVString("lib.ntf"), CKRVString("StdLib"), CKRVString("1122334455667788"),
      CKRVString("Set"),     CKRVString("StdLib"),  CKRVString("FFEE")};
  ASSERT_EQ(history.WritePasteDocument(*target.GetCollection(), full), NOERROR);
  const NOTEID id = OnlyDocument(history.GetLog());
  // The filled group name goes with action "group". The target title and file are not in the list;
  // they come from the collection passed in.
  ExpectItems(history.GetLog(), id,
              {{HISTORY_ITEM_ACTION, "group"},
               {HISTORY_ITEM_GROUP_NAME, "Set"},
               {HISTORY_ITEM_TYPE, "Form"},
               {HISTORY_ITEM_NAME, "Orders"},
               {HISTORY_ITEM_SOURCE_UNID, "00AA"},
               {HISTORY_ITEM_SOURCE_DB, "Library"},
               {HISTORY_ITEM_SOURCE_SERVER, "Srv/Org"},
               {HISTORY_ITEM_SOURCE_FILE, "lib.ntf"},
               {HISTORY_ITEM_TEMPLATE, "StdLib"},
               {HISTORY_ITEM_SOURCE_DBID, "1122334455667788"},
               {HISTORY_ITEM_TARGET_LINK, "StdLib"},
               {HISTORY_ITEM_TARGET_UNID, "FFEE"},
               {HISTORY_ITEM_TARGET_DB, "Target"},
               {HISTORY_ITEM_TARGET_FILE, "target.nsf"},
               {HISTORY_ITEM_FORM, "LibCopyHistory"}});
  // Unlike the copy document's description, this one begins with the element type.
  EXPECT_EQ(Text(history.GetLog(), id, HISTORY_ITEM_DESCRIPTION),
            "Form Orders copied at " + Text(history.GetLog(), id, HISTORY_ITEM_TIME_COPIED));

  // A short list from a damaged clipboard note: a plain paste, missing entries empty.
  NoteDelete(history.GetLog(), id, 0);
  // Two entries end well before the group name, so the action is "paste". Of the absent entries,
  // the target UNID is still written as an empty item, while the target link is not written at
  // all.
  ASSERT_EQ(history.WritePasteDocument(*target.GetCollection(), {CKRVString("Form"), CKRVString("Orders")}), NOERROR);
  ExpectItems(history.GetLog(), OnlyDocument(history.GetLog()),
              {{HISTORY_ITEM_ACTION, "paste"}, {HISTORY_ITEM_TARGET_LINK, "<none>"}, {HISTORY_ITEM_TARGET_UNID, ""}});
}

TEST_F(HolbHistoryTest, GroupObjectDocument) {
  CHolbHistory history;
  ASSERT_EQ(history.SetLog(CKRVString("log.nsf")), NOERROR);
  CHOLBDatabase database(MakeDatabase("lib.ntf", "Library", "StdLib"));
  NOTEHANDLE document = NULLHANDLE;
  ASSERT_EQ(NoteCreate(history.GetLog(), &document), NOERROR);
  // The caller creates the note in the log and sets the action first; WriteGroupObjectDocument
  // fills in the remaining items.
  WriteTextItem(document, HISTORY_ITEM_ACTION, CKRVString(HISTORY_ACTION_EDITED));
  ASSERT_EQ(history.WriteGroupObjectDocument(document, database, {CKRVString("Form A"), CKRVString("View B")},
                                             CKRVString("Set"), true),
            NOERROR);
  // The test never saves the note itself, so the document found after this close was saved by
  // WriteGroupObjectDocument. Closing the handle remains the caller's job.
  NoteClose(document);
  const NOTEID id = OnlyDocument(history.GetLog());
  ExpectItems(history.GetLog(), id,
              {{HISTORY_ITEM_FORM, "LibGrpObj"},
               {HISTORY_ITEM_ACTION, "Edited"},
               {HISTORY_ITEM_TYPE, "Group Object"},
               {HISTORY_ITEM_GROUP_NAME, "Set"},
               {HISTORY_ITEM_TARGET_DB, "Library"},
               {HISTORY_ITEM_TEMPLATE, "StdLib"}});
  // The description uses the action word in lower case, and its time comes from the updated item,
  // not the copied one.
  EXPECT_EQ(Text(history.GetLog(), id, HISTORY_ITEM_DESCRIPTION),
            "Group Object Set edited at " + Text(history.GetLog(), id, HISTORY_ITEM_TIME_UPDATED));
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(history.GetLog(), id, 0, &note), NOERROR);
  CKRVString members;
  // The members are stored as separate values; the semicolon is the separator chosen here for
  // joining them.
  ReadItemAsText(note, HISTORY_ITEM_GROUP_MEMBERS, members, ';');
  EXPECT_STREQ(members, "Form A;View B");
  NoteClose(note);
}

}  // namespace

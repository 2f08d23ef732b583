// Log entries written and restored on logs made from the log template: the items of each
// kind, revisions and display names, issues, placeholders, the renamed items, and entries
// this version does not restore.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "core/hostui/HostUICallback.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/log/IssueList.h"
#include "engine/log/LogRestore.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "NolvaLogFixture.h"

namespace {

// Writes log entries for elements of a real database, opens the entries to check their items, and
// restores some of them to see that the element comes back as it was. Most checks follow one path:
// build a note, write an entry, find it through Latest, read its items, then pass its id to
// RestoreLogDocument. The failure tests install a host callback that counts reported lines, to
// show that a failed write is reported once and returned to the caller.
HUIVALUE CountLines(uint16_t kind, HUIVALUE, HUIVALUE, void* userData) {
  if (kind == HUI_LOG) ++*static_cast<int*>(userData);
  return 0;
}

class LogWriterTest : public NolvaLogFixture {
 protected:
  // The newest entry of the element, open.
  NOTEHANDLE LatestDoc(NOTEID element) {
    // The caller owns the handle and must close it, with NoteClose or by giving it to an owning
    // CINAPNoteHandle.
    return Open(m_context->logDatabase, Latest(element).noteId);
  }
  // Asks just whether the item exists; the null arguments leave out its block, type and value.
  static bool Has(NOTEHANDLE note, const char* item) {
    return ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), nullptr, nullptr, nullptr, nullptr) == 0;
  }
  // A result of 0 stands for an item without flags and for a missing item alike, so use Has where
  // the difference matters.
  static uint16_t Flags(NOTEHANDLE note, const char* item) {
    BLOCKID block{};
    uint16_t flags = 0;
    if (ItemInfo(note, item, static_cast<uint16_t>(std::strlen(item)), &block, nullptr, nullptr, nullptr) == 0)
      ItemQuery(note, block, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr);
    return flags;
  }
  static double Number(NOTEHANDLE note, const char* item) {
    // Starts at -1, which no expected value equals, so an item that cannot be read as a number
    // fails the comparison.
    double number = -1;
    ItemGetNumber(note, item, &number);
    return number;
  }
};

TEST_F(LogWriterTest, HistoryEntriesCarryEveryItemAndCountRevisions) {
  // The element's $Comment has a part before "***" that the log drops: "Ann Lee***Order entry" is
  // logged as "Order entry". The check-out comment is there to show that it is not copied at all.
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")},
                                                    {CHECK_OUT_COMMENT_ITEM, std::string("working")},
                                                    {"$Comment", std::string("Ann Lee***Order entry")}});
  // The line break goes in as "\r\n" and is stored as a single "\n".
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY, "first\r\nline"), 0u);
  NOTEHANDLE first = LatestDoc(form);
  char canonical[DB_PATH_SIZE] = {};
  DbPathGet(m_orders, canonical, nullptr);
  CKRVString replicaId;
  const struct {
    const char* item;
    std::string value;
  } texts[] = {
      {"Form", "NOLVAHistory"},       {"$NOLVAUser", USER},       {"$NOLVALogKey", "ORDERS-KEY"},
      {"$NOLVAProject", "Orders"},    {"$NOLVADatabase", "Orders database"},
      {"$NOLVADatabaseServer", ""},   {"$NOLVAType", "Form"},     {"$NOLVAName", "Main"},
      {"$NOLVADisplayName", "Main"},  {"$NOLVAClientVersion", "2"}, {"$NOLVAComment", "first\nline"},
      {"$Comment", "Order entry"},
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.item);
    EXPECT_EQ(Text(first, text.item), text.value);
  }
  // A universal id is 128 bits, hence 32 hexadecimal digits; the database's replica id is 64 bits,
  // hence 16.
  EXPECT_EQ(Text(first, "$NOLVAUNID").size(), 32u);
  EXPECT_EQ(Text(first, "$NOLVADBID").size(), 16u);
  EXPECT_FALSE(Text(first, "$NOLVAActualUser").empty());
  EXPECT_FALSE(Text(first, "$NOLVADatabasePath").empty());
  EXPECT_EQ(Number(first, "$NOLVANoteClass"), NOTE_CLASS_FORM);
  EXPECT_EQ(Number(first, "$NOLVARevision"), 1);
  EXPECT_TRUE(Has(first, SOURCE_CONTROL_TIME_ITEM));
  EXPECT_FALSE(Has(first, CHECK_OUT_COMMENT_ITEM));
  // Items with nothing to say are left out instead of being stored empty: no label was given, and
  // the form has no placeholder items.
  EXPECT_FALSE(Has(first, "$NOLVAVersionLabel"));
  EXPECT_FALSE(Has(first, "$NOLVAPlaceHoldersEx"));
  NoteClose(first);

  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  EXPECT_EQ(Latest(form).revision, 2u);
  // Renamed, then checked in again without a change of title.
  NOTEHANDLE element = Open(m_orders, form);
  // The title is changed on the element itself, so the next write has to notice the difference
  // from the name in the latest entry.
  ItemSetText(element, "$TITLE", "Home", 4);
  NoteSave(element, 0);
  NoteClose(element);
  // In the first round the latest entry still says "Main". In the second it already says "Home",
  // yet the display name must keep "( was Main )". The revisions go on as 3 and 4.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
    NOTEHANDLE entry = LatestDoc(form);
    EXPECT_EQ(Text(entry, "$NOLVAName"), "Home");
    EXPECT_EQ(Text(entry, "$NOLVADisplayName"), "Home( was Main )");
    EXPECT_EQ(Number(entry, "$NOLVARevision"), 3 + round);
    NoteClose(entry);
  }
}

TEST_F(LogWriterTest, EachKindAddsItsOwnItems) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")},
                                                    {CHECK_OUT_OWNER_ITEM, std::vector<std::string>{"CN=Bob Roe/O=Acme"}}});
  const NOTEID document = SaveElement(NOTE_CLASS_DOCUMENT, {{"Form", std::string("Order")},
                                                            {"$KRVTitle", std::string("Order 7")}});
  ASSERT_EQ(Write(form, NOLVA_LOG_GRAB), 0u);
  NOTEHANDLE grab = LatestDoc(form);
  EXPECT_EQ(Text(grab, "Form"), "NOLVAGrab");
  // The previous owner is taken from the element's check-out item, so the entry has to be written
  // while that item still names him.
  EXPECT_EQ(Text(grab, "$NOLVAGrabbedFrom"), "CN=Bob Roe/O=Acme");
  EXPECT_FALSE(Has(grab, "$NOLVARevision"));
  NoteClose(grab);

  ASSERT_EQ(Write(document, NOLVA_LOG_DELETE), 0u);
  EXPECT_TRUE(Latest(document).deleted);
  NOTEHANDLE deleted = LatestDoc(document);
  EXPECT_EQ(Text(deleted, "Form"), "NOLVADelete");
  // The entry's own Form item holds the kind of log entry, so the document's form has to be kept
  // under another name.
  EXPECT_EQ(Text(deleted, "$NOLVADocForm"), "Order");
  EXPECT_EQ(Text(deleted, "$NOLVAName"), "Order 7");
  EXPECT_FALSE(Has(deleted, "$NOLVARevision"));
  NoteClose(deleted);

  CINAPNoteHandle element(Open(m_orders, form), true);
  // A distinct number for each position, so a mix-up between them would show.
  const NolvaVersionNumbers numbers{1, 2, 3};
  ASSERT_EQ(WriteLogDocument(*m_context, element.handle, CKRVString(""), nullptr, CKRVString("Release 1"), &numbers,
                             USER, NOLVA_LOG_LABEL),
            0u);
  std::vector<LogLabelEntry> labels;
  ASSERT_EQ(ListLabels(*m_context, labels), 0u);
  ASSERT_EQ(labels.size(), 1u);
  CINAPNoteHandle label(Open(m_context->logDatabase, labels[0].noteId), true);
  EXPECT_EQ(Text(label.handle, "Form"), "NOLVALabel");
  EXPECT_EQ(Number(label.handle, "$NOLVAVersionNumPos3"), 3);
  EXPECT_FALSE(Has(label.handle, "$TITLE"));  // a new document, not a copy
}

TEST_F(LogWriterTest, IssueListsRoundTrip) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  const std::vector<NolvaIssue> issues{{CKRVString("17"), CKRVString("Totals wrong"), 0x1A2},
                                       {CKRVString("18"), CKRVString("Slow"), 0x3}};
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY, "", &issues), 0u);
  CINAPNoteHandle entry(LatestDoc(form), true);
  EXPECT_EQ(ItemTextListCount(entry.handle, "$NOLVAIssueList"), 2);
  EXPECT_EQ(ItemTextListCount(entry.handle, "$NOLVAIssueListNumbers"), 2);
  // Three values for each issue, namely number, description and note id, so two issues give six.
  EXPECT_EQ(ItemTextListCount(entry.handle, "$NOLVAIssueListEnc"), 6);
  char text[80] = {};
  ItemTextListEntryGet(entry.handle, "$NOLVAIssueList", 0, text, sizeof text);
  // The display line pads the note id to eight hexadecimal digits, as in NT000001A2 for 0x1A2.
  EXPECT_STREQ(text, "[17] - Totals wrong (NT000001A2)");
  ItemTextListEntryGet(entry.handle, "$NOLVAIssueListEnc", 2, text, sizeof text);
  // Index 2 is the note id of the first issue, in plain hexadecimal without padding, the form that
  // ReadIssueList turns back into a number.
  EXPECT_STREQ(text, "1A2");
  EXPECT_EQ(Text(entry.handle, "$NOLVAIssueDatabase"), "issues.nsf");
  std::vector<NolvaIssue> read;
  ReadIssueList(entry.handle, read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].noteId, 0x1A2u);
  EXPECT_STREQ(read[1].description, "Slow");
  // A triple with a note id that is not hexadecimal is skipped; a broken count reads nothing.
  SetItems(entry.handle, {{"$NOLVAIssueListEnc", std::vector<std::string>{"1", "a", "zz", "2", "b", "F"}}});
  // Emptied before reading again, so that issues from the earlier read cannot be counted.
  read.clear();
  ReadIssueList(entry.handle, read);
  ASSERT_EQ(read.size(), 1u);
  // "zz" costs the first issue its place, while "F" in the second reads as 15.
  EXPECT_EQ(read[0].noteId, 0xFu);
  SetItems(entry.handle, {{"$NOLVAIssueListEnc", std::vector<std::string>{"1", "a"}}});
  read.clear();
  ReadIssueList(entry.handle, read);
  EXPECT_TRUE(read.empty());
}

TEST_F(LogWriterTest, PlaceholdersSpreadOverListsAndComeBackOnce) {
  struct Case {
    int items;
    size_t nameLength;
    int lists;
  };
  // 1000 names of 32 characters make 32,000 characters and already need a second list; 1400 names
  // of 250 make 350,000 and need twelve.
  const Case cases[] = {{1000, 32, 2}, {1400, 250, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(m_orders, &note), NOERROR);
    const uint16_t formClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
    ItemSetText(note, "$TITLE", "Main", 4);
    std::set<std::string> names;
    for (int index = 0; index < c.items; ++index) {
      std::string name = "f" + std::to_string(index);
      // Pads the name to the full length. The index at the front keeps the names distinct.
      name += std::string(c.nameLength - name.size(), 'x');
      names.insert(name);
      // The item has a name, a type and the placeholder flag but no value, so the name is what the
      // log must preserve.
      ASSERT_EQ(ItemAppend(note, ITEM_PLACEHOLDER, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_TEXT,
                           nullptr, 0),
                NOERROR);
    }
    ItemAppend(note, 0, "Amount", 6, TYPE_NUMBER, "\0\0\0\0\0\0\0\0", 8);  // not summary: recorded too
    names.insert("Amount");
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);

    ASSERT_EQ(Write(id, NOLVA_LOG_HISTORY), 0u);
    CINAPNoteHandle entry(LatestDoc(id), true);
    int lists = 0;
    // The first list has no suffix and the next ones end in _1, _2 and so on, so twelve lists run
    // up to _11. Counting stops at the first missing name.
    while (Has(entry.handle, lists ? ("$NOLVAPlaceHoldersEx_" + std::to_string(lists)).c_str() : "$NOLVAPlaceHoldersEx"))
      ++lists;
    EXPECT_EQ(lists, c.lists);
    // The item exists in the entry as a recorded name and not as an item of its own.
    EXPECT_FALSE(Has(entry.handle, "Amount"));

    NOTEID logId = 0;
    NoteHeaderGet(entry.handle, NOTE_FIELD_ID, &logId);
    ASSERT_EQ(RestoreLogDocument(*m_context, id, logId), 0u);
    std::map<std::string, int> restored;
    CINAPNoteHandle back(Open(m_orders, id), true);
    // Counts how often each expected name occurs, so both a lost item and one restored twice are
    // caught by the two checks below.
    for (const auto& item : rivov::testkit::DumpItems(back.handle))
      if (names.count(item.name)) ++restored[item.name];
    EXPECT_EQ(restored.size(), names.size());
    EXPECT_TRUE(std::all_of(restored.begin(), restored.end(), [](const auto& pair) { return pair.second == 1; }));
    // Rebuilds the name of the first item: for length 32 that is "f0" and 30 times 'x'.
    EXPECT_EQ(Flags(back.handle, ("f0" + std::string(c.nameLength - 2, 'x')).c_str()), ITEM_PLACEHOLDER);
    double amount = -1;
    // The item must come back as a number, not as a text or a bare placeholder; a new number item
    // holds 0.
    EXPECT_TRUE(ItemGetNumber(back.handle, "Amount", &amount));
    EXPECT_EQ(amount, 0);
  }
}

TEST_F(LogWriterTest, ReadersFramesetAndHtmlAreStoredAndRestoredWithTheirFlags) {
  struct Case {
    const char* name;
    uint16_t readersFlags;
  };
  // The same item with and without further flags, so that restoring has to bring back the stored
  // combination and not a fixed one.
  const Case cases[] = {{"readers with names", ITEM_READERS | ITEM_NAMES | ITEM_SUMMARY}, {"readers alone", ITEM_READERS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(m_orders, &note), NOERROR);
    const uint16_t formClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
    ItemSetText(note, "$TITLE", "Frames", 6);
    ItemSetText(note, "$Flags", "#", 1);
    ItemAppend(note, c.readersFlags, "$Readers", 8, TYPE_TEXT, "[Admin]", 7);
    ItemAppend(note, ITEM_SIGN, "$FrameSet", 9, TYPE_TEXT, "frames", 6);
    ItemAppend(note, ITEM_SUMMARY, "$HTMLCode", 9, TYPE_TEXT, "one", 3);
    // A second item of the same name: both must reach the log, since a copy made by name alone
    // would find just the first.
    ItemAppend(note, ITEM_SUMMARY, "$HTMLCode", 9, TYPE_TEXT, "two", 3);
    ItemAppend(note, ITEM_SUMMARY, "$HTMLCodeClient", 15, TYPE_TEXT, "client", 6);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);

    ASSERT_EQ(Write(id, NOLVA_LOG_HISTORY), 0u);
    CINAPNoteHandle entry(LatestDoc(id), true);
    // Under its own name and flag a readers item would limit who can open the log entry. The log
    // therefore holds these items under names of its own.
    for (const char* gone : {"$Readers", "$FrameSet", "$HTMLCode", "$HTMLCodeClient"}) EXPECT_FALSE(Has(entry.handle, gone)) << gone;
    // The readers flag is taken off and the others stay: the first case keeps names and summary,
    // the second keeps nothing.
    EXPECT_EQ(Flags(entry.handle, "$NOLVAReaders"), c.readersFlags & ~ITEM_READERS);
    EXPECT_EQ(Flags(entry.handle, "$NOLVAFrameset"), ITEM_SIGN);
    int html = 0;
    for (const auto& item : rivov::testkit::DumpItems(entry.handle)) html += item.name == "$NOLVA_HTMLCode";
    EXPECT_EQ(html, 2);

    NOTEID logId = 0;
    NoteHeaderGet(entry.handle, NOTE_FIELD_ID, &logId);
    ASSERT_EQ(RestoreLogDocument(*m_context, id, logId), 0u);
    CINAPNoteHandle back(Open(m_orders, id), true);
    // Restoring puts the readers flag back on top of whatever flags were stored.
    EXPECT_EQ(Flags(back.handle, "$Readers"), c.readersFlags);
    EXPECT_EQ(Flags(back.handle, "$FrameSet"), ITEM_SIGN);
    EXPECT_EQ(Text(back.handle, "$HTMLCodeClient"), "client");
    std::vector<std::string> left;
    // Collects what the log added and the restore should have removed: items starting with
    // "$NOLVA", and the Form item that named the kind of entry.
    for (const auto& item : rivov::testkit::DumpItems(back.handle))
      if (item.name.rfind("$NOLVA", 0) == 0 || item.name == "Form") left.push_back(item.name);
    // The message part runs just on failure, when the list has an entry, so front() is not called
    // on an empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    uint16_t restoredClass = 0;
    NoteHeaderGet(back.handle, NOTE_FIELD_CLASS, &restoredClass);
    // The note class has to be put back along with the items, or the restored element would no
    // longer be a form.
    EXPECT_EQ(restoredClass, NOTE_CLASS_FORM);
  }
}

TEST_F(LogWriterTest, EntriesThatCannotBeRestoredChangeNothing) {
  const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string("Main")}});
  ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
  const NOTEID logId = Latest(form).noteId;
  struct Case {
    const char* name;
    FixtureItems items;
    KRVSTATUS status;
  };
  // The cases change the same entry one after another, so each builds on the last. The second sets
  // the version back to "2", or the newer format would be refused again; the third has the right
  // length of 32 but ends in a letter that is no hexadecimal digit.
  const Case cases[] = {
      {"newer format", {{"$NOLVAClientVersion", std::string("3")}}, MSG_NOLVA_LOG_TOO_NEW},
      {"short universal id", {{"$NOLVAClientVersion", std::string("2")}, {"$NOLVAUNID", std::string("0123")}}, MSG_NOLVA_BAD_STATE},
      {"universal id not hexadecimal", {{"$NOLVAUNID", std::string(31, '0') + "G"}}, MSG_NOLVA_BAD_STATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateDocument(m_context->logDatabase, logId, c.items);
    TIMEDATE before{}, after{};
    NoteInfoById(m_orders, form, nullptr, nullptr, &before);
    EXPECT_EQ(RestoreLogDocument(*m_context, form, logId), c.status);
    NoteInfoById(m_orders, form, nullptr, nullptr, &after);
    // The element's time is compared byte by byte: had the refused restore saved the note, its
    // time would have moved.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  }
}

TEST_F(LogWriterTest, CopyFailureIsReportedAndStopsTheOperation) {
  int lines = 0;
  CKRVHostUIScope scope(CountLines, &lines);
  // With no element to copy from, the write fails at its first step.
  const KRVSTATUS status = WriteLogDocument(*m_context, NULLHANDLE, CKRVString(""), nullptr, CKRVString(""), nullptr,
                                            USER, NOLVA_LOG_HISTORY);
  EXPECT_NE(status, 0u);
  EXPECT_TRUE(status & 0x8000);
  // One line, so the failure is reported in a single place and not again by each caller it passes
  // through.
  EXPECT_EQ(lines, 1);
}

// The latest entry still listed by the lookup view but gone or damaged in the log file
// (changed behind the platform's back, so the view's index stays as it was): the writer
// reports the open failure once and stops with it, writing nothing, so that a check-in
// does not clear the element's state without history.
TEST_F(LogWriterTest, LatestEntryThatCannotBeOpenedIsReportedAndStopsTheOperation) {
  const struct {
    const char* name;
    const char* change;  // ?1 is the entry's note id
  } cases[] = {
      {"missing", "DELETE FROM items WHERE note = ?1; DELETE FROM notes WHERE id = ?1"},
      {"damaged", "UPDATE items SET value = x'00' WHERE note = ?1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID form = SaveElement(NOTE_CLASS_FORM, {{"$TITLE", std::string(c.name)}});
    ASSERT_EQ(Write(form, NOLVA_LOG_HISTORY), 0u);
    const NOTEID latest = Latest(form).noteId;  // the view's index now lists it
    // With an id of 0 the statements below would change nothing, and the test would prove nothing.
    ASSERT_NE(latest, 0u);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(data_dir_.File("log.nsf").c_str(), &file), SQLITE_OK);
    std::string statement = c.change;
    // sqlite3_exec takes no bound values, so the id is written into the text. The loop is needed
    // because the "missing" case names it twice.
    for (size_t at; (at = statement.find("?1")) != std::string::npos;) statement.replace(at, 2, std::to_string(latest));
    EXPECT_EQ(sqlite3_exec(file, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    NOTEHANDLE unopened = NULLHANDLE;
    // Opens the entry directly to learn which status the platform gives for this kind of damage;
    // the writer must return that same status.
    const KRVSTATUS openStatus = NoteOpenById(m_context->logDatabase, latest, 0, &unopened);
    ASSERT_NE(openStatus, 0u);

    int lines = 0;
    // Installed after the preparation, so the count covers the lines of the write below and none
    // from before it.
    CKRVHostUIScope scope(CountLines, &lines);
    // The open status comes back with bit 0x8000 added, so the caller can still see the cause by
    // masking that bit.
    EXPECT_EQ(Write(form, NOLVA_LOG_HISTORY), openStatus | 0x8000);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Latest(form).noteId, latest);  // nothing saved
  }
}

}  // namespace

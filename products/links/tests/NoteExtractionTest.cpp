// Links extracted from notes made through the platform: a document's text, text-list and
// rich-text items, a form's rich-text items, a navigator's layout, an agent's run data, the
// link tables and the parent reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "LinkRecordBuilders.h"
#include "data_dir.h"
#include "extract/NearbyText.h"
#include "fixture_notes.h"
#include "records/NoteCheckContext.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace {

using namespace composite_test;

// A link as a line: kind, source item, then its URLs or parsed targets.
std::string Line(const LinkRecord& link) {
  std::string line = std::to_string(link.kind) + " " + link.sourceItem.GetText();
  for (const CKRVString& url : link.urls) line += " " + std::string(url);
  for (const RivovUrlTarget& target : link.urlTargets)
    line += " " + std::string(target.url) + "|" + target.view.GetText();
  return line;
}

// The value is a count word followed by 40 bytes for each link. Two fills, 'a' and 'b', give the
// count 2 and then 80 bytes, so a test can tell from any one byte which entry it is looking at.
std::string NoteLinkList(const std::vector<char>& fills) {
  std::string value = WordBytes(static_cast<uint16_t>(fills.size()));
  for (char fill : fills) value += std::string(40, fill);
  return value;
}

// Each test builds a note in a new database, saves and closes it with Save, and then has Extract
// open it again by id in a context of its own. Extraction therefore works on the stored note and
// not on the handle the test used to fill it.
class ExtractionTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("links.nsf");
    ASSERT_NE(db_, NULLHANDLE);
  }
  void TearDown() override { DbClose(db_); }

  // The note is returned open and belongs to the caller until Save closes it. The class goes into
  // the header, and flags are written just for design notes that need them.
  NOTEHANDLE NewNote(uint16_t noteClass, const char* flags = nullptr) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), 0u);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    if (flags) ItemSetText(note, FIELD_FLAGS, flags, static_cast<uint16_t>(std::strlen(flags)));
    return note;
  }
  // The value is passed with its length, because these binary values contain zero bytes. The
  // function returns void since ASSERT_EQ needs that.
  static void Append(NOTEHANDLE note, const char* name, uint16_t type, const std::string& value) {
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(std::strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              0u);
  }
  static void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
    ItemSetText(note, name, text.data(), static_cast<uint16_t>(text.size()));
  }
  // The id is read after saving and the handle is closed, so the note must not be touched again
  // through it.
  NOTEID Save(NOTEHANDLE note) {
    EXPECT_EQ(NoteSave(note, 0), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The context after extracting the note's links, and the extraction's status.
  KRVSTATUS Extract(NOTEID id, NoteCheckContext* context) {
    context->database = db_;
    context->noteId = id;
    const KRVSTATUS status = context->ExtractLinks();
    // The note is closed before the tests look at the results: links, tables and ids remain in the
    // context after CloseNote.
    context->CloseNote();
    return status;
  }
  std::vector<std::string> Lines(const NoteCheckContext& context) {
    std::vector<std::string> lines;
    for (const LinkRecord& link : context.links) {
      // Each link must name the note it came from; checking it here covers every test that
      // compares lines.
      EXPECT_EQ(link.sourceNoteId, context.noteId);
      lines.push_back(Line(link));
    }
    return lines;
  }

  DBHANDLE db_ = NULLHANDLE;
};

// The URLs in Form, $Body and $Note are there to be skipped. "Twice" holds the same address in two
// spellings and gives one link, in the spelling that came first. Both entries of the text list are
// searched, and the rivov address is reported with kind 4 and its view.
TEST_F(ExtractionTest, ScansADocumentsItemsButFormAndDollarNames) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
  SetText(note, "Form", "http://form.example.com/x");
  SetText(note, "Subject", "see http://a.example.com/x and http://b.example.com/y");
  SetText(note, "Twice", "see http://c.example.com/z and HTTP://C.EXAMPLE.COM/Z end");
  ItemTextListCreate(note, "Refs", "http://one.example.com", ITEM_TEXT_NUL_TERMINATED);
  ItemTextListAppend(note, "Refs", "go http://two.example.com", ITEM_TEXT_NUL_TERMINATED, 1);
  Append(note, "Body", TYPE_COMPOSITE, Records({Paragraph(), Text("at rivov://Srv/db.nsf/All?OpenView")}));
  Append(note, "$Body", TYPE_COMPOSITE, Records({Text("at http://hidden.example.com")}));
  SetText(note, "$Note", "http://dollar.example.com/x");
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  std::vector<std::string> lines = Lines(context);
  // Sorting keeps the test independent of the order in which the items are visited.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "3 Refs http://one.example.com",
                       "3 Refs http://two.example.com",
                       "3 Subject http://a.example.com/x",
                       "3 Subject http://b.example.com/y",
                       "3 Twice http://c.example.com/z",
                       "4 Body rivov://Srv/db.nsf/All?OpenView|All",
                   }));
  EXPECT_EQ(context.noteClass, NOTE_CLASS_DOCUMENT);
}

// A short text stays whole beside each of its links; a page of links gives each link the
// text around it (the URL, some text either side, "..." where cut), in the page's order.
TEST_F(ExtractionTest, EachLinkOfALongTextKeepsTheTextAroundIt) {
  const std::string shortText = "see http://a.example.com/x and rivov://Srv/db.nsf/All";
  std::string page;
  std::vector<std::string> urls;
  // Sixty lines make the page much longer than the text kept beside a link, so cutting has to take
  // place.
  for (int index = 0; index < 60; ++index) {
    urls.push_back("http://h.example.com/" + std::to_string(index));
    page += "Item " + std::to_string(index) + " lives at " + urls.back() + " and nowhere else.\n";
  }
  page += "The last words of the page.";
  NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
  SetText(note, "Short", shortText);
  SetText(note, "Page", page);
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  std::vector<std::string> pageUrls;
  std::string last;  // beside the page's last link
  for (const LinkRecord& link : context.links) {
    const std::string nearby = link.nearbyText.GetText();
    // The links of both items arrive in one list, so the source item tells which rule applies.
    if (std::string(link.sourceItem.GetText()) == "Short") {
      EXPECT_EQ(nearby, shortText);
      continue;
    }
    const std::string url = link.urls.at(0).GetText();
    pageUrls.push_back(url);
    last = nearby;
    SCOPED_TRACE(url);
    // The words after the URL are part of the search, so the address ending in /5 cannot be
    // mistaken for the one ending in /50.
    const size_t at = nearby.find(" lives at " + url + " and nowhere else.");
    ASSERT_NE(at, std::string::npos) << nearby;
    // The kept text is at most the URL, the context on both sides and two "..." marks, which are
    // the 6 extra characters.
    EXPECT_LE(nearby.size(), url.size() + 2 * NEARBY_TEXT_CONTEXT + 6);
    // Text is cut at the front exactly when the URL starts further into the page than the context
    // reaches. The first hit of find is the right one, because a shorter number such as 5 comes
    // before 50 on the page.
    EXPECT_EQ(nearby.rfind("...", 0) == 0, page.find(url) > NEARBY_TEXT_CONTEXT);
    // After a leading "..." is skipped, the next 40 characters must appear in the page unchanged.
    EXPECT_NE(page.find(nearby.substr(nearby.rfind("...", 0) == 0 ? 3 : 0, 40)), std::string::npos);
  }
  EXPECT_EQ(pageUrls, urls);
  // The last link is cut at the front but not at the end, since the page ends within its context.
  EXPECT_TRUE(last.starts_with("...") && last.ends_with(urls.back() + " and nowhere else.\nThe last words of the page."))
      << last;
}

TEST_F(ExtractionTest, ReadsTheLinkTablesAndTheParent) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
  Append(note, "$Links", TYPE_NOTELINK_LIST, NoteLinkList({'a', 'b'}));
  Append(note, "$FormLinks", TYPE_NOTELINK_LIST, NoteLinkList({'c'}));
  Append(note, "$FormLinks_StoredForm", TYPE_NOTELINK_LIST, NoteLinkList({'d', 'e', 'f'}));
  Append(note, FIELD_REF, TYPE_NOTEREF_LIST, WordBytes(1) + std::string(16, 'p'));
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  ASSERT_EQ(context.noteLinks.size(), 2u);
  EXPECT_EQ(context.noteLinks.at(1)[0], 'b');
  // Three links, ending with 'f', show that the stored form's table is taken in place of
  // $FormLinks; both together would make four. Index 39 is the last byte of a 40-byte entry, so
  // the entry was read in full.
  ASSERT_EQ(context.formLinks.size(), 3u);
  EXPECT_EQ(context.formLinks.at(2)[39], 'f');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(context.parentUnid), 16), std::string(16, 'p'));
}

TEST_F(ExtractionTest, ShortTablesAndAnEmptyParentReadNothingPastTheirBytes) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_DOCUMENT);
  // The count claims three links, but the bytes hold one whole link and five characters more. The
  // reader must go by the bytes and return one.
  Append(note, "$Links", TYPE_NOTELINK_LIST, WordBytes(3) + std::string(40, 'a') + "short");
  // A parent list with a count of zero leaves the parent id all zero.
  Append(note, FIELD_REF, TYPE_NOTEREF_LIST, WordBytes(0));
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  EXPECT_EQ(context.noteLinks.size(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(context.parentUnid), 16), std::string(16, '\0'));
}

// In a form $Body is searched, although a document's $Body is skipped, and the plain text item
// Title is left out. The link record in $Body has an index and no URL, so its line stops after the
// item name.
TEST_F(ExtractionTest, WalksEveryRichTextItemOfAForm) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
  Append(note, "$Body", TYPE_COMPOSITE,
         Records({Paragraph(), Link2Record(1, LinkStrings("", "", "Doc")), Text("Doc")}));
  Append(note, "Extra", TYPE_COMPOSITE, Records({Text("see http://form.example.com/x")}));
  SetText(note, "Title", "http://text.example.com/x");
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  EXPECT_EQ(Lines(context), (std::vector<std::string>{"1 $Body", "3 Extra http://form.example.com/x"}));
  EXPECT_STREQ(context.links[0].nearbyText, "Doc");
}

// The action record carries no name of its own, so the link takes "Home" from the shape before it.
// A layout link has no source item, which explains the two spaces in the expected line.
TEST_F(ExtractionTest, ReadsANavigatorsLayoutWithoutSourceItem) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_VIEW, "G");
  Append(note, "$ViewMapLayout", TYPE_VIEWMAP_LAYOUT,
         Records({ViewMapRectRecord("Shape", "Home"), ViewMapActionRecord(8, "http://nav.example.com")}));
  NoteCheckContext context;
  ASSERT_EQ(Extract(Save(note), &context), 0u);
  ASSERT_EQ(Lines(context), (std::vector<std::string>{"3  http://nav.example.com"}));
  EXPECT_STREQ(context.links[0].navigatorObject, "Home");
}

TEST_F(ExtractionTest, NamesTheRunDataNoteOfAnAgent) {
  const NOTEID agent = Save(NewNote(NOTE_CLASS_FILTER, "fL"));
  const AGENT_RUN_INFO info{};
  // The platform writes the run data itself, so the test follows the real layout and not one made
  // up here.
  ASSERT_EQ(RivovTestWriteAgentRunData(db_, agent, &info, "ran"), 0u);
  NoteCheckContext context;
  ASSERT_EQ(Extract(agent, &context), 0u);
  ASSERT_EQ(context.isAgent, 1);
  NOTEHANDLE data = NULLHANDLE;
  NOTEID dataId = 0;
  // The id found by extraction is used to open the run data note, and that note's flags prove it
  // is the right one. The call returns an open handle, which is closed below.
  ASSERT_EQ(NoteIdByUnid(db_, reinterpret_cast<const UNID*>(context.agentDataUnid), 0, &dataId, &data), 0u);
  char flags[8] = "";
  ItemGetText(data, FIELD_FLAGS, flags, sizeof flags);
  EXPECT_STREQ(flags, AGENT_RUN_DATA_FLAGS);
  NoteClose(data);
}

TEST_F(ExtractionTest, AgentRunDataThatIsMissingOrDamaged) {
  NoteCheckContext missing;
  // An agent that has never run has no run data; extraction reports a status for it and does not
  // mark the note as an agent.
  EXPECT_EQ(Extract(Save(NewNote(NOTE_CLASS_FILTER, "f")), &missing), 546u);
  EXPECT_EQ(missing.isAgent, 0);

  // Entry 4 named, but entries 0 and 2 put its data past the object's end.
  std::string object = LongBytes(0) + LongBytes(5);
  // The ten values are five pairs, entries 0 to 4. Entry 0 says 1000, far more than the twelve
  // values the whole object holds, so the data of entry 4 cannot lie inside it.
  object += LongBytes(1000) + LongBytes(0) + LongBytes(0) + LongBytes(0) + LongBytes(0) + LongBytes(0) + LongBytes(0) +
            LongBytes(0) + LongBytes(16) + LongBytes(0);
  uint32_t objectId = 0;
  ASSERT_EQ(DbObjectCreate(db_, object.data(), static_cast<uint32_t>(object.size()), &objectId), 0u);
  NOTEHANDLE note = NewNote(NOTE_CLASS_FILTER, "f");
  // The object has to be created first, because the item stores its id after the type word.
  Append(note, FIELD_ASSIST_RUN_INFO, TYPE_OBJECT, WordBytes(AGENT_RUN_OBJECT_TYPE) + LongBytes(objectId));
  NoteCheckContext damaged;
  EXPECT_EQ(Extract(Save(note), &damaged), static_cast<KRVSTATUS>(STATUS_AGENT_RUN_DATA_DAMAGED));
  EXPECT_EQ(damaged.isAgent, 0);
}

// The new database has no note with this id, so opening fails; the status is passed on and the
// list of links stays empty.
TEST_F(ExtractionTest, AUnopenableNoteYieldsItsStatus) {
  NoteCheckContext context;
  EXPECT_NE(Extract(0x7FF0, &context), 0u);
  EXPECT_TRUE(context.links.empty());
}

}  // namespace

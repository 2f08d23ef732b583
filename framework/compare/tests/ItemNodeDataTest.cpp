// Item node data on notes of two test databases: the class the factory makes, the filter
// flag, pairing by upper name, display suffixes, the comparisons of values, formulas and
// attachments, the fixed-field lines, and the item merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ItemFixture.h"
#include "compare/nodes/DIFFAttachmentItemNodeData.h"
#include "compare/nodes/DIFFBlockItemNodeData.h"
#include "compare/nodes/DIFFCompositeItemNodeData.h"
#include "compare/nodes/DIFFFormulaItemNodeData.h"
#include "compare/nodes/DIFFJavaScriptLibraryItemNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/nodes/DIFFValueItemNodeData.h"
#include "compare/nodes/DIFFViewFormatItemNodeData.h"
#include "compare/options/CompareOptions.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/controls/DialogUtilities.h"
#include "CompareStates.h"

namespace {

// Puts items on notes of two databases, makes comparison nodes from them and checks what those
// nodes report. Most tests go from the fixture's notes through the factory, which finds an item by
// name, to a node whose key, display text, property lines or compare result is checked; attachment
// nodes are built directly from an item's block. In the compare results, {3, 3} stands for equal
// sides, {4, 4} for a real change and {4, 3} for a difference that does not count, such as ignored
// blanks. The whitespace option is shared by the tests, so the fixture resets it.
std::unique_ptr<CDIFFNodeData> Make(NOTEHANDLE note, const std::string& name) {
  std::unique_ptr<CDIFFNodeData> node;
  CreateItemNodeData(note, name.c_str(), &node);
  return node;
}

// Copies the lines into strings, so the result stays usable after the node is gone. Callers rely
// on this when they pass a node made in the same expression, which is destroyed at the end of that
// statement.
std::vector<std::string> LinesOf(CDIFFNodeData& node) {
  std::vector<const char*> lines;
  node.GetPropertyLines(lines);
  return std::vector<std::string>(lines.begin(), lines.end());
}

std::string Utf8(const std::u16string& text) { return WideToUtf8String(text.data(), static_cast<int>(text.size())); }

class ItemNodeData : public ItemFixture {
 protected:
  // The options outlive the test, so a whitespace setting left by the value comparisons would
  // change the results of tests that run later.
  void TearDown() override {
    GetCompareOptions().m_whitespace = 0;
    ItemFixture::TearDown();
  }
};

TEST_F(ItemNodeData, FactoryChoosesTheClassByTypeAndName) {
  NOTEHANDLE note = NewNote(m_left);
  // The last column is the type the node reports, which need not be the stored one: "$SCRIPTLIB_O"
  // is stored as text but reported as TYPE_LSOBJECT. The "$javascriptlibrary" row is in lower case
  // and still gets its own class. The class is held by reference because type_info cannot be
  // copied.
  const struct {
    const char* name;
    uint16_t type;
    const std::type_info& made;
    uint16_t dataType;
  } cases[] = {
      {"Body", TYPE_COMPOSITE, typeid(CDIFFCompositeItemNodeData), TYPE_COMPOSITE},
      {"$ViewMapLayout", TYPE_VIEWMAP_LAYOUT, typeid(CDIFFCompositeItemNodeData), TYPE_VIEWMAP_LAYOUT},
      {"$Collation", TYPE_COLLATION, typeid(CDIFFCollationItemNodeData), TYPE_COLLATION},
      {"$ViewFormat", TYPE_VIEW_FORMAT, typeid(CDIFFViewFormatItemNodeData), TYPE_VIEW_FORMAT},
      {"Links", TYPE_NOTELINK_LIST, typeid(CDIFFNoteLinkListItemNodeData), TYPE_NOTELINK_LIST},
      {"$AssistInfo", TYPE_ASSISTANT_INFO, typeid(CDIFFAssistInfoItemNodeData), TYPE_ASSISTANT_INFO},
      {"$CalendarFormat", TYPE_CALENDAR_FORMAT, typeid(CDIFFCalendarItemNodeData), TYPE_CALENDAR_FORMAT},
      {"Amount", TYPE_NUMBER, typeid(CDIFFSimpleItemNodeData), TYPE_NUMBER},
      {"$Signer", TYPE_USERID, typeid(CDIFFSimpleItemNodeData), TYPE_USERID},
      {"Subject", TYPE_TEXT, typeid(CDIFFTextItemNodeData), TYPE_TEXT},
      {"Readers", TYPE_TEXT_LIST, typeid(CDIFFTextListItemNodeData), TYPE_TEXT_LIST},
      {"$WindowTitle", TYPE_FORMULA, typeid(CDIFFFormulaItemNodeData), TYPE_FORMULA},
      {"$SCRIPTLIB_O", TYPE_TEXT, typeid(CDIFFItemNodeData), TYPE_LSOBJECT},
      {"$DBScript_O", TYPE_TEXT, typeid(CDIFFItemNodeData), TYPE_LSOBJECT},
      {"$$FormPostOpenAction", TYPE_TEXT, typeid(CDIFFItemNodeData), TYPE_UNAVAILABLE},
      {"$javascriptlibrary", TYPE_TEXT, typeid(CDIFFJavaScriptLibraryItemNodeData), 0},
      {"$Script_O", TYPE_LSOBJECT, typeid(CDIFFItemNodeData), TYPE_LSOBJECT},
      {"$Sig", TYPE_SEAL, typeid(CDIFFItemNodeData), TYPE_SEAL},
  };
  // The items share the same five bytes as their value, valid for their type or not, so only name
  // and type can decide the class.
  for (const auto& c : cases) Append(note, c.name, c.type, "value");
  for (const auto& c : cases) {
    std::unique_ptr<CDIFFNodeData> node = Make(note, c.name);
    // typeid on the dereferenced pointer gives the exact class made. A class derived from the
    // expected one would fail, which a dynamic_cast would let through.
    EXPECT_EQ(typeid(*node), c.made) << c.name;
    EXPECT_EQ(node->m_dataType, c.dataType) << c.name;
    EXPECT_EQ(node->GetKind(), NODE_KIND_ITEM) << c.name;
  }
  // An item that is not there becomes an error named by the status.
  std::unique_ptr<CDIFFNodeData> missing = Make(note, "Absent");
  // A failed lookup still yields a node: its key is the message text of the status, so the error
  // can be shown in the item's place.
  EXPECT_EQ(typeid(*missing), typeid(CDIFFErrorNodeData));
  CKRVString text;
  LoadMessageString(STATUS_ITEM_NOT_FOUND, &text);
  EXPECT_STREQ(missing->GetKey().GetText(), text.GetText());
}

TEST_F(ItemNodeData, FilterFlagByFlagsTypeAndItemFilters) {
  NOTEHANDLE note = NewNote(m_left);
  // Being a summary item matters for numbers and times but not for text: PlainNumber is left out,
  // SummaryNumber and PlainText pass. Script objects and collations are left out even as summary
  // items.
  const struct {
    const char* name;
    uint16_t flags;
    uint16_t type;
    bool passes;
  } cases[] = {
      {"Placeholder", ITEM_SUMMARY | ITEM_PLACEHOLDER, TYPE_TEXT, false},
      {"ScriptCode", ITEM_SUMMARY, TYPE_LSOBJECT, false},
      {"Collation", ITEM_SUMMARY, TYPE_COLLATION, false},
      {"SummaryNumber", ITEM_SUMMARY, TYPE_NUMBER, true},
      {"PlainNumber", 0, TYPE_NUMBER, false},
      {"PlainTime", 0, TYPE_TIME, false},
      {"PlainText", 0, TYPE_TEXT, true},
      {"$NOLVAOwner", ITEM_SUMMARY, TYPE_TEXT, false},  // a built-in item filter leaves it out
  };
  // Eight bytes are enough for a number or a time value.
  for (const auto& c : cases) Append(note, c.name, c.type, "12345678", c.flags);
  for (const auto& c : cases) EXPECT_EQ(Make(note, c.name)->PassesFilter(), c.passes) << c.name;
}

TEST_F(ItemNodeData, SidesPairByUpperNameAndKeepTheirOwnNames) {
  NOTEHANDLE left = NewNote(m_left);
  NOTEHANDLE right = NewNote(m_right);
  // The names differ in the case of a letter outside ASCII as well, so the keys only match if
  // upper-casing handles LMBCS characters.
  const std::string leftName = Lmbcs("$Bödy"), rightName = Lmbcs("$BÖDY");
  Append(left, leftName.c_str(), TYPE_TEXT, "same");
  Append(right, rightName.c_str(), TYPE_TEXT, "same");
  auto l = Make(left, leftName);
  auto r = Make(right, rightName);
  EXPECT_STREQ(l->GetKey().GetText(), r->GetKey().GetText());
  std::u16string leftText, rightText;
  l->GetDisplayText(leftText);
  r->GetDisplayText(rightText);
  EXPECT_EQ(Utf8(leftText), "$Bödy     [same]");
  EXPECT_EQ(Utf8(rightText), "$BÖDY     [same]");
  // Each side finds its own item by the name as stored.
  EXPECT_EQ(CompareNodes(*l, *r), (States{3, 3}));
  const std::vector<std::string> lines = LinesOf(*r);
  ASSERT_GE(lines.size(), 3u);
  // The value is the last line, indented by two blanks.
  EXPECT_EQ(lines.back(), "  same");
}

TEST_F(ItemNodeData, DisplaySuffixes) {
  std::string euroText;
  for (int k = 0; k < 22; ++k) euroText += "€";
  const std::string euros = Lmbcs(euroText);
  // A text of 22 bytes is shown whole; one of 23 is cut to 22 and gets "...". Flag letters are
  // read by note class: for a form "UA" gives AddSubform and RenderHTML, for a view "Yd" gives
  // View and Design, and a document shows its letters as they are. Letters without a name, such as
  // "CD" on a form, leave no suffix at all.
  const struct {
    uint16_t noteClass;
    const char* flags;
    const char* item;
    std::string text;
    std::string suffix;
  } cases[] = {
      {NOTE_CLASS_FORM, "", "Subject", "abcdefghijklmnopqrstuv", "     [abcdefghijklmnopqrstuv]"},
      {NOTE_CLASS_FORM, "", "Subject", "abcdefghijklmnopqrstuvw", "     [abcdefghijklmnopqrstuv...]"},
      {NOTE_CLASS_FORM, "", "Subject", euros, "     [" + euros + "...]"},  // 22 bytes tested, 22 characters kept
      {NOTE_CLASS_FORM, "", "Subject", "", ""},
      {NOTE_CLASS_FORM, "H", "$Flags", "", "     [IncludeMenu_OtherDlg,IncludeMenu_SrchBuilder]"},
      {NOTE_CLASS_FORM, "CD", "$Flags", "", ""},
      {NOTE_CLASS_FORM, "", "$Flags", "", ""},
      {NOTE_CLASS_FORM, "UA", "$Flags", "", "     [AddSubform,RenderHTML]"},
      {NOTE_CLASS_VIEW, "Yd", "$Flags", "", "     [View,Design]"},
      {NOTE_CLASS_DOCUMENT, "xyz", "$Flags", "", "     [xyz]"},
  };
  for (const auto& c : cases) {
    NOTEHANDLE note = NewNote(m_left, c.noteClass, c.flags);
    // NewNote has already written "$Flags" from the case, so setting it again from the empty text
    // would wipe out the letters under test.
    if (std::string(c.item) != "$Flags") SetText(note, c.item, c.text);
    auto node = Make(note, c.item);
    // The suffix is asked of the text item class, so the cast also checks that the factory made
    // one.
    auto* text = dynamic_cast<CDIFFTextItemNodeData*>(node.get());
    ASSERT_NE(text, nullptr) << c.item;
    EXPECT_EQ(std::string(text->GetDisplaySuffix().GetText()), c.suffix) << c.flags << " " << c.text;
  }
  // The tree shows the name and the suffix's first 32 bytes.
  NOTEHANDLE form = NewNote(m_left, NOTE_CLASS_FORM, "H");
  std::u16string display;
  Make(form, "$Flags")->GetDisplayText(display);
  // The 32 bytes are five blanks, the bracket and 26 letters of the names, so the cut falls inside
  // the second name and the closing bracket is lost.
  EXPECT_EQ(Utf8(display), "$Flags     [IncludeMenu_OtherDlg,Inclu");
}

TEST_F(ItemNodeData, ValuesCompareInstanceByInstance) {
  using Instances = std::vector<std::string>;
  // The leading setting ignores blanks at both ends: "  ab" and "ab  " both become "ab" and give
  // {4, 3}. It keeps inner runs, so "a  b" against " a b" is still a change until all blanks are
  // ignored. One truly changed instance outweighs blank-only differences in the others, and an
  // extra instance on one side is a change in itself.
  const struct {
    const char* what;
    Instances left, right;
    uint32_t whitespace;
    States expected;
  } cases[] = {
      {"same instances", {"one", "two"}, {"one", "two"}, 0, {3, 3}},
      {"three against two", {"one", "two", "three"}, {"one", "two"}, 0, {4, 4}},
      {"lengths differ", {"one"}, {"one!"}, 0, {4, 4}},
      {"blanks, exact", {"a  b "}, {"a b  "}, WHITESPACE_SETTING_NONE, {4, 4}},
      {"blanks at the ends", {"  ab"}, {"ab  "}, WHITESPACE_SETTING_LEADING, {4, 3}},
      {"inner blanks, ends only", {"a  b"}, {" a b"}, WHITESPACE_SETTING_LEADING, {4, 4}},
      {"inner blanks, all", {"a  b"}, {"a b "}, WHITESPACE_SETTING_ALL, {4, 3}},
      // Blanks that change the length count no more than those that keep it.
      {"leading blanks, exact", {"  lead"}, {"lead"}, WHITESPACE_SETTING_NONE, {4, 4}},
      {"leading blanks, ends", {"  lead"}, {"lead"}, WHITESPACE_SETTING_LEADING, {4, 3}},
      {"leading blanks, all", {"  lead"}, {"lead"}, WHITESPACE_SETTING_ALL, {4, 3}},
      {"a longer inner run, ends only", {"two  words"}, {"two words"}, WHITESPACE_SETTING_LEADING, {4, 4}},
      {"a longer inner run, all", {"two  words"}, {"two words"}, WHITESPACE_SETTING_ALL, {4, 3}},
      {"blanks, then a changed instance", {"  lead", "one"}, {"lead", "two"}, WHITESPACE_SETTING_ALL, {4, 4}},
  };
  for (const auto& c : cases) {
    // Set before the nodes are made and compared. Each round also takes new notes, so the
    // instances of earlier cases do not add up under the name "Body".
    GetCompareOptions().m_whitespace = c.whitespace;
    NOTEHANDLE left = NewNote(m_left);
    NOTEHANDLE right = NewNote(m_right);
    // Repeated appends under one name make separate instances in list order; they do not replace
    // each other.
    for (const std::string& text : c.left) Append(left, "Body", TYPE_TEXT, text);
    for (const std::string& text : c.right) Append(right, "Body", TYPE_TEXT, text);
    auto l = Make(left, "Body");
    auto r = Make(right, "Body");
    EXPECT_EQ(CompareNodes(*l, *r), c.expected) << c.what;
  }
}

// A compiled formula: its length word, a leading record, then the body record.
std::string Formula(const std::string& leading, const std::string& body, int lengthDelta = 0) {
  // Each record is a signature word, a length word that counts its own 4-byte header, and the
  // content. The leading record has signature 1 and the body record 4.
  const std::string records = Words({1, 4 + static_cast<uint32_t>(leading.size())}) + leading +
                              Words({4, 4 + static_cast<uint32_t>(body.size())}) + body;
  // The first word counts itself too: "AA" and "XY" make two records of 6 bytes, so it is 14. A
  // delta of 40 makes it claim 54 while the value stays 14 bytes long.
  return Words({static_cast<uint32_t>(2 + records.size() + lengthDelta)}) + records;
}

TEST_F(ItemNodeData, FormulasCompareFromTheirFirstFormulaRecord) {
  // The leading record is skipped only when the length words allow it. "AA" against "BB" is equal
  // because the records with signature 4 match, but the same pair with a length word of 54 counts
  // as changed. So does "AA" against "AAAA", where the length words are 14 and 16 although the
  // bodies agree.
  const struct {
    const char* what;
    std::string left, right;
    States expected;
  } cases[] = {
      {"leading records differ", Formula("AA", "XY"), Formula("BB", "XY"), {3, 3}},
      {"bodies differ", Formula("AA", "XY"), Formula("AA", "XZ"), {4, 4}},
      {"length word past the value", Formula("AA", "XY", 40), Formula("BB", "XY", 40), {4, 4}},
      {"leading records of different lengths", Formula("AA", "XY"), Formula("AAAA", "XY"), {4, 4}},
  };
  for (const auto& c : cases) {
    NOTEHANDLE left = NewNote(m_left);
    NOTEHANDLE right = NewNote(m_right);
    Append(left, "$WindowTitle", TYPE_FORMULA, c.left);
    Append(right, "$WindowTitle", TYPE_FORMULA, c.right);
    auto l = Make(left, "$WindowTitle");
    auto r = Make(right, "$WindowTitle");
    EXPECT_EQ(CompareNodes(*l, *r), c.expected) << c.what;
  }
}

// Adds real files to the item tests: a file is written to the data directory, attached to a new
// note, and wrapped in an attachment node without going through the factory.
class AttachmentItems : public ItemNodeData {
 protected:
  // Attaches the file at `file` (in the data directory) as "report.txt".
  std::unique_ptr<CDIFFNodeData> Attach(DBHANDLE db, const std::string& file) {
    const std::string path = data_dir_.File(file);
    NOTEHANDLE note = NewNote(db);
    // The attached name is the same whatever file is read, so two nodes can differ in content and
    // object id but not in name. The 5 is the length of "$FILE".
    EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, path.c_str(), "report.txt", 0), NOERROR);
    BLOCKID block{};
    // The node needs the block of the item just attached, which this lookup by name returns; the
    // note is new and holds one attachment.
    EXPECT_EQ(ItemInfo(note, ATTACH_ITEM_NAME, 5, &block, nullptr, nullptr, nullptr), NOERROR);
    return std::make_unique<CDIFFAttachmentItemNodeData>(note, ATTACH_ITEM_NAME, nullptr, block);
  }
  void Write(const std::string& file, const std::string& content) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is attached.
    std::ofstream(data_dir_.File(file), std::ios::binary) << content;
  }
};

TEST_F(AttachmentItems, AttachedAgainUnderANewObjectId) {
  Write("figures.txt", "quarterly figures");
  Write("other.txt", "another file");
  Write("revised.txt", "quarterly figures, revised");
  auto left = Attach(m_left, "figures.txt");
  Attach(m_right, "other.txt");  // the next object id of the right side differs
  auto right = Attach(m_right, "figures.txt");
  // The contents match and only the object ids differ, which gives the same result as ignored
  // blanks.
  EXPECT_EQ(CompareNodes(*left, *right), (States{4, 3}));
  std::u16string display;
  left->GetDisplayText(display);
  EXPECT_EQ(Utf8(display), "$FILE     [report.txt]");
  // Another file under the same name is a change.
  auto changed = Attach(m_right, "revised.txt");
  EXPECT_EQ(CompareNodes(*left, *changed), (States{4, 4}));
  const std::vector<std::string> lines = LinesOf(*left);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[2], "##DIFFProperty<<Object Type>>0");
  EXPECT_EQ(lines[5], "  \"report.txt\"");

  // A file object cut inside its header shows the header lines and one error line.
  NOTEHANDLE note = NewNote(m_left);
  // Six bytes hold a whole first word, yet no object type line is expected: a header that is cut
  // gives none of its fields.
  Append(note, ATTACH_ITEM_NAME, TYPE_OBJECT, Words({0, 7, 0}));
  BLOCKID block{};
  ASSERT_EQ(ItemInfo(note, ATTACH_ITEM_NAME, 5, &block, nullptr, nullptr, nullptr), NOERROR);
  CDIFFAttachmentItemNodeData cut(note, ATTACH_ITEM_NAME, nullptr, block);
  EXPECT_EQ(LinesOf(cut), (std::vector<std::string>{"##DIFFProperty<<Name>>$FILE",
                                                    "##DIFFProperty<<Data type>>TYPE_OBJECT",
                                                    "  ERROR: Value is damaged"}));
}

TEST_F(ItemNodeData, FixedFieldItemsStopAtAShortValue) {
  NOTEHANDLE note = NewNote(m_left);
  // Five words and two four-byte values, 18 bytes in all. They fill the fields up to Time2, and
  // the value ends where the next field would start.
  const std::string agent = Words({1, 4, 7, 2, 30}) + Words({0, 0}, 4);
  Append(note, "$AssistInfo", TYPE_ASSISTANT_INFO, agent);
  const std::string link(40, '\x11');
  // The count word says 2, but only the first link has its 40 bytes; the second stops after 10.
  Append(note, "Links", TYPE_NOTELINK_LIST, Words({2}) + link + link.substr(0, 10));
  const std::vector<std::string> agentLines = LinesOf(*Make(note, "$AssistInfo"));
  // The data type's name is taken from the real line after its 27-character prefix, so this list
  // does not fix how the type is spelled. The name line shows the upper-case form of the stored
  // name.
  const std::vector<std::string> expectedAgent = {
      "##DIFFProperty<<Name>>$ASSISTINFO",
      "##DIFFProperty<<Data type>>" + agentLines[1].substr(27),
      "##DIFFProperty<<Version>>1",
      "##DIFFProperty<<Trigger type>>Manually executed",
      "##DIFFProperty<<Search type>>Prompt user",
      "##DIFFProperty<<Interval Type>>Daily",
      "##DIFFProperty<<Interval>>30",
      "##DIFFProperty<<Time1>>0",
      "##DIFFProperty<<Time2>>0",
  };
  // One line more than the fields listed: the error that ends the list.
  ASSERT_EQ(agentLines.size(), expectedAgent.size() + 1);
  for (size_t k = 0; k < expectedAgent.size(); ++k) EXPECT_EQ(agentLines[k], expectedAgent[k]);
  EXPECT_EQ(agentLines.back(), "  ERROR: Value is damaged");

  const std::vector<std::string> linkLines = LinesOf(*Make(note, "Links"));
  // Two lines for name and type, five for the whole entry, two that open the cut entry, and the
  // error line.
  ASSERT_EQ(linkLines.size(), 2u + 5u + 2u + 1u);
  EXPECT_EQ(linkLines[3], "##DIFFCentreLine<<Entry 0>>");
  EXPECT_EQ(linkLines[4], "##DIFFProperty<<Replica ID>>11111111:11111111");
  EXPECT_EQ(linkLines[8], "##DIFFCentreLine<<Entry 1>>");
  EXPECT_EQ(linkLines[9], "  ERROR: Value is damaged");
}

TEST_F(ItemNodeData, CalendarFormatWithoutHeaderLines) {
  NOTEHANDLE note = NewNote(m_left, NOTE_CLASS_VIEW);
  // Long enough for the end of the second block and filled with zeros, so only the bytes set below
  // stand out.
  std::string calendar(CALENDAR_SECOND_BLOCK_OFFSET + CALENDAR_SECOND_BLOCK_SIZE, '\0');
  calendar[0] = 2;     // version
  calendar[1] = 0x22;  // one week, one day
  calendar[40] = 1;    // minor version 1: the second block is there
  calendar[CALENDAR_BACKGROUND_COLORS_OFFSET] = 0x7F;
  Append(note, "$CalendarFormat", TYPE_CALENDAR_FORMAT, calendar);
  const std::vector<std::string> lines = LinesOf(*Make(note, "$CalendarFormat"));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "##DIFFProperty<<Calendar Format>>");
  EXPECT_EQ(lines[1], "  One Week");
  EXPECT_EQ(lines[2], "  One Day");
  // Looks for a line anywhere in the list, for fields whose position is not part of the check.
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("##DIFFProperty<<Minor Version>>5"));
  EXPECT_TRUE(has("##DIFFProperty<<Initial display format: as last viewed by user.>>0"));
  EXPECT_TRUE(has("##DIFFProperty<<Day/Date Background Area Color>>"));
  EXPECT_EQ(lines[lines.size() - 4], "##DIFFProperty<<Header Background Color>>");
  // A colour takes four lines, a title and three parts, so the last title stands 4 from the end.
  // The grid colour's title is at -16 and its third part, Blue, at -13, where the byte 0x7F shows
  // as 127.
  EXPECT_EQ(lines.end()[-16], "##DIFFProperty<<Grid Background Color>>");
  EXPECT_EQ(lines.end()[-13], "##DIFFProperty<<Blue>>127");
}

TEST_F(ItemNodeData, MergeCopiesTheItemAndUpdatesTheTarget) {
  NOTEHANDLE left = NewNote(m_left, NOTE_CLASS_FILTER, "sh");
  NOTEHANDLE right = NewNote(m_right, NOTE_CLASS_FILTER, "sh");
  SetText(left, "$ScriptLib", "Sub Initialize\nEnd Sub\n");
  // The target starts with two signed instances against one on the left, so the merge has to
  // replace both and not just overwrite the first.
  Append(right, "$ScriptLib", TYPE_TEXT, "Sub Old\nEnd Sub\n", ITEM_SIGN | ITEM_SUMMARY);
  Append(right, "$ScriptLib", TYPE_TEXT, "' second part\n", ITEM_SIGN | ITEM_SUMMARY);
  // Signed beforehand, because changing a signed item makes the old signature stale and the merge
  // has to renew it.
  ASSERT_EQ(NoteSign(right), NOERROR);
  auto l = Make(left, "$ScriptLib");
  auto r = Make(right, "$ScriptLib");
  ASSERT_EQ(l->MergeToOther(r.get(), 0), NOERROR);
  // The note was created unsaved, so an id other than 0 shows that the merge wrote it to the
  // database.
  NOTEID saved = 0;
  NoteHeaderGet(right, NOTE_FIELD_ID, &saved);
  EXPECT_NE(saved, 0u);
  // The same target node is used again without being remade, so the merge must also have moved it
  // on to the new item.
  EXPECT_EQ(CompareNodes(*l, *r), (States{3, 3}));  // one instance each, the same text
  int isSigned = 0, isSealed = 0;
  NoteSignedState(right, &isSigned, &isSealed);
  EXPECT_TRUE(isSigned);
  // Being marked as signed is not enough; the signature must also fit the merged text.
  EXPECT_EQ(NoteSignatureVerify(right, nullptr, nullptr, 0, nullptr), NOERROR);
  EXPECT_EQ(ItemInfo(right, "$ScriptLib_O", 12, nullptr, nullptr, nullptr, nullptr), NOERROR);  // compiled

  // Deleting it on the right leaves none there.
  ASSERT_EQ(r->DeleteOnThisSide(0), NOERROR);
  // The length 10 limits the lookup to "$ScriptLib" itself, so the compiled "$ScriptLib_O" does
  // not count as a hit.
  EXPECT_EQ(ItemInfo(right, "$ScriptLib", 10, nullptr, nullptr, nullptr, nullptr), STATUS_ITEM_NOT_FOUND);

  // The other side's note is not open: nothing is merged, and the merge says so.
  CDIFFNullNodeData closedSide(nullptr);
  EXPECT_EQ(l->MergeToOther(&closedSide, 0), MSG_NOTHING_MERGED);
}

}  // namespace

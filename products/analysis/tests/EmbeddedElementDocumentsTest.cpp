// The documents of embedded elements and pop-ups from records made by hand: web access,
// lines, options and label of a view, the date picker's target and colours, the editor's
// element and options, contact-list colours, navigator names with their link, and pop-up
// names, show modes and styles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"

namespace qord_test {
namespace {

// Checks the documents written for embedded elements and pop-ups by building raw records as byte
// strings and reading back the items of the resulting notes. A test lays out a record with Fixed
// or a wrapper of it, stores the bytes with Keep, points an EmbeddedParts at them and runs a
// node's WriteDocument. The expectations then go by the note id. The spans and raw pointers in
// EmbeddedParts own nothing, so bytes and record objects have to outlive the write. The tests on
// damaged records look only at the returned status.
typedef std::vector<std::string> Lines;

// A record of `fixed` bytes (header included) with the given words and longs, then `tail`.
std::string Fixed(uint16_t signature, size_t fixed, const std::vector<std::pair<size_t, uint32_t>>& longs,
                  const std::vector<std::pair<size_t, uint16_t>>& words, const std::string& tail = "") {
  // Offsets are counted from the start of the record, as in the layouts the tests describe, but
  // WordRecord adds the 4-byte header itself. Offset 4 is therefore index 0 of the body, and an
  // offset below 4 would wrap around.
  std::string body(fixed - 4, '\0');
  // Each replacement swaps four bytes for four, so the fixed part keeps its size and the tail
  // starts exactly at `fixed`. Words are put in after the longs and win where they overlap.
  for (const auto& [at, value] : longs) body.replace(at - 4, 4, LongBytes(value));
  for (const auto& [at, value] : words) PutWord(body, at - 4, value);
  return WordRecord(signature, body + tail);
}
// Six bytes: a flags word, the three colour bytes and a closing zero. Tests overwrite exactly six
// bytes with it, so a change of size would shift all that follows in the record.
std::string ColourValue(uint16_t flags, uint8_t red, uint8_t green, uint8_t blue) {
  return WordBytes(flags) + std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), 0};
}
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class EmbeddedDocuments : public PartDocuments {
 protected:
  // Makes a fresh node of the given type for each call and returns the id of its note. The
  // sequence counts from zero while the names count from one, so sequence 1 gives "2. View".
  template <class Node>
  NOTEID Write(const EmbeddedParts& parts, int32_t sequence = 0) {
    auto* node = NewPart<Node>(nullptr);
    EXPECT_EQ(node->WriteDocument(sequence, parts, nullptr), 0u);
    return node->GetNoteId();
  }
  // Keeps record bytes alive for the parts that point at them.
  std::span<const uint8_t> Keep(const std::string& record) {
    // The bytes are copied, so a temporary string may be passed. When the outer vector grows, the
    // inner vectors are moved and keep their buffers, which leaves spans handed out earlier valid.
    kept_.push_back(Bytes(record));
    return kept_.back();
  }
  std::vector<std::vector<uint8_t>> kept_;
};

TEST_F(EmbeddedDocuments, ViewWebAccessLinesOptionsAndLabel) {
  struct Case {
    uint32_t flags;
    uint16_t lines;
    const char* access;
    const char* linesText;
    Lines options;  // empty: no item
  };
  // Both later rows carry 0x0004, but the row that also has 0x0001, 0x0002 and 0x0008 reads "Java"
  // instead of "ViewDefault". A line count of 0 stands for the default, not for zero lines.
  const Case cases[] = {
      {0, 0, "HTML", "UseDefault", {}},
      {0x0002 | 0x0004 | 0x0008 | 0x0001, 12, "Java", "12", {"Transparent"}},
      {0x0004 | 0x0020 | 0x2000, 0, "ViewDefault", "UseDefault", {"HideHeader", "NewMailAtTop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EmbeddedParts parts;
    parts.record = Keep(Fixed(0xFFED, 32, {{4, c.flags}}, {{14, c.lines}}));
    const NOTEID id = Write<CQORDEmbeddedView>(parts, 1);
    EXPECT_EQ(Text(id, "Form"), "CEMV00");
    EXPECT_EQ(Number(id, "$QORDType"), 29);
    EXPECT_EQ(Text(id, "fspvName_WB"), "2. View");
    EXPECT_EQ(Text(id, "femvWebAccess"), c.access);
    EXPECT_EQ(Text(id, "femvLines"), c.linesText);
    // A view without options has no item at all, unlike the editor and the schedule, which write a
    // list of one empty entry.
    EXPECT_EQ(Has(id, "femvOptions"), !c.options.empty());
    if (!c.options.empty()) EXPECT_EQ(List(id, "femvOptions"), c.options);
    EXPECT_EQ(Number(id, "fHasBorderInfo"), 0);
  }
  // The label from the extra-info record, and the restriction formula.
  const std::string formula = CompiledFormula("Form = \"Order\"");
  EmbeddedParts parts;
  // The word at 12 holds the formula's length, and the formula follows directly after the 32 fixed
  // bytes.
  parts.record = Keep(Fixed(0xFFED, 32, {{4, 0x1000}}, {{12, static_cast<uint16_t>(formula.size())}, {16, 1}},
                            formula));
  // The word at 4 is the label's length, 6 for "Orders", and the text starts after the 30 fixed
  // bytes.
  const std::string extra = Fixed(0xFF64, 30, {}, {{4, 6}}, "Orders");
  const auto extraRecord = Record(Keep(extra));
  // Only a raw pointer is stored, so the record object must stay alive until the write is done.
  parts.extraInfo = extraRecord.get();
  const NOTEID id = Write<CQORDEmbeddedView>(parts);
  EXPECT_EQ(Text(id, "femvLabel"), "Orders");
  EXPECT_EQ(Code(id, "femvRestrict"), "Form = \"Order\"");
  // The cross-reference lists the field used by the restriction formula, not the text it is
  // compared with.
  EXPECT_EQ(List(id, "fspvFieldXRef"), (Lines{"Form"}));
}

TEST_F(EmbeddedDocuments, NamesAsFormulaOrLiteralWithTheirLink) {
  EmbeddedParts parts;
  parts.name = CKRVString("\"Main\"");
  parts.nameIsFormula = true;
  EXPECT_EQ(Code(Write<CQORDEmbeddedNavigator>(parts), "femnNavName"), "\"Main\"");

  const std::string link = ResourceRecord(0, 2, 0, "", WordBytes(1), "S1", "db.nsf");
  const auto linkRecord = Record(Keep(link));
  // A fresh value clears `nameIsFormula`; otherwise the plain name below would still be treated as
  // a formula.
  parts = EmbeddedParts{};
  parts.name = CKRVString("Main");
  parts.nameLink = linkRecord.get();
  parts.navigatorTemplate = true;
  const NOTEID id = Write<CQORDEmbeddedNavigator>(parts, 2);
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Navigator");
  EXPECT_EQ(Code(id, "femnNavName"), "Main");
  EXPECT_EQ(Text(id, "femnNavNameDatabase"), "db.nsf");
  EXPECT_EQ(Text(id, "femnNavNameServer"), "S1");
  // The link adds just its database and server to the name. Its type, class and value must not
  // appear, since the name itself comes from `parts.name`.
  for (const char* removed : {"femnNavNameType", "femnNavNameClass", "femnNavNameValue"})
    EXPECT_FALSE(Has(id, removed)) << removed;
  EXPECT_EQ(Text(id, "femnOptions"), "Template");
}

TEST_F(EmbeddedDocuments, CalendarEditorAndContactList) {
  EmbeddedParts calendar;
  // With all bytes zero the target's length at 20 is 0, which reads as "None".
  calendar.record = Keep(Fixed(0xFF5D, 22, {}, {}) );
  const NOTEID plain = Write<CQORDEmbeddedCalendar>(calendar);
  EXPECT_EQ(Text(plain, "fspvName_WB"), "1. Date Picker");
  EXPECT_EQ(Text(plain, "femcTarget"), "None");
  EXPECT_EQ(Text(plain, "femcCtlColor"), "none");
  EXPECT_FALSE(Has(plain, "fplaWidthOptions"));  // no control record, no placement
  std::string withTarget = Fixed(0xFF5D, 22, {}, {{20, 5}}, "Right");
  withTarget[4] = 0x01;
  // Here the header is already in the string, so offsets apply directly: the header colour fills
  // bytes 8 to 13.
  withTarget.replace(8, 6, ColourValue(0, 9, 8, 7));
  calendar.record = Keep(withTarget);
  // The control colour is the last six of the control record's 42 bytes, 36 to 41. Keep copies the
  // temporary before it is destroyed.
  calendar.control = Keep(Fixed(0xFFEA, 42, {}, {}).replace(36, 6, ColourValue(0, 1, 2, 3)));
  const NOTEID picker = Write<CQORDEmbeddedCalendar>(calendar);
  EXPECT_EQ(Text(picker, "femcTarget"), "Right");
  EXPECT_EQ(Text(picker, "femcCtlColor"), "RGB: (1,2,3)");
  EXPECT_EQ(Text(picker, "femcHdrColor"), "RGB: (9,8,7)");
  EXPECT_EQ(Text(picker, "fplaWidthOptions"), "Fixed");
  // The control record's flags are all zero here, and the picker still lists its scroll bars.
  EXPECT_EQ(List(picker, "fplaOptions"), (Lines{"Scrollbars"}));

  EmbeddedParts editor;
  editor.record = Keep(Fixed(0xFF6E, 64, {}, {}));
  const NOTEID none = Write<CQORDEmbeddedEditor>(editor);
  EXPECT_EQ(Text(none, "fspvName_WB"), "1. Editor");
  EXPECT_FALSE(Has(none, "femeElement"));
  EXPECT_FALSE(Has(none, "fobjName"));
  EXPECT_EQ(List(none, "femeOptions"), (Lines{""}));
  // A name of 26 letters is one over the 25 that the display name shows. It is cut there with
  // "...", while "fobjName" keeps all 26.
  std::string named = Fixed(0xFF6E, 64, {}, {{8, 26}}, std::string(26, 'e'));
  named[4] = 0x04;
  editor.record = Keep(named);
  // The flag byte 0x04 set in the element's record and the flags of this control record together
  // give the two options checked below.
  editor.control = Keep(Fixed(0xFFEA, 42, {{6, 0x8}}, {}));
  const NOTEID full = Write<CQORDEmbeddedEditor>(editor);
  EXPECT_EQ(Text(full, "fspvName_WB"), "1. Editor ( " + std::string(25, 'e') + "... )");
  EXPECT_EQ(Text(full, "fobjName"), std::string(26, 'e'));
  EXPECT_EQ(List(full, "femeOptions"), (Lines{"HideActionBar", "ScrollBars"}));
  EXPECT_EQ(Text(full, "fplaHeightOptions"), "Fixed");
  EXPECT_FALSE(Has(full, "fplaOptions"));  // no scroll bars outside an outline

  EmbeddedParts contact;
  std::string colours = Fixed(0xFF58, 26, {}, {});
  // Three colours lie back to back at 8, 14 and 20 and end at byte 26, the end of the fixed part.
  // Distinct values show that none is read from a neighbour's place.
  colours.replace(8, 6, ColourValue(0, 1, 1, 1));
  // With flags of 4 the colour reads "none"; with flags of 0 the same black would be an RGB value.
  colours.replace(14, 6, ColourValue(4, 0, 0, 0));
  colours.replace(20, 6, ColourValue(0, 3, 3, 3));
  contact.record = Keep(colours);
  contact.border = Keep(WordRecord(0xFFFC, std::string(44, '\0')));
  const NOTEID list = Write<CQORDEmbeddedContact>(contact);
  EXPECT_EQ(Text(list, "fspvName_WB"), "1. IM Contact List");
  EXPECT_EQ(Text(list, "femlSelBGColor"), "RGB: (1,1,1)");
  EXPECT_EQ(Text(list, "femlSelTextColor"), "none");
  EXPECT_EQ(Text(list, "femlCtrlBGColor"), "RGB: (3,3,3)");
  EXPECT_EQ(Number(list, "fHasBorderInfo"), 1);
}

TEST_F(EmbeddedDocuments, PopupNamesShowAndStyle) {
  struct Case {
    std::string text;
    uint16_t type;
    uint32_t flags;
    const char* name;
    const char* show;  // null: no item
    const char* style;
  };
  // The rows sit on both sides of the 25-letter limit: 25 letters stay whole, 26 are cut and get
  // "...". An empty text leaves out the bracket part entirely, and these names have no closing
  // bracket, unlike the editor's.
  const Case cases[] = {
      {"", 1, 0, "1. Popup", "Click", "Border"},
      {std::string(25, 'a'), 22, 0x8, "1. Popup ( aaaaaaaaaaaaaaaaaaaaaaaaa", "Over", "None"},
      {std::string(26, 'a'), 3, 0x100000 | 0x8, "1. Popup ( aaaaaaaaaaaaaaaaaaaaaaaaa...", nullptr, "Highlight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmbeddedParts parts;
    // The type takes bytes 4 and 5 and the flags bytes 6 to 9, which fills the 10-byte record. The
    // text is not in it but comes through `popupText`.
    parts.record = Keep(Fixed(0xFFAD, 10, {{6, c.flags}}, {{4, c.type}}));
    parts.popupText = CKRVString(c.text.c_str());
    auto* popup = NewPart<CQORDPopup>("Hotspots");
    ASSERT_EQ(popup->WriteDocument(0, parts, nullptr), 0u);
    const NOTEID id = popup->GetNoteId();
    EXPECT_EQ(Text(id, "Form"), "CPOP00");
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    // Writing the document also sets the node's key to the display name, so a later look at the
    // tree sees the same text as the note.
    EXPECT_EQ(std::string(popup->GetKey().GetText()), c.name);
    EXPECT_EQ(Text(id, "fpopText"), c.text);
    EXPECT_EQ(Has(id, "fpopShow"), c.show != nullptr);
    if (c.show) EXPECT_EQ(Text(id, "fpopShow"), c.show);
    EXPECT_EQ(Text(id, "fpopStyle"), c.style);
    EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order\\Hotspots");
  }
}

// Records too short for what they state: nothing past them is read.
TEST_F(EmbeddedDocuments, DamagedRecords) {
  // Even uncut, each record promises more than it holds: 40 bytes of formula against 3, a target
  // of 50 against 5, a name of 90 against 4.
  const std::string records[] = {Fixed(0xFFED, 32, {{4, 0x1000}}, {{12, 40}}, "abc"),
                                 Fixed(0xFF5D, 22, {}, {{20, 50}}, "Right"),
                                 Fixed(0xFF6E, 64, {}, {{8, 90}}, "name")};
  for (const std::string& whole : records) {
    // Each cut goes to all five writers, so they also meet records of a kind that is not theirs.
    // The span needs no Keep because the writes finish inside the callback.
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      EmbeddedParts parts;
      parts.record = cut;
      parts.control = cut;
      Write<CQORDEmbeddedView>(parts);
      Write<CQORDEmbeddedCalendar>(parts);
      Write<CQORDEmbeddedEditor>(parts);
      Write<CQORDEmbeddedContact>(parts);
      Write<CQORDPopup>(parts);
    });
  }
}

// Outlines: the record's kind -20 (fixed part 270 bytes), its flags at 4.
std::string Outline(uint32_t flags, const std::vector<std::pair<size_t, uint16_t>>& words, const std::string& tail = "") {
  // 0xFFEC read as a signed 16-bit number is -20. Word offsets count from the record's start, as
  // in Fixed.
  return Fixed(0xFFEC, 270, {{4, flags}}, words, tail);
}

TEST_F(EmbeddedDocuments, OutlineTypeCollapseAndTitleHeight) {
  struct Case {
    uint32_t flags;
    Lines type;
    const char* collapse;  // null: no item
    double titleHeight;
    const char* heightFixed;
  };
  // The height is expected only in the two rows with 0x40; the others must give 0 and
  // "FitToContent". A null collapse means that the item is absent, as in both tree rows.
  const Case cases[] = {
      {0x200, {"Tree"}, nullptr, 0, "FitToContent"},
      {0x200 | 0x20 | 0x40, {"Tree", "Twisties"}, nullptr, 1, "Fixed"},
      {0x8000 | 0x40000, {"Flat", "Vertical"}, "ExpandAll", 0, "FitToContent"},
      {0x1 | 0x40000 | 0x40, {"Flat", "Horizontal"}, "CollapseAll", 1, "Fixed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EmbeddedParts parts;
    // Every row stores the same 1440 at 32, so a height of 0 comes from the flags and not from the
    // record's number.
    parts.record = Keep(Outline(c.flags, {{32, 1440}, {28, 567}}));
    const NOTEID id = Write<CQORDEmbeddedOutline>(parts);
    EXPECT_EQ(Text(id, "Form"), "CEMM00");
    EXPECT_EQ(Number(id, "$QORDType"), 30);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 106);
    EXPECT_EQ(Text(id, "fspvName_WB"), "1. Outline");
    EXPECT_EQ(List(id, "femmType"), c.type);
    EXPECT_EQ(Has(id, "femmCollapse"), c.collapse != nullptr);
    if (c.collapse) EXPECT_EQ(Text(id, "femmCollapse"), c.collapse);
    EXPECT_DOUBLE_EQ(Number(id, "femmTitleHeight"), c.titleHeight);
    // Sizes are stored in units of 1440 to the inch and 567 to the centimetre. The stored 1440
    // gives 1 inch and 1440 / 567, about 2.54 cm; the offset of 567 gives exactly 1 cm.
    EXPECT_DOUBLE_EQ(Number(id, "femmTitleHeight_cm"), c.titleHeight * 1440 / 567);
    EXPECT_EQ(Text(id, "femmTitleHeightFixed"), c.heightFixed);
    EXPECT_DOUBLE_EQ(Number(id, "femmTitleOffsetVert_cm"), 1);
  }
}

TEST_F(EmbeddedDocuments, OutlineNamesAlignmentsAndItemsNeverWritten) {
  // One letter too long for the display name, as with the editor. In the record the texts follow
  // the 270 fixed bytes without separators: 2 skipped bytes, the name at 272, "Right" at 298 and
  // "Home" at 303. One wrong length would shift every text after it.
  const std::string element(26, 'n');
  // The skipped part, the element name, the target and the root, in that order.
  std::string record = Outline(0x400000 | 0x800000 | 0x8, {{24, 2}, {46, 26}, {48, 5}, {246, 4}, {180, 8},
                                                          {182, 9}, {88, 4}, {26, 1}},
                               "xx" + element + "Right" + "Home");
  record.replace(152, 6, ColourValue(0, 1, 1, 1));  // the title's selected text colour
  // This colour and the one before it are filled in although their items must stay absent, so the
  // checks below cannot pass merely because the record was empty there.
  record.replace(98 + 6, 6, ColourValue(0, 2, 2, 2));  // the title's selected background
  record.replace(158, 6, ColourValue(0, 3, 3, 3));  // the top level's selected text colour
  EmbeddedParts parts;
  parts.record = Keep(record);
  // The top byte of each long is the font size: 0x0A gives 10 for the title and 0x0C gives 12 for
  // the top level.
  parts.control = Keep(Fixed(0xFFEA, 42, {{14, 0x0A000001}, {26, 0x0C000102}}, {}));
  parts.name = CKRVString("Main");
  const NOTEID id = Write<CQORDEmbeddedOutline>(parts, 1);
  EXPECT_EQ(Text(id, "fspvName_WB"), "2. Outline ( " + std::string(25, 'n') + "... )");
  EXPECT_EQ(Text(id, "femmElementName"), element);
  EXPECT_EQ(Text(id, "fobjName"), element);
  EXPECT_EQ(Code(id, "femmOutlineName"), "Main");
  EXPECT_EQ(Text(id, "femmTarget"), "Right");
  EXPECT_EQ(Text(id, "femmRoot"), "Home");
  EXPECT_EQ(Text(id, "femmWebAccess"), "Java");
  EXPECT_EQ(Text(id, "femmTitleDisplay"), "Simple");
  EXPECT_EQ(Text(id, "femmOptions"), "UnreadInfo");
  EXPECT_EQ(Text(id, "femmTwistiesStyle"), "OS");
  // Index 8 still names an alignment, so this check and the next one cover both sides of the
  // table's end.
  EXPECT_EQ(Text(id, "femmTitleLabelAlign"), "BottomRight");
  EXPECT_FALSE(Has(id, "femmTopLabelAlign"));  // index 9 names nothing
  EXPECT_EQ(Text(id, "femmTopImageAlign"), "MiddleCenter");
  EXPECT_EQ(Text(id, "femmTopSelect"), "RGB: (3,3,3)");
  EXPECT_EQ(Number(id, "femmTitleSize"), 10);
  EXPECT_EQ(Number(id, "femmTopSize"), 12);
  for (const char* never : {"femmTitleSelect", "femmTitleBckSelect", "femmTitleColor", "femmTitleColorName",
                            "femmTopColor", "femmSubColorName", "femmTitleImageAlign"})
    EXPECT_FALSE(Has(id, never)) << never;
  EXPECT_EQ(Number(id, "fHasBorderInfo"), 0);
  EXPECT_EQ(Number(id, "fHasTwistiesImage"), 0);
}

TEST_F(EmbeddedDocuments, OutlineImagesAndTheRecordsAfterIt) {
  // A complete resource record, with its own header, is embedded in the outline's tail.
  const std::string logo = ResourceRecord(0, 3, 0, "Logo", LongBytes(7) + LongBytes(8), "", "pics.nsf");
  // The control image with its repeat "Both"; the title image's place holds no resource.
  std::string record = Outline(0x200000, {{202, 1}, {170, 3}, {204, 1}, {172, 1}}, logo + "zzzz");
  EmbeddedParts parts;
  parts.record = Keep(record);
  const std::string twisty = ResourceRecord(0, 3, 0, "Twisty", LongBytes(7) + LongBytes(8), "", "pics.nsf");
  CompositeRecordList records;
  // The list holds the outline, a border, the twisties image, the hotspot end (174) and one record
  // more. The writer has to take in the two after the outline and then stop, leaving the last for
  // its caller.
  for (const std::string& bytes : {Outline(0, {}), WordRecord(0xFFFC, std::string(44, '\0')), twisty,
                                   ByteRecord(174), ByteRecord(129)})
    records.push_back(Record(bytes));
  auto position = records.begin();
  parts.records = &records;
  // The writer moves the caller's iterator through this pointer, so its final place can be checked
  // afterwards.
  parts.position = &position;
  const NOTEID id = Write<CQORDEmbeddedOutline>(parts);
  EXPECT_EQ(Text(id, "femmControlImageName"), "Logo");
  EXPECT_EQ(Text(id, "femmControlImageDatabase"), "pics.nsf");
  EXPECT_EQ(Text(id, "femmControlImageRepeat"), "Both");
  EXPECT_FALSE(Has(id, "femmTitleImageName"));
  // A repeat mode is stored for the title image as well, but without a resource it is not written.
  EXPECT_FALSE(Has(id, "femmTitleImageRepeat"));
  EXPECT_EQ(Number(id, "fHasBorderInfo"), 1);
  EXPECT_EQ(Number(id, "fHasTwistiesImage"), 1);
  EXPECT_EQ(Text(id, "femmTwistiesImageName"), "Twisty");
  EXPECT_EQ(std::distance(records.begin(), position), 3);  // on the hotspot end

  // A body ending inside the element: the position stops on its last record.
  records.pop_back();
  records.pop_back();
  // The iterator stood on the hotspot end, which has just been removed, so it must be set anew
  // before it is used.
  position = records.begin();
  Write<CQORDEmbeddedOutline>(parts);
  EXPECT_EQ(std::next(position), records.end());
}

// Schedules: the record's kind -3 (fixed part 116 bytes) and its extension's -151 (158).
std::string Schedule(uint32_t flags, const std::vector<std::pair<size_t, uint16_t>>& words, const std::string& tail = "") {
  return Fixed(0xFFFD, 116, {{4, flags}}, words, tail);
}
// The extension's flags are at 6, not at 4 as in the schedule's own record.
std::string Extension(uint32_t flags, const std::vector<std::pair<size_t, uint16_t>>& words, const std::string& tail = "") {
  return Fixed(0xFF69, 158, {{6, flags}}, words, tail);
}

TEST_F(EmbeddedDocuments, ScheduleWithoutExtension) {
  EmbeddedParts parts;
  parts.record = Keep(Schedule(0, {}));
  // Both sizes are stored, but only the width is written: "ToWindow" keeps its 300, while
  // "ToContent" drops the 200.
  parts.control = Keep(Fixed(0xFFEA, 42, {{6, 0x1 | 0x8000}}, {{10, 300}, {12, 200}}));
  parts.border = Keep(WordRecord(0xFFFC, std::string(44, '\0')));
  auto* node = NewPart<CQORDEmbeddedSchedule>(nullptr);
  ASSERT_EQ(node->WriteDocument(2, parts, nullptr), 0u);
  const NOTEID id = node->GetNoteId();
  EXPECT_EQ(Text(id, "Form"), "CEMS00");
  EXPECT_EQ(Number(id, "$QORDType"), 31);
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Scheduler");
  EXPECT_EQ(std::string(node->GetKey().GetText()), "3. Scheduler");
  EXPECT_EQ(Text(id, "femsVersion"), "0");
  EXPECT_EQ(Text(id, "femsTarget"), "None");
  // These three options appear with all flags zero, so they are on unless a flag turns them off.
  EXPECT_EQ(List(id, "femsOptions"), (Lines{"InitItem", "RefreshItem", "Legend"}));
  EXPECT_EQ(List(id, "femsFlags"), (Lines{""}));
  EXPECT_EQ(Text(id, "femsWidthOptions"), "ToWindow");
  EXPECT_EQ(Number(id, "femsWidth"), 300);
  EXPECT_EQ(Text(id, "femsHeightOptions"), "ToContent");
  EXPECT_FALSE(Has(id, "femsHeight"));
  // A border record is present, yet without the extension it does not count; with one, the later
  // test expects 1.
  EXPECT_EQ(Number(id, "fHasBorderInfo"), 0);
  for (const char* absent : {"femsNameHdrName", "femsNameName", "fbdrBorderColor", "femsTopHeightOptions"})
    EXPECT_FALSE(Has(id, absent)) << absent;
}

TEST_F(EmbeddedDocuments, ScheduleOptionsFormulasAndPaneHeights) {
  struct Case {
    uint32_t flags;
    Lines options;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // The last row turns the three default options off and six others on. Between them the rows give
  // each pane more than one height mode.
  const Case cases[] = {
      {0x400 | 0x2000 | 0x4000, {"InitItem", "RefreshItem", "Legend"}, "none", "none", "none"},
      {0x2000 | 0x800 | 0x4000 | 0x1000, {"InitItem", "RefreshItem", "Legend"}, "Fixed", "Fixed", "ToContent"},
      {0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x40000 | 0x80000 | 0x1000 | 0x8000,
       {"Filter", "Interval", "Twisties", "Checkboxes", "EditInPlace", "NoLaunch"}, "ToContent", "none", "Fixed"},
  };
  const std::string start = CompiledFormula("StartTime");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EmbeddedParts parts;
    // The target's length is at 8 and the start formula's at 10. Their bytes follow the 116 fixed
    // ones in that order, "Left" at 116 and the formula at 120.
    parts.record = Keep(Schedule(c.flags, {{8, 4}, {10, static_cast<uint16_t>(start.size())}, {48, 720}},
                                 "Left" + start));
    // An extension without any content is enough to change the version from "0" to "43" and to
    // bring in the pane height items.
    const auto extension = Record(Keep(Extension(0, {})));
    parts.scheduleExtension = extension.get();
    const NOTEID id = Write<CQORDEmbeddedSchedule>(parts);
    EXPECT_EQ(Text(id, "femsVersion"), "43");
    EXPECT_EQ(Text(id, "femsTarget"), "Left");
    EXPECT_EQ(Code(id, "femsStart"), "StartTime");
    EXPECT_EQ(List(id, "femsFlags"), (Lines{"Start"}));
    EXPECT_EQ(List(id, "fspvFieldXRef"), (Lines{"StartTime"}));
    EXPECT_EQ(List(id, "femsOptions"), c.options);
    EXPECT_EQ(Text(id, "femsTopHeightOptions"), c.top);
    EXPECT_EQ(Text(id, "femsMiddleHeightOptions"), c.middle);
    EXPECT_EQ(Text(id, "femsBottomHeightOptions"), c.bottom);
    EXPECT_EQ(Has(id, "femsTopHeight"), std::string(c.top) == "Fixed");
    // The stored number is written as it is, not turned into inches like the outline's title
    // height.
    if (std::string(c.top) == "Fixed") EXPECT_EQ(Number(id, "femsTopHeight"), 720);
  }
}

TEST_F(EmbeddedDocuments, ScheduleExtensionNameTitlesAndChangeEvent) {
  const std::string people = CompiledFormula("Team");
  const std::string change = CompiledFormula("@Command([Refresh])");
  const std::string script = std::string("'++RivovScript Development Environment:2:5:(Options):0:66\n") +
                             "Sub Click(Source As Button)\nEnd Sub\n";
  struct Case {
    bool changeFormula;
    const char* changeEvent;
  };
  // The script is supplied in both rounds, but a formula in the extension takes precedence. The
  // script is used only when the formula's length is 0.
  for (const Case& c : {Case{true, "@Command([Refresh])"}, Case{false, script.c_str()}}) {
    SCOPED_TRACE(c.changeFormula);
    const std::string changeBytes = c.changeFormula ? change : "";
    // Name "Rooms", the people title a formula (flag 0x1), the rooms title a text.
    const std::string tail = "Rooms" + people + "Meeting rooms" + changeBytes;
    EmbeddedParts parts;
    parts.record = Keep(Schedule(0, {}));
    // The lengths at 90, 92, 94 and 98 cut the tail into name, people title, rooms title and
    // change formula. "Rooms" takes 5 bytes from 158, so the people title starts at 163.
    const auto extension = Record(Keep(Extension(0x1, {{90, 5}, {92, static_cast<uint16_t>(people.size())}, {94, 13},
                                                      {98, static_cast<uint16_t>(changeBytes.size())}}, tail)));
    parts.scheduleExtension = extension.get();
    parts.changeEventScript = CKRVString(script.c_str());
    parts.border = Keep(WordRecord(0xFFFC, std::string(44, '\0')));
    auto* node = NewPart<CQORDEmbeddedSchedule>(nullptr);
    ASSERT_EQ(node->WriteDocument(0, parts, nullptr), 0u);
    const NOTEID id = node->GetNoteId();
    EXPECT_EQ(Text(id, "femsName"), "Rooms");
    // A name from the extension replaces "1. Scheduler" completely, number included, in the note
    // and in the key.
    EXPECT_EQ(Text(id, "fspvName_WB"), "Rooms");
    EXPECT_EQ(std::string(node->GetKey().GetText()), "Rooms");
    EXPECT_EQ(Code(id, "femsPeopleTitleFormula"), "Team");
    EXPECT_EQ(Text(id, "femsRoomsTitle"), "Meeting rooms");
    // `rfind` with position 0 tests for a prefix, so the stored code may go on after the expected
    // text.
    EXPECT_EQ(Code(id, "femsChangeEvent").rfind(c.changeEvent, 0), 0u);
    EXPECT_EQ(List(id, "femsFlags"), (Lines{"PeopleTitle", "RoomsTitle", "ChangeEvent"}));
    EXPECT_FALSE(Has(id, "fspvFieldXRef"));  // the extension's fields are not the schedule's
    EXPECT_EQ(Number(id, "fHasBorderInfo"), 1);
    EXPECT_FALSE(Has(id, "femsColorSuggBackground"));
    EXPECT_EQ(Text(id, "femsColorProfile"), "RGB: (0,0,0)");
    // A script is split into chunk nodes below the schedule, while a formula leaves it without
    // children.
    EXPECT_EQ(node->GetChildCount() > 0, !c.changeFormula);  // the script's chunks
  }
}

// Outline and schedule records too short for what they state.
TEST_F(EmbeddedDocuments, DamagedOutlineAndScheduleRecords) {
  // The element name claims 90 bytes where 4 follow, and the image claimed at 202 has no resource
  // behind it.
  const std::string outline = Outline(0x200000, {{46, 90}, {202, 1}}, "name");
  const std::string schedule = Schedule(0, {{8, 40}, {10, 8}}, "Left");
  const std::string extension = Extension(0x8, {{90, 60}}, "Team");
  ForEveryCut(outline, [&](std::span<const uint8_t> cut) {
    EmbeddedParts parts;
    parts.record = cut;
    parts.control = cut;
    Write<CQORDEmbeddedOutline>(parts);
  });
  for (const std::string& whole : {schedule, extension}) {
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      EmbeddedParts parts;
      // In the first round the schedule is cut and the same bytes also serve as the extension. In
      // the second the schedule is passed at full length and only the extension is cut. The
      // comparison is by content, since the loop runs over copies of the strings.
      parts.record = whole == schedule ? cut : Keep(schedule);
      parts.control = cut;
      const auto ext = Record(cut);
      parts.scheduleExtension = ext.get();
      Write<CQORDEmbeddedSchedule>(parts);
    });
  }
}

}  // namespace
}  // namespace qord_test

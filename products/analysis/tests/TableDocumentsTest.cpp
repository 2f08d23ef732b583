// The table and table-cell documents written from the records of a table: style, colours,
// options and width keywords, viewer types, labels and the label font, cell options, borders,
// spans, colours and images, and a cell whose save is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/hostui/HostUICallback.h"
#include "rivov/environment.h"
#include "tables/TableCollections.h"

namespace qord_test {
namespace {

// Builds tables as lists of hand-made records, lets the form's table walk turn them into nodes and
// notes, and compares the stored items with the bytes put in. Walk joins the records into one body
// and starts AddTables on the form; table nodes then hang below "Tables" and cell nodes below each
// table's "Table Cells", where Tables() and Cells() find them. Since those look at the current
// form, a test that walks more than once calls NewElement first. The cut-record test skips the
// walk and drives the table collector directly, and the last fixture makes one cell's save fail.
typedef std::vector<std::string> Texts;

TEST_F(TableDocuments, TheTableDocumentAndItsPlaceInTheTree) {
  // The entry's number 5 is what the font id 0x0A000005 in the extension below refers to in its
  // low byte; the high byte 0x0A is the size, 10. Without this entry the label font name could not
  // be found.
  fonts_.LoadText({CKRVString("5"), CKRVString("2"), CKRVString("Gadget Sans")});
  PreTable pre;
  pre.flags = 0x200 | 0x20;  // displayed at the bottom, with an inner border colour
  // The pre-table record comes before the table's begin record, while the id name, timer,
  // transition and extension follow it and belong to the open table. Margins and spacings are in
  // twips, 1440 to the inch.
  Walk({PreTableBegin(pre), TableBegin(0, 0xA3, 1440), IdNameRecord("grid"), Timer(2000), Transition(7),
        TableExtension(1, 720, LongBytes(0x0A000005) + LongBytes(0) + ColourValue(0, 1, 2, 3)), CellAt(0, 0),
        TableEnd()});
  ASSERT_EQ(Tables().size(), 1u);
  const NOTEID id = Tables()[0]->GetNoteId();
  EXPECT_EQ(Text(id, "Form"), "CTAB00");
  EXPECT_EQ(Number(id, "$QORDType"), 42);
  EXPECT_EQ(Text(id, "fspvName_WB"), "1. Table 0");
  EXPECT_EQ(Text(id, "$QORDKey"), "1. Table 0");
  EXPECT_EQ(Number(id, "fspvSort_WB"), 1);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 19);
  CQORDNode* group = nullptr;
  ASSERT_EQ(element_->FindChildByName("Tables", &group), 0u);
  // The table's parent reference points to the "Tables" group's note, not to the form's own.
  EXPECT_EQ(RefTarget(id), UnidText(group->GetNoteId()));

  EXPECT_EQ(Number(id, "ftabRows"), 2);
  EXPECT_EQ(Number(id, "ftabColumns"), 3);
  EXPECT_EQ(Number(id, "ftabMinRowHeight"), 1);
  EXPECT_NEAR(Number(id, "ftabMinRowHeight_cm"), 1440 / 567.0, 1e-9);
  EXPECT_EQ(Number(id, "ftabLeftMargin"), 1);
  // The first spacing word is 144, and 144 / 1440 = 0.1; the next line reads the fourth word, 36 /
  // 1440 = 0.025.
  EXPECT_EQ(Number(id, "ftabHorizInterCellSpace"), 0.1);
  EXPECT_EQ(Number(id, "ftabV4VertInterCellSpace"), 0.025);
  EXPECT_EQ(Text(id, "ftabStyle"), "NONE");
  // Style NONE writes no style colour, although the pre-table record carries both colours.
  EXPECT_FALSE(Has(id, "ftabStyleColor1"));
  EXPECT_EQ(Text(id, "ftabStyleInnerBorderColor"), "RGB: (70,80,90)");
  EXPECT_EQ(Text(id, "ftabDispOptions"), "Bottom");
  EXPECT_EQ(Text(id, "fhtmID"), "grid");
  EXPECT_TRUE(Has(id, "fbdrBorderWidthTop"));  // from zeros: no border record
  EXPECT_EQ(Number(id, "ftabTimerInterval"), 2000);
  EXPECT_EQ(Text(id, "ftabTransitionType"), "DISSOLVE");
  EXPECT_EQ(Number(id, "ftabIndent"), 720);
  EXPECT_EQ(Text(id, "ftabLabelFontName"), "Gadget Sans");
  EXPECT_EQ(Number(id, "ftabLabelFontSize"), 10);
  EXPECT_EQ(Text(id, "ftabLabelFontColorRGB"), "RGB: (1,2,3)");
  // No label record at all leaves the item out, unlike unflagged labels, which leave one empty
  // text.
  EXPECT_FALSE(Has(id, "ftabTabLabels"));

  // The cell below "Table Cells" of the table.
  CQORDNode* cells = nullptr;
  ASSERT_EQ(Tables()[0]->FindChildByName("Table Cells", &cells), 0u);
  const NOTEID cell = Cells(0).at(0);
  EXPECT_EQ(RefTarget(cell), UnidText(cells->GetNoteId()));
  EXPECT_EQ(Text(cell, "fspvName_WB"), "1. TableCell 0, 0");
  EXPECT_EQ(Text(cell, "Form"), "CTBC00");
  EXPECT_EQ(Number(cell, "$QORDType"), 43);
  EXPECT_EQ(Number(cell, "fspvIcon_WB"), 51);
}

TEST_F(TableDocuments, StylesColoursOptionsAndWidths) {
  PreTable fixed, margin, window, viewer7, tabs;
  // These are flags of the pre-table record, not of the table record. With 0x1 set, 0x83 gives
  // SIZEMARGIN, while 0x41, which adds 0x40, gives SIZEWINDOW.
  margin.flags = 0x1 | 0x2 | 0x80;
  window.flags = 0x41;
  viewer7.viewerType = 7;
  tabs.viewerType = 4;
  const std::string noPre;
  // An empty pre or extension means that the record is left out of the body. In the expected lists
  // "<absent>" stands for an item that is not written, which differs from an item holding an empty
  // text. SOLID keeps only the first colour and LEFTTOP keeps both. EQUALTABSIZE needs the
  // extension's word to be set: the viewer type 4 case has an extension with 0 and does not get
  // it.
  struct Case {
    const char* name;
    std::string pre;
    uint16_t flags;
    std::string extension;
    const char* style;
    Texts colour1, colour2, options, viewer;
  } cases[] = {
      {"every style bit: solid with one colour",
       PreTableBegin(fixed),
       0x6F80 | 0x8000 | 0x4,
       "",
       "SOLID",
       {"RGB: (10,20,30)"},
       {"<absent>"},
       {"3D_BORDER_EMBOSS", "TEXTFLOWS", "ALIGNED_LEFT", "FIXED"},
       {"NORMAL"}},
      {"left-top before left",
       PreTableBegin(fixed),
       0x0280,
       "",
       "LEFTTOP",
       {"RGB: (10,20,30)"},
       {"RGB: (40,50,60)"},
       {"ALIGNED_LEFT", "FIXED"},
       {"NORMAL"}},
      {"sized to the margins, pre-table options",
       PreTableBegin(margin),
       0x20,
       "",
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_RIGHT", "NOWRAP", "SHOWTABS", "SIZEMARGIN"},
       {"NORMAL"}},
      {"sized to the window, equal tabs",
       PreTableBegin(window),
       0x1000,
       TableExtension(1, 0, ""),
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_CENTER", "SIZEWINDOW", "EQUALTABSIZE"},
       {"NORMAL"}},
      {"viewer type 7",
       PreTableBegin(viewer7),
       0,
       "",
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_LEFT", "FIXED"},
       {"NORMAL"}},
      {"viewer type 4",
       PreTableBegin(tabs),
       0,
       TableExtension(0, 0, ""),
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_LEFT", "FIXED"},
       {"TABS"}},
      {"no pre-table, table sized to the window",
       noPre,
       0x1,
       "",
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_LEFT", "SIZEWINDOW"},
       {"<absent>"}},
      {"no pre-table, fixed",
       noPre,
       0,
       "",
       "NONE",
       {"<absent>"},
       {"<absent>"},
       {"ALIGNED_LEFT", "FIXED"},
       {"<absent>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own form; on a shared one the tables would pile up below "Tables" and the
    // count of one would fail from the second case on.
    NewElement();
    std::vector<std::string> records;
    if (!c.pre.empty()) records.push_back(c.pre);
    records.push_back(TableBegin(c.flags));
    if (!c.extension.empty()) records.push_back(c.extension);
    records.push_back(TableEnd());
    Walk(records);
    ASSERT_EQ(Tables().size(), 1u);
    const NOTEID id = Tables()[0]->GetNoteId();
    EXPECT_EQ(Text(id, "ftabStyle"), c.style);
    EXPECT_EQ(List(id, "ftabStyleColor1"), c.colour1);
    EXPECT_EQ(List(id, "ftabStyleColor2"), c.colour2);
    EXPECT_EQ(List(id, "ftabOptions"), c.options);
    EXPECT_EQ(List(id, "ftabViewerType"), c.viewer);
    // Rows, columns, minimum row height and display options come from the pre-table record alone,
    // so without it the items are missing rather than zero.
    if (c.pre.empty()) {
      for (const char* item : {"ftabRows", "ftabColumns", "ftabMinRowHeight", "ftabDispOptions"})
        EXPECT_FALSE(Has(id, item)) << item;
    }
  }
}

TEST_F(TableDocuments, LabelsByTheirFlags) {
  // The builder pads the body to 134 bytes, so all 130 letters are in the record, but the label
  // ends after 128; the last two must not show up in the text.
  const std::string longest(130, 'L');  // a label fills its 128 bytes without a NUL
  Walk({TableBegin(), TableLabel("First", 0x2), TableLabel("Row A", 0x1), TableLabel("Both", 0x3),
        TableLabel("Neither", 0), TableLabel(longest, 0x2), TableEnd()});
  const NOTEID id = Tables().at(0)->GetNoteId();
  // Flag 0x2 makes a tab label and wins when 0x1 is set as well, so "Both" is not repeated among
  // the row labels. "Neither" is dropped because other labels carry flags.
  EXPECT_EQ(List(id, "ftabTabLabels"), (Texts{"First", "Both", longest.substr(0, 128)}));
  EXPECT_EQ(List(id, "ftabRowLabels"), Texts{"Row A"});

  NewElement();
  Walk({TableBegin(), TableLabel("One", 0), TableLabel("Two", 0), TableEnd()});
  const NOTEID unflagged = Tables().at(0)->GetNoteId();
  // When no label has a flag, both items are written with a single empty text, and the texts "One"
  // and "Two" appear in neither.
  EXPECT_EQ(List(unflagged, "ftabTabLabels"), Texts{""});
  EXPECT_EQ(List(unflagged, "ftabRowLabels"), Texts{""});
}

TEST_F(TableDocuments, CellOptions) {
  // 0x50 holds the 0x10 of USE_GRADIENT too, but gives only the more exact GRADIENT_LTR. 0x0D is
  // 0x01, 0x04 and 0x08 together, one option each. Exactly one vertical alignment is expected
  // every time, with VALIGN_TOP when neither 0x20 nor 0x80 is set.
  struct Case {
    uint8_t flags;
    Texts options;
  } cases[] = {
      {0x00, {"VALIGN_TOP"}},
      {0x50, {"GRADIENT_LTR", "VALIGN_TOP"}},
      {0x10, {"USE_GRADIENT", "VALIGN_TOP"}},
      {0x0D, {"USE_BKGCOLOR", "INVISIBLEH", "INVISIBLEV", "VALIGN_TOP"}},
      {0x20, {"VALIGN_CENTER"}},
      {0x80, {"VALIGN_BOTTOM"}},
  };
  // All these cells sit at row 0, column 0 and still get a document each, in record order. That
  // order is what ties cells[i] to cases[i] below.
  std::vector<std::string> records = {TableBegin()};
  for (const Case& c : cases) {
    Cell cell;
    cell.flags = c.flags;
    records.push_back(CellBegin(cell));
  }
  records.push_back(TableEnd());
  Walk(records);
  const std::vector<NOTEID> cells = Cells(0);
  ASSERT_EQ(cells.size(), std::size(cases));
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(List(cells[i], "ftbcOptions"), cases[i].options) << std::hex << int(cases[i].flags);
}

TEST_F(TableDocuments, CellPlacesBordersSpansAndColours) {
  Cell sides;
  sides.row = 1;
  sides.column = 2;
  // Each side takes two bits, lowest first: 0xE4 is 11 10 01 00 in binary, so left is 0, right 1,
  // top 2 and bottom 3. The widths take four bits a side in the same order.
  sides.borderTypes = 0xE4;     // left none, right single, top double, bottom unknown
  sides.borderWidths = 0x4321;  // left 1, right 2, top 3, bottom 4
  sides.flags = 0x2 | 0x1;      // widths set, background colour used
  sides.background = 12;
  sides.rowSpan = 2;
  sides.columnSpan = 3;
  Cell plain;
  // 0x55 is 01 four times, so every side is single. The widths are the same as in the first cell,
  // but the flags stay 0, which must keep them out of the document.
  plain.borderTypes = 0x55;
  plain.borderWidths = 0x4321;
  Walk({TableBegin(), CellBegin(sides), CellColours(ColourValue(0x10, 1, 2, 3), ColourValue(0, 4, 5, 6)),
        CellBegin(plain), CellColours(ColourValue(0x04, 1, 2, 3), ColourValue(0, 4, 5, 6)), TableEnd()});
  const std::vector<NOTEID> cells = Cells(0);
  ASSERT_EQ(cells.size(), 2u);
  const NOTEID first = cells[0], second = cells[1];
  EXPECT_EQ(Text(first, "fspvName_WB"), "1. TableCell 1, 2");
  EXPECT_EQ(Number(first, "ftbcRow"), 1);
  EXPECT_EQ(Number(first, "ftbcColumn"), 2);
  // 720 twips are half an inch. The fractional width below is stored as it comes, without
  // conversion.
  EXPECT_EQ(Number(first, "ftbcLeftMargin"), 0.5);
  EXPECT_NEAR(Number(first, "ftbcRightMargin_cm"), 1440 / 567.0, 1e-9);
  EXPECT_EQ(Number(first, "ftbcFractionalWidth"), 5000);
  EXPECT_EQ(Number(first, "ftbcRowSpan"), 2);
  EXPECT_EQ(Number(first, "ftbcColumnSpan"), 3);
  EXPECT_EQ(Number(first, "ftbcColor1"), 12);
  const char* sidesNamed[][3] = {{"ftbcLeftBorder", "NONE", "ftbcLeftBorderWidth"},
                                 {"ftbcRightBorder", "SINGLE", "ftbcRightBorderWidth"},
                                 {"ftbcTopBorder", "DOUBLE", "ftbcTopBorderWidth"},
                                 {"ftbcBottomBorder", "UNKNOWN", "ftbcBottomBorderWidth"}};
  // The rows of the table above follow the bit order of the sides, so the expected width is the
  // index plus one: left 1 up to bottom 4.
  for (size_t side = 0; side < std::size(sidesNamed); ++side) {
    EXPECT_EQ(Text(first, sidesNamed[side][0]), sidesNamed[side][1]);
    EXPECT_EQ(Number(first, sidesNamed[side][2]), side + 1.0);
    EXPECT_EQ(Text(second, sidesNamed[side][0]), "SINGLE");
    EXPECT_FALSE(Has(second, sidesNamed[side][2]));  // widths not set
  }
  EXPECT_FALSE(Has(second, "ftbcColor1"));
  EXPECT_EQ(Text(first, "ftbcColorRGB1"), "RGB: (1,2,3)");
  EXPECT_EQ(Text(first, "ftbcColorRGB2"), "RGB: (4,5,6)");
  // The first colour value of this cell has the flags 0x04 and is written as "none" despite its 1,
  // 2, 3; the second colour is then not written at all, although the record carries it.
  EXPECT_EQ(Text(second, "ftbcColorRGB1"), "none");
  EXPECT_FALSE(Has(second, "ftbcColorRGB2"));
}

TEST_F(TableDocuments, CellImagesWithAndWithoutRepeat) {
  // An image alone falls back to REPEAT_BOTH. A repeat mode that is not known, here 9, suppresses
  // that default even when the image comes after it, and a repeat without an image writes nothing.
  struct Case {
    const char* name;
    std::vector<std::string> records;
    Texts repeat;
    bool image;
  } cases[] = {
      {"no repeat record", {CellImage("logo.gif")}, {"REPEAT_BOTH"}, true},
      {"a repeat record", {CellImage("logo.gif"), ImageRepeat(3)}, {"REPEAT_HORIZ"}, true},
      {"an unknown repeat", {ImageRepeat(9), CellImage("logo.gif")}, {"<absent>"}, true},
      {"a repeat without image", {ImageRepeat(3)}, {"<absent>"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewElement();
    // The image, repeat and id name records apply to the cell begun before them, so CellAt has to
    // come first.
    std::vector<std::string> records = {TableBegin(), CellAt(0, 0), CellIdName("c1")};
    records.insert(records.end(), c.records.begin(), c.records.end());
    records.push_back(TableEnd());
    Walk(records);
    const NOTEID cell = Cells(0).at(0);
    EXPECT_EQ(List(cell, "ftbcBackgroundRepeat"), c.repeat);
    EXPECT_EQ(Text(cell, "ftbcImageDatabase"), c.image ? "Current" : "");
    EXPECT_EQ(Text(cell, "fhtmID"), "c1");
  }
}

// Every record of a table and of a cell cut at every length: the documents hold what the
// records hold whole, and nothing is read past them.
TEST_F(TableDocuments, RecordsCutShort) {
  const std::string tableRecords[] = {PreTableBegin(),
                                      IdNameRecord("grid"),
                                      Timer(5),
                                      Transition(2),
                                      Border(20),
                                      TableLabel("Tab", 2),
                                      TableExtension(1, 720, LongBytes(5) + LongBytes(0) + ColourValue(0, 1, 2, 3))};
  const std::string cellRecords[] = {CellColours(ColourValue(0x10, 1, 2, 3), ColourValue(0, 4, 5, 6)),
                                     CellImage("logo.gif"), CellIdName("c1"), ImageRepeat(3), RowHeight(720)};
  // Writes the table through a fresh node below "Tables". What counts here is that the write
  // succeeds and leaves a note, whatever the cut record was able to give.
  auto write = [&](CQordCollTable& table) {
    auto* node = NewPart<CQORDTable>("Tables");
    EXPECT_EQ(node->WriteDocument(table, 1, fonts_), 0u);
    EXPECT_TRUE(Exists(node->GetNoteId()));
  };
  for (const std::string& record : tableRecords) {
    // Four bytes are the whole header of a word record, so the shortest cut leaves its body empty.
    // The full length is left out because the other tests cover it.
    for (size_t length = 4; length < record.size(); ++length) {
      SCOPED_TRACE(length);
      CQordCollTable table(*Record(TableBegin()));
      const auto cut = Record(record.substr(0, length));
      table.Take(*cut);
      // Every cut record also goes through AddLabel, whatever its kind, so the label reader meets
      // records that are too short for its text and its flags.
      table.AddLabel(*cut);
      write(table);
    }
  }
  for (const std::string& record : cellRecords) {
    for (size_t length = 4; length < record.size(); ++length) {
      SCOPED_TRACE(length);
      CQordCollTable table(*Record(TableBegin()));
      // The records are temporaries destroyed at the end of this statement. A table or cell that
      // kept a pointer into them would read freed memory in the write that follows.
      table.AddCell(*Record(CellBegin()))->Take(*Record(record.substr(0, length)));
      write(table);
    }
  }
  // A cell's begin record has a two-byte header and 18 bytes in all, so this runs from the bare
  // header to one byte short, 17.
  for (size_t length = 2; length < CellBegin().size(); ++length) {
    CQordCollTable table(*Record(TableBegin()));
    table.AddCell(*Record(CellBegin().substr(0, length)));
    write(table);
  }
}

// Adds a refusal of saves and a log of reported lines to the table fixture. Both are process-wide
// switches as far as a test is concerned, so TearDown undoes them in the reverse order of SetUp.
class RefusedTableCells : public TableDocuments {
 protected:
  void SetUp() override {
    // The refusal is in force before the base fixture sets anything up. The callback is installed
    // last, so lines reported during the base set-up do not count among those the test checks.
    StartRefusingSaves();
    TableDocuments::SetUp();
    InstallHostUICallback(RecordLine);
  }
  void TearDown() override {
    ClearHostUICallback();
    TableDocuments::TearDown();
    StopRefusingSaves();
  }
};

TEST_F(RefusedTableCells, AFailingCellLeavesTheOthersWritten) {
  // The id name belongs to the cell begun just before it, so only the middle cell's save is
  // refused. Walk itself expects AddTables to return 0, which means a refused cell must not turn
  // into a failure of the whole walk.
  Walk({TableBegin(), CellAt(0, 0), CellAt(0, 1), CellIdName("RefuseSave"), CellAt(0, 2), TableEnd()});
  CQORDNode* group = nullptr;
  ASSERT_EQ(Tables().at(0)->FindChildByName("Table Cells", &group), 0u);
  std::vector<CQORDNode*> cells;
  for (const auto& child : group->GetChildren()) cells.push_back(child.get());
  // The refused cell keeps its node in the group, with note id 0. The third cell's number still
  // counts it, hence "3." and not "2." in the name below.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_NE(cells[0]->GetNoteId(), 0u);
  EXPECT_EQ(cells[1]->GetNoteId(), 0u);
  EXPECT_EQ(Text(cells[2]->GetNoteId(), "fspvName_WB"), "3. TableCell 0, 2");
  ASSERT_EQ(LoggedLines().size(), 1u);  // the refused save, reported once
  EXPECT_NE(Tables()[0]->GetNoteId(), 0u);
}

}  // namespace
}  // namespace qord_test

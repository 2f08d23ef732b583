// The table record collections and the table walk over bodies made of table records: what a
// collection keeps of each kind, the tables' nesting paths and numbers, where the walk stops,
// pre-table ranges, pending row heights, and bodies that are damaged or end inside a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "rivov/item.h"
#include "tables/TableCollections.h"

namespace qord_test {
namespace {

// A collection is built from one record and then fed by Take. Each registered kind has a slot that
// Seen reports and Fields reads by byte offset, and a later record of the same kind replaces the
// earlier one.
TEST(TableCollections, KeepTheLastRecordOfEachRegisteredKind) {
  CQordCollTable table(*Record(PreTableBegin()));
  EXPECT_TRUE(table.Seen(CQordCollTable::PRE_TABLE_BEGIN));
  EXPECT_EQ(table.Fields(CQordCollTable::PRE_TABLE_BEGIN).Byte(9), 3);
  // A pre-table begin fills only its own slot, so the collection does not yet count as begun.
  EXPECT_FALSE(table.HasTableBegin());

  table.Take(*Record(Timer(100)));
  table.Take(*Record(Timer(200)));
  EXPECT_EQ(table.Fields(CQordCollTable::TIMER).Dword(2), 200u);

  // A kind the table does not register, and a record short of its fixed part, change nothing.
  table.Take(*Record(CellColours(ColourValue(0, 1, 2, 3))));
  table.Take(*Record(Paragraph()));
  // Cut to 10 bytes, the record is too short to be stored, so the TRANSITION slot must stay unseen
  // in the loop below.
  table.Take(*Record(Transition(3).substr(0, 10)));
  // TABLE_BEGIN is in the list too, since the only begin taken so far is the pre-table one. The
  // slot is printed as an int because a uint8_t would be streamed as a character.
  for (uint8_t slot : {CQordCollTable::TABLE_BEGIN, CQordCollTable::TRANSITION, CQordCollTable::BORDER,
                       CQordCollTable::ID_NAME, CQordCollTable::EXTENSION})
    EXPECT_FALSE(table.Seen(slot)) << int(slot);

  // Labels are kept in a list instead of a slot, but a label cut to 100 bytes is dropped just the
  // same.
  table.AddLabel(*Record(TableLabel("Tab", 2).substr(0, 100)));
  EXPECT_TRUE(table.GetLabels().empty());

  // The begin of a nested table fills the same TABLE_BEGIN slot as the begin of an outer one.
  CQordCollTable nested(*Record(NestedTableBegin()));
  EXPECT_TRUE(nested.HasTableBegin());
  EXPECT_TRUE(nested.Seen(CQordCollTable::TABLE_BEGIN));
  CQordCollTableCell cell(*Record(CellBegin(Cell{}, 0xD0)));
  EXPECT_TRUE(cell.HasCellBegin());
}

TEST(TableCollections, KeepTheVariablePartsOfIdNamesExtensionsAndCells) {
  CQordCollTable table(*Record(TableBegin()));
  const std::string idName = IdNameRecord("grid");
  table.Take(*Record(idName));
  // Variable hands out the bare bytes without a terminator, so the text is built from the range.
  EXPECT_EQ(std::string(table.Variable(CQordCollTable::ID_NAME).begin(), table.Variable(CQordCollTable::ID_NAME).end()),
            "grid");
  // RecordBytes puts the stored parts together again, and the result must equal the record that
  // went in, byte for byte.
  const std::vector<uint8_t> again = table.RecordBytes(CQordCollTable::ID_NAME);
  EXPECT_EQ(std::string(again.begin(), again.end()), idName);
  // A later record without a variable part leaves the buffer empty.
  table.Take(*Record(IdNameRecord("")));
  EXPECT_TRUE(table.Variable(CQordCollTable::ID_NAME).empty());

  // The variable part is the 4 bytes of LongBytes plus the 4 letters, which gives the 8 expected
  // below. The 360 is in the fixed part, in the word at offset 14.
  table.Take(*Record(TableExtension(1, 360, LongBytes(0x0A000001) + "abcd")));
  EXPECT_EQ(table.Variable(CQordCollTable::EXTENSION).size(), 8u);
  EXPECT_EQ(table.Fields(CQordCollTable::EXTENSION).Word(14), 360);

  CQordCollTableCell cell(*Record(CellAt(2, 5)));
  EXPECT_EQ(cell.GetRow(), 2);
  EXPECT_EQ(cell.GetColumn(), 5);
  cell.Take(*Record(CellColours(ColourValue(0x10, 1, 2, 3), ColourValue(0, 4, 5, 6))));
  EXPECT_EQ(cell.Variable(CQordCollTableCell::COLOURS).size(), 6u);
  cell.Take(*Record(CellIdName("c1")));
  EXPECT_EQ(cell.Variable(CQordCollTableCell::ID_NAME).size(), 2u);
}

// Adds nothing to the base fixture and only gives these tests a suite name of their own.
class TableWalk : public TableDocuments {};

TEST_F(TableWalk, NamesNumbersAndEndsOfTables) {
  // Ten records, with the outer table's end at index 8. That is the closing record expected below,
  // not the nested ends at 4 and 7.
  const std::vector<std::string> nested = {TableBegin(),     CellAt(0, 0),       NestedTableBegin(), CellAt(0, 0),
                                           NestedTableEnd(), NestedTableBegin(), CellAt(0, 0),       NestedTableEnd(),
                                           TableEnd(),       Paragraph()};
  // The expected closingIndex starts at 10 for the first record walked, so it is 10 +
  // closingRecord - first: 18 for record 8 from 0, but 11 for record 2 from 1. In a name, the
  // leading number is the counter after the table was counted and the path is zero-based. A
  // counter of 3 therefore gives "4. Table 3" and returns as 4, while nested tables are numbered
  // within their outer table, as in 0/0 and 0/1.
  struct Case {
    const char* name;
    std::vector<std::string> records;
    size_t first;
    int32_t counter;
    WalkResult expected;
  } cases[] = {
      {"one table at the start",
       {TableBegin(), CellAt(0, 0), TableEnd(), Paragraph()},
       0,
       0,
       {{"1. Table 0"}, 12, 2, 1}},
      {"a table with two nested ones, read past their begins",
       nested,
       0,
       0,
       {{"1. Table 0", "2. Table 0/0", "3. Table 0/1"}, 18, 8, 3}},
      {"a second outer table counts every table before it",
       {Paragraph(), TableBegin(), TableEnd()},
       1,
       3,
       {{"4. Table 3"}, 11, 2, 4}},
      {"a pre-table begin and its table begin make one table",
       {PreTableBegin(), TableBegin(), CellAt(0, 0), TableEnd(), Paragraph()},
       0,
       0,
       {{"1. Table 0"}, 13, 3, 1}},
      {"a body that ends inside a table writes what was read",
       {TableBegin(), CellAt(0, 0), NestedTableBegin(), CellAt(0, 0)},
       0,
       0,
       {{"1. Table 0", "2. Table 0/0"}, 13, 3, 2}},
      {"a walk that starts on no table begin writes nothing",
       {CellColours(ColourValue(0, 1, 2, 3)), TableBegin(), TableEnd()},
       0,
       0,
       {{}, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewElement();
    const WalkResult result = Walk(c.records, c.first, c.counter);
    EXPECT_EQ(result.names, c.expected.names);
    EXPECT_EQ(result.closingIndex, c.expected.closingIndex);
    EXPECT_EQ(result.closingRecord, c.expected.closingRecord);
    EXPECT_EQ(result.counter, c.expected.counter);
  }
}

TEST_F(TableWalk, APreTableBeginAndItsTableBeginMakeOneBegunTable) {
  PreTable pre;
  pre.rows = 4;
  Walk({PreTableBegin(pre), TableBegin(0x200), CellAt(0, 0), TableEnd()});
  // Two begins were read but one document is expected. The assert also guards the index 0 used
  // below.
  ASSERT_EQ(Tables().size(), 1u);
  const NOTEID id = Tables()[0]->GetNoteId();
  // The 4 was set on the pre-table begin alone, so its fields must survive the table begin that
  // follows.
  EXPECT_EQ(Number(id, "ftabRows"), 4);
  EXPECT_EQ(Text(id, "ftabStyle"), "LEFT");
  EXPECT_EQ(Cells(0).size(), 1u);
}

TEST_F(TableWalk, RowHeightsGoToTheFirstCellOfARow) {
  // A height waits for the next cell in column 0. The 720 goes to cell (0,0) at once, while the
  // 360 passes over (0,2) and lands on (1,0).
  Walk({TableBegin(), RowHeight(720), CellAt(0, 0), RowHeight(360), CellAt(0, 2), CellAt(1, 0), TableEnd()});
  const std::vector<NOTEID> cells = Cells(0);
  ASSERT_EQ(cells.size(), 3u);
  // Heights are divided by 1440: 720 gives 0.5, and 360 gives 0.25 below.
  EXPECT_EQ(Number(cells[0], "ftbcRowHeight"), 0.5);
  EXPECT_EQ(Number(cells[1], "ftbcRowHeight"), 0);  // column 2: the height stays pending
  EXPECT_EQ(Number(cells[2], "ftbcRowHeight"), 0.25);
}

// A pre-table begin opens the range by itself, and range end and range begin records close and
// reopen it. The same Transition(3) gives TOPTOBOTTOM inside the range and no item outside it.
TEST_F(TableWalk, TableRecordsCountOnlyInsideAPreTableRange) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::vector<std::string> transition;
  } cases[] = {
      {"no pre-table begin", {TableBegin(), Transition(3), TableEnd()}, {"<absent>"}},
      {"after a pre-table begin", {PreTableBegin(), TableBegin(), Transition(3), TableEnd()}, {"TOPTOBOTTOM"}},
      {"after its range ended",
       {PreTableBegin(), TableBegin(), PreTableRangeEnd(), Transition(3), TableEnd()},
       {"<absent>"}},
      {"in a range begun again",
       {PreTableBegin(), TableBegin(), PreTableRangeEnd(), PreTableRangeBegin(), Transition(3), TableEnd()},
       {"TOPTOBOTTOM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a new element the tables of earlier cases would add up, and the count of one below
    // would fail from the second case on.
    NewElement();
    Walk(c.records);
    ASSERT_EQ(Tables().size(), 1u);
    EXPECT_EQ(List(Tables()[0]->GetNoteId(), "ftabTransitionType"), c.transition);
  }
}

// A damaged body: cell records before any cell begin, and a table end before the walk's first
// table, are passed over.
TEST_F(TableWalk, CellRecordsBeforeAnyCellArePassedOver) {
  // The pre-table begin gets the walk going, so the four cell records are read while there is no
  // cell to hold them.
  const WalkResult result = Walk({PreTableBegin(), CellColours(ColourValue(0, 1, 2, 3)), CellImage("logo.gif"),
                                  CellIdName("c1"), ImageRepeat(3), TableBegin(), CellAt(0, 0), TableEnd()});
  EXPECT_EQ(result.names, std::vector<std::string>{"1. Table 0"});
  const std::vector<NOTEID> cells = Cells(0);
  ASSERT_EQ(cells.size(), 1u);
  // Unlike a row height, none of these records may be saved up for the next cell, so the one cell
  // made later carries none of their items.
  for (const char* item : {"ftbcColorRGB1", "ftbcImageDatabase", "ftbcBackgroundRepeat", "fhtmID"})
    EXPECT_FALSE(Has(cells[0], item)) << item;

  NewElement();
  // The walk does not search ahead for the begin at record 1. It ends on the record it started on,
  // so closingRecord stays 0.
  const WalkResult ended = Walk({TableEnd(), TableBegin(), TableEnd()});
  EXPECT_TRUE(ended.names.empty());
  EXPECT_EQ(ended.closingRecord, 0u);
}

// Through a form's body: the nested tables are made once, by their outer table's walk, and
// the body walk reads on after each outermost table.
// The body walk still meets what the cells hold: the text of a nested table's cell is a part.
TEST_F(TableWalk, AFormBodyMakesEachTableOnce) {
  // The text record is a fixed dword followed by the characters, and it is placed in the nested
  // table's cell.
  const std::string cellText = WordRecord(0xFF85, RecordBody().Dword(0).AsText() + "In a cell.");
  std::string body;
  for (const std::string& record : {TableBegin(), CellAt(0, 0), NestedTableBegin(), CellAt(0, 0), cellText,
                                    NestedTableEnd(), TableEnd(), Paragraph(), TableBegin(), CellAt(0, 0), TableEnd()})
    body += record;
  const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Order", "");
  NOTEHANDLE form = NULLHANDLE, analysis = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &form), NOERROR);
  // The length 5 counts the name without its terminator. The body goes in by pointer and size
  // because its records hold zero bytes.
  ASSERT_EQ(ItemAppend(form, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  ASSERT_EQ(NoteSave(form, 0), NOERROR);
  ASSERT_EQ(NoteCreate(analysisDb_, &analysis), NOERROR);
  EXPECT_EQ(element_->AnalyzeBody(analysis, form, nullptr), 0u);
  NoteClose(analysis);
  NoteClose(form);
  std::vector<std::string> names;
  for (CQORDNode* table : Tables()) names.push_back(Text(table->GetNoteId(), "fspvName_WB"));
  // The last table is "Table 2" although it is only the second outermost one, because the nested
  // table before it was counted as well.
  EXPECT_EQ(names, (std::vector<std::string>{"1. Table 0", "2. Table 0/0", "3. Table 2"}));
  CQORDNode* texts = nullptr;
  ASSERT_EQ(element_->FindChildByName("Text", &texts), 0u);
  // The table walk and the body walk both pass over the nested cell, yet its text must become
  // exactly one part.
  ASSERT_EQ(texts->GetChildren().size(), 1u);
  EXPECT_EQ(Text(texts->GetChildren().front()->GetNoteId(), "fspvName_WB"), "1. Static Text");
}

}  // namespace
}  // namespace qord_test

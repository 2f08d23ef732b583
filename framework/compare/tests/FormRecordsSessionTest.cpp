// A form with a table, a field and a hide-when formula in each of two databases, compared
// through the session: its body's records pair by name in the session tree, margins and
// style ids alone leave only the exact state different, a moved cell or a changed formula
// both states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemFixture.h"
#include "RecordBytes.h"
#include "SessionRows.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"

namespace {

struct FormDesign {
  uint16_t tableMargin = 10;
  uint8_t cellRow = 1;
  uint16_t cellMargin = 100;
  uint16_t styleId = 1;
  uint16_t paragraphMargin = 1440;
  std::string hideFormula = "ABCD";

  std::vector<uint8_t> Body() const {
    RecordBody definition;
    definition.Word(styleId).Word(0).Word(0).Word(0).Word(0).Word(paragraphMargin).Zeros(54);
    RecordBody field;
    field.Zeros(18).Word(0).Word(0).Word(0).Word(0).Word(7).Word(0).Word(0).Text("Subject");
    const std::vector<std::vector<uint8_t>> records = {
        WordRecord(0xFF82, definition),
        ByteRecord(0xA3, RecordBody().Word(tableMargin).Zeros(8).Word(1)),
        ByteRecord(0xA4, RecordBody().Byte(cellRow).Byte(1).Word(cellMargin).Word(0).Word(5000).Zeros(8)),
        WordRecord(0xFF8A, field),
        WordRecord(0xFFBB, RecordBody().Word(styleId).Zeros(8).Text(hideFormula)),
        ByteRecord(0xA5, RecordBody().Dword(0)),
    };
    std::vector<uint8_t> body;
    for (const std::vector<uint8_t>& record : records) {
      body.insert(body.end(), record.begin(), record.end());
      if (record.size() % 2) body.push_back(0);
    }
    return body;
  }
};

class FormRecordsSessionTest : public ItemFixture {
 protected:
  void TearDown() override {
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }

  NOTEHANDLE Form(DBHANDLE db, const FormDesign& design) {
    NOTEHANDLE note = NewNote(db);
    const std::vector<uint8_t> body = design.Body();
    Append(note, "$Body", TYPE_COMPOSITE, std::string(body.begin(), body.end()), 0);
    return note;
  }

  // Every pair under the form's "$BODY" as "left | right: exact,significant", depth first and
  // indented by level, pairs not yet built opened as a user opens them.
  std::vector<std::string> Rows(const FormDesign& left, const FormDesign& right) {
    m_session.Initialize(false);
    NoteCompareRunning = 1;
    EXPECT_EQ(m_session.BuildRootPair(Form(m_left, left), Form(m_right, right), 0, nullptr, nullptr), NOERROR);
    std::vector<std::string> rows;
    for (ATreeNode* node = m_session.RootPair()->m_treeNode->firstChild; node; node = node->next)
      if (std::string(PairOfNode(node)->m_left->GetKey().GetText()) == "$BODY")
        CollectSessionRows(m_session, node, "", rows);
    return rows;
  }
  static bool Has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }

  CDIFFParentTree m_session;
};

TEST_F(FormRecordsSessionTest, MarginsAndStyleIdsAloneAreNotSignificant) {
  FormDesign left, right;
  right.tableMargin = 700;
  right.cellMargin = 0;
  right.styleId = 2;
  right.paragraphMargin = 720;
  // Tables, cells and fields are composite objects holding their records.
  EXPECT_EQ(Rows(left, right), (std::vector<std::string>{
                                   "Paragraph Definition | Paragraph Definition: 4,3",
                                   "Table Begin | Table Begin: 4,3",
                                   "  Table Begin | Table Begin: 4,3",
                                   "  Table Cell (1,1) | Table Cell (1,1): 4,3",
                                   "    Table Cell (1,1) | Table Cell (1,1): 4,3",
                                   "    Field Subject | Field Subject: 3,3",
                                   "      Field Subject | Field Subject: 3,3",
                                   "    Paragraph Hide Formula | Paragraph Hide Formula: 4,3",
                                   "  Table End | Table End: 3,3",
                               }));
}

TEST_F(FormRecordsSessionTest, MovedCellAndChangedFormulaAreSignificant) {
  FormDesign left, formula, moved;
  formula.hideFormula = "ABCE";
  moved.cellRow = 2;
  const std::vector<std::string> changed = Rows(left, formula);
  EXPECT_TRUE(Has(changed, "Table Begin | Table Begin: 4,4"));
  EXPECT_TRUE(Has(changed, "    Paragraph Hide Formula | Paragraph Hide Formula: 4,4"));
  m_session.DeleteNode(TVI_ROOT);
  const std::vector<std::string> rows = Rows(left, moved);
  EXPECT_TRUE(Has(rows, "  Table Cell (1,1) | -: 1,1"));
  EXPECT_TRUE(Has(rows, "  - | Table Cell (2,1): 2,2"));
}

}  // namespace

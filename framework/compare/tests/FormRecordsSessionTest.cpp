// A form with a table, a field and a hide-when formula in each of two databases, its body's
// records paired by name in the session tree: margins and style ids alone leave only the
// exact state different, a moved cell or a changed formula both states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/pairs/DIFFParentTree.h"
#include "RecordNoteFixture.h"

namespace {

// The body of a form as one side of the session: its records are its children.
class CFormBodyNodeData : public CDIFFNodeData {
 public:
  CFormBodyNodeData(NOTEHANDLE note, KRVSTATUS* status)
      : m_body(std::make_unique<CKRVItemComposite>(note, "$Body", status)), m_note(note) {
    m_key.SetCString("Form");
  }
  int32_t GetKind() const override { return NODE_KIND_NOTE; }
  bool ExpandsOnInsert() const override { return true; }
  void BuildChildren(NodeDataList& children, int32_t) override {
    for (const auto& record : m_body->GetRecords())
      if (auto node = CreateCDRecordNodeData(TYPE_COMPOSITE, *record, m_note)) children.push_back(std::move(node));
  }

 private:
  std::unique_ptr<CKRVItemComposite> m_body;
  NOTEHANDLE m_note;
};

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

class FormRecordsSessionTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { m_session.SetModelStyle(LBS_OWNERDRAWFIXED); }
  void TearDown() override {
    m_session.DeleteChildren(nullptr);
    for (NOTEHANDLE note : m_notes) NoteClose(note);
    for (DBHANDLE db : m_dbs) DbClose(db);
  }

  // The form in a database of its own.
  std::unique_ptr<CDIFFNodeData> Side(const FormDesign& design) {
    DBHANDLE db = rivov::testkit::CreateDatabase("form" + std::to_string(m_dbs.size()) + ".nsf");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    const uint16_t formClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
    const std::vector<uint8_t> body = design.Body();
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
    m_dbs.push_back(db);
    m_notes.push_back(note);
    KRVSTATUS status = 0;
    auto side = std::make_unique<CFormBodyNodeData>(note, &status);
    EXPECT_EQ(status, 0u);
    return side;
  }

  // Each child pair as "left key | right key: exact,significant".
  std::vector<std::string> Rows(const FormDesign& left, const FormDesign& right) {
    auto* pair = new CDIFFNode(Side(left), Side(right));
    pair->InsertTreeItem(&m_session, nullptr);
    std::vector<std::string> rows;
    for (ATreeNode* node = pair->m_treeNode->firstChild; node; node = node->next) {
      const CDIFFNode* child = PairOfNode(node);
      const auto key = [](const CDIFFNodeData& side) {
        return side.GetKind() == NODE_KIND_MISSING ? std::string("-") : std::string(side.GetKey().GetText());
      };
      rows.push_back(key(*child->m_left) + " | " + key(*child->m_right) + ": " + std::to_string(child->m_exact) +
                     "," + std::to_string(child->m_significant));
    }
    return rows;
  }

  CDIFFParentTree m_session;
  std::vector<DBHANDLE> m_dbs;
  std::vector<NOTEHANDLE> m_notes;
};

TEST_F(FormRecordsSessionTest, MarginsAndStyleIdsAloneAreNotSignificant) {
  FormDesign left, right;
  right.tableMargin = 700;
  right.cellMargin = 0;
  right.styleId = 2;
  right.paragraphMargin = 720;
  EXPECT_EQ(Rows(left, right), (std::vector<std::string>{
                                   "Paragraph Definition | Paragraph Definition: 4,3",
                                   "Table Begin | Table Begin: 4,3",
                                   "Table Cell (1,1) | Table Cell (1,1): 4,3",
                                   "Field Subject | Field Subject: 3,3",
                                   "Paragraph Hide Formula | Paragraph Hide Formula: 4,3",
                                   "Table End | Table End: 3,3",
                               }));
}

TEST_F(FormRecordsSessionTest, MovedCellAndChangedFormulaAreSignificant) {
  FormDesign left, right;
  right.cellRow = 2;
  right.hideFormula = "ABCE";
  const std::vector<std::string> rows = Rows(left, right);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Paragraph Hide Formula | Paragraph Hide Formula: 4,4"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Table Cell (1,1) | -: 1,1"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "- | Table Cell (2,1): 2,2"), rows.end());
}

}  // namespace

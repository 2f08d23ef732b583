// Forms with a script button, a script hotspot and a script action in each of two
// databases, compared through the session: each script's modules are children of the
// record that holds it, and a changed sub differs while the others stay the same.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "RecordBytes.h"
#include "SessionRows.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"

namespace {

std::string Module(const char* name, const std::string& body) {
  return std::string("'++RivovScript Development Environment:2:5:") + name + ":0:1\n" + body;
}

// The scripts of one side: the button's helper sub and the action's second sub change.
struct FormScripts {
  std::string helper = "Sub Helper\n  Print 1\nEnd Sub\n";
  std::string second = "Sub Second\nEnd Sub\n";

  std::string Button() const {
    return Module("Click", "Sub Click(Source As Button)\nEnd Sub\n") + Module("Helper", helper);
  }
  std::string Action() const { return Module("First", "Sub First\nEnd Sub\n") + Module("Second", second); }
};

std::vector<uint8_t> Hotspot(uint16_t type, const std::string& script) {
  std::vector<uint8_t> record = WordRecord(
      0xFFA9, RecordBody().Word(type).Dword(0x100).Word(static_cast<uint16_t>(script.size())).Text(script));
  if (record.size() % 2) record.push_back(0);
  return record;
}

std::vector<uint8_t> ScriptAction(const char* title, const std::string& script) {
  RecordBody action;
  action.Word(2).Word(0).Dword(0x3).Word(static_cast<uint16_t>(std::strlen(title))).Word(0).Dword(0).Text(title);
  if (std::strlen(title) % 2) action.Byte(0);
  action.Text(script);
  std::vector<uint8_t> record = LongRecord(0xFFBE, action);
  if (record.size() % 2) record.push_back(0);
  return record;
}

class ScriptRecordsSessionTest : public ItemFixture {
 protected:
  void TearDown() override {
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }

  NOTEHANDLE Form(DBHANDLE db, const FormScripts& scripts) {
    NOTEHANDLE note = NewNote(db);
    std::vector<uint8_t> body = Hotspot(3, scripts.Button());
    const std::vector<uint8_t> region = Hotspot(2, Module("Click", "Sub Click(Source As Field)\nEnd Sub\n"));
    body.insert(body.end(), region.begin(), region.end());
    Append(note, "$Body", TYPE_COMPOSITE, std::string(body.begin(), body.end()), 0);
    const std::vector<uint8_t> actions = ScriptAction("Run", scripts.Action());
    Append(note, "$ACTIONS", TYPE_COMPOSITE, std::string(actions.begin(), actions.end()), 0);
    return note;
  }

  // The pairs under the two record items, in the session's order.
  std::vector<std::string> Rows(const FormScripts& left, const FormScripts& right) {
    m_session.Initialize(false);
    NoteCompareRunning = 1;
    EXPECT_EQ(m_session.BuildRootPair(Form(m_left, left), Form(m_right, right), 0, nullptr, nullptr), NOERROR);
    std::vector<std::string> rows;
    for (ATreeNode* node = m_session.RootPair()->m_treeNode->firstChild; node; node = node->next) {
      const std::string item = PairOfNode(node)->m_left->GetKey().GetText();
      if (item == "$BODY" || item == "$ACTIONS") CollectSessionRows(m_session, node, "", rows);
    }
    return rows;
  }

  CDIFFParentTree m_session;
};

TEST_F(ScriptRecordsSessionTest, ModulesAreChildrenOfTheirRecords) {
  FormScripts left, right;
  right.helper = "Sub Helper\n  Print 2\nEnd Sub\n";
  right.second = "Sub Second\n  Beep\nEnd Sub\n";
  // The button's and the action's changed subs differ; their other modules and the
  // unchanged hot region stay the same.
  EXPECT_EQ(Rows(left, right), (std::vector<std::string>{
                                   "Action Run | Action Run: 4,4",
                                   "  Action Run | Action Run: 4,4",
                                   "    FIRST | FIRST: 3,3",
                                   "    SECOND | SECOND: 4,4",
                                   "Hotspot Begin | Hotspot Begin: 4,4",
                                   "  CLICK | CLICK: 3,3",
                                   "  HELPER | HELPER: 4,4",
                                   "Hotspot Begin | Hotspot Begin: 3,3",
                                   "  CLICK | CLICK: 3,3",
                               }));
}

TEST_F(ScriptRecordsSessionTest, SameScriptsAreTheSame) {
  const std::vector<std::string> rows = Rows(FormScripts(), FormScripts());
  EXPECT_EQ(rows.size(), 9u);
  for (const std::string& row : rows) EXPECT_TRUE(row.ends_with(": 3,3")) << row;
}

}  // namespace

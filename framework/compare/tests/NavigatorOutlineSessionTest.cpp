// A navigator and an outline in each of two databases, compared through the session: the
// records of their view-map and outline items pair by key in the session tree, a changed
// shape or entry differing in both states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "RecordBytes.h"
#include "SessionRows.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"

namespace {

std::string Joined(const std::vector<std::vector<uint8_t>>& records) {
  std::string value;
  for (const std::vector<uint8_t>& record : records) {
    value.append(record.begin(), record.end());
    if (record.size() % 2) value.push_back('\0');
  }
  return value;
}

// A navigator: its dataset and a layout of a header and a rectangle of `lineWidth`.
std::string Dataset() { return Joined({WordRecord(0xFF57, RecordBody().Word(1).Zeros(272))}); }
std::string Layout(uint16_t lineWidth) {
  RecordBody rect;
  rect.Dword(1).Dword(2).Dword(30).Dword(40).Word(2).Word(0).Word(0).Dword(0).Zeros(6).Zeros(16);
  rect.Word(1).Word(2).Word(3).Word(0).Word(lineWidth).Word(1).Zeros(16);
  return Joined({ByteRecord(0xAF, RecordBody().Word(1).Word(0)), ByteRecord(0xB1, rect)});
}
// An outline: its header and one entry labelled `label`.
std::string Outline(const std::string& label) {
  RecordBody header;
  header.Word(257).Word(0).Word(0).Word(1).Zeros(66);
  RecordBody entry;
  entry.Word(72).Word(static_cast<uint16_t>(label.size() + 2)).Zeros(12).Word(static_cast<uint16_t>(label.size() + 2));
  entry.Zeros(54).Word(TYPE_TEXT).Text(label);
  return Joined({header.Bytes(), entry.Bytes()});
}

class NavigatorOutlineSessionTest : public ItemFixture {
 protected:
  void TearDown() override {
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }

  // Every pair under the root as "left | right: exact,significant", depth first and indented
  // by level, pairs not yet built opened as a user opens them.
  std::vector<std::string> Rows(NOTEHANDLE left, NOTEHANDLE right) {
    m_session.Initialize(false);
    NoteCompareRunning = 1;
    EXPECT_EQ(m_session.BuildRootPair(left, right, 0, nullptr, nullptr), NOERROR);
    std::vector<std::string> rows;
    CollectSessionRows(m_session, m_session.RootPair()->m_treeNode, "", rows);
    return rows;
  }
  NOTEHANDLE Navigator(DBHANDLE db, uint16_t lineWidth) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_VIEW, "G", "Map");
    Append(note, "$ViewMapDataset", TYPE_VIEWMAP_DATASET, Dataset(), 0);
    Append(note, "$ViewMapLayout", TYPE_VIEWMAP_LAYOUT, Layout(lineWidth), 0);
    return note;
  }
  NOTEHANDLE OutlineNote(DBHANDLE db, const std::string& label) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_FILTER, "m", "Menu");
    Append(note, "$SiteMapList", TYPE_OUTLINE, Outline(label), 0);
    return note;
  }
  static bool HasRows(const std::vector<std::string>& rows, const std::vector<std::string>& expected) {
    return std::search(rows.begin(), rows.end(), expected.begin(), expected.end()) != rows.end();
  }

  CDIFFParentTree m_session;
};

TEST_F(NavigatorOutlineSessionTest, NavigatorRecordsPairByKey) {
  const std::vector<std::string> rows = Rows(Navigator(m_left, 1), Navigator(m_right, 3));
  EXPECT_TRUE(HasRows(rows, {"$VIEWMAPDATASET | $VIEWMAPDATASET: 3,3", "  Viewmap Dataset | Viewmap Dataset: 3,3",
                             "$VIEWMAPLAYOUT | $VIEWMAPLAYOUT: 4,4", "  Viewmap Header | Viewmap Header: 3,3",
                             "  Viewmap Rectangle | Viewmap Rectangle: 4,4"}));
}

TEST_F(NavigatorOutlineSessionTest, OutlineEntriesPairByLabel) {
  const std::vector<std::string> rows = Rows(OutlineNote(m_left, "Home"), OutlineNote(m_right, "Start"));
  EXPECT_TRUE(HasRows(rows, {"$SITEMAPLIST | $SITEMAPLIST: 4,4", "  Outline Header | Outline Header: 3,3",
                             "  Outline Entry -   Home | -: 1,1", "  - | Outline Entry -   Start: 2,2"}));
}

}  // namespace

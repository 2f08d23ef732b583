// Shared pieces of the compare application's tests: two databases of the test's own data
// directory, a session to build pairs in, the report template beside them, and reading
// back what a report database holds (its documents through the engine's report tests'
// reader).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compare/pairs/DIFFParentTree.h"
#include "compare/tests/ReportTestSupport.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

class VarixFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_left = rivov::testkit::CreateDatabase("left.nsf", "Left");
    m_right = rivov::testkit::CreateDatabase("right.nsf", "Right");
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
    m_session.SetModelStyle(LBS_OWNERDRAWFIXED);
    RivovTestSetWorkspaceLoaded(1);  // as in the client: boxes are the framework's own
  }
  void TearDown() override {
    RivovTestSetWorkspaceLoaded(0);
    m_session.DeleteNode(TVI_ROOT);
    DbClose(m_left);
    DbClose(m_right);
  }

  // The pairs below a pair (the root's when null), built when not built yet.
  std::vector<CDIFFNode*> Children(CDIFFNode* pair) {
    if (!pair->m_treeNode->firstChild) pair->Expand(&m_session);
    std::vector<CDIFFNode*> children;
    for (ATreeNode* node = pair->m_treeNode->firstChild; node; node = node->next) children.push_back(PairOfNode(node));
    return children;
  }
  // "left key|right key" of a pair, "-" for a missing side.
  static std::string Keys(const CDIFFNode* pair) {
    return Key(*pair->m_left) + "|" + Key(*pair->m_right);
  }
  static std::string Key(const CDIFFNodeData& side) {
    return side.GetKind() == NODE_KIND_MISSING ? "-" : side.GetKey().GetText();
  }
  // A saved design note with items of its own.
  static NOTEID AddDesign(DBHANDLE db, uint16_t noteClass, const std::string& title, const std::string& flags,
                          const std::string& body = "") {
    const NOTEID id = rivov::testkit::AddDesignNote(db, noteClass, title, flags);
    if (body.empty()) return id;
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "$Body", body.data(), static_cast<uint16_t>(body.size())), NOERROR);
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    NoteClose(note);
    return id;
  }

  DBHANDLE m_left = NULLHANDLE;
  DBHANDLE m_right = NULLHANDLE;
  CDIFFParentTree m_session;
};

// One text item of a note.
inline std::string ItemText(DBHANDLE db, NOTEID id, const char* item) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return "<unopened>";
  char text[1024] = {};
  ItemConvertToText(note, item, text, sizeof text, ';');
  NoteClose(note);
  return text;
}

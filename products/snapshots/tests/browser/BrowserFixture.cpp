#include "BrowserFixture.h"

#include "browser/TolmekDialogIds.h"
#include "core/items/IdentifierText.h"
#include "fixture_notes.h"
#include "rivov/hosts.h"
#include "rivov/test_controls.h"

namespace tolmek_test {

std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent) {
  std::vector<HTREEITEM> items;
  auto next = [&](UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  };
  for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); item;
       item = next(TVGN_NEXT, item))
    items.push_back(item);
  return items;
}

std::u16string TreeText(HWND tree, HTREEITEM item) {
  char16_t text[512] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = 512;
  SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

HTREEITEM TreeChild(HWND tree, HTREEITEM parent, const std::u16string& prefix) {
  for (HTREEITEM item : TreeChildren(tree, parent))
    if (TreeText(tree, item).starts_with(prefix)) return item;
  return nullptr;
}

std::vector<std::u16string> TreeTexts(HWND tree, HTREEITEM parent) {
  std::vector<std::u16string> texts;
  for (HTREEITEM item : TreeChildren(tree, parent)) texts.push_back(TreeText(tree, item));
  return texts;
}

int StatePicture(HWND tree, HTREEITEM item) {
  TVITEMW query{};
  query.mask = TVIF_STATE;
  query.hItem = item;
  query.stateMask = TVIS_STATEIMAGEMASK;
  SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return static_cast<int>((query.state & TVIS_STATEIMAGEMASK) >> 12);
}

void BrowserTest::SetUp() {
  Start(TolmekSection());
  RivovTestSetWorkspaceLoaded(1);  // as in the client: boxes are the framework's own
}

void BrowserTest::TearDown() {
  EXPECT_EQ(m_driver.Finish(), "");
  RivovTestSetWorkspaceLoaded(0);
  SnapshotHookTest::TearDown();
}

void BrowserTest::AddSnapshots() {
  m_alpha = AddForm("Alpha", "v1");
  ASSERT_EQ(SaveText(m_alpha, "$Fields", "v2"), NOERROR);
  ASSERT_EQ(SaveText(m_alpha, "$Fields", "v3"), NOERROR);
  m_beta = AddForm("Beta", "v1");
  ASSERT_EQ(SaveText(m_beta, "$Fields", "v2"), NOERROR);
  m_view = rivov::testkit::AddDesignNote(design_, NOTE_CLASS_VIEW, "Main");
  ASSERT_EQ(SaveText(m_view, "$Comment", "changed"), NOERROR);
  m_agent = rivov::testkit::AddDesignNote(design_, NOTE_CLASS_FILTER, "Nightly", "f");
  ORIGINATORID oid{};
  NoteInfoById(design_, m_agent, &oid, nullptr, nullptr);
  CKRVString unid;
  FormatUnid(unid, UNID{oid.File, oid.Note});
  m_agentUnid = unid.GetText();
  ASSERT_EQ(NoteDelete(design_, m_agent, 0), NOERROR);
}

STATUS BrowserTest::RunBrowser(const std::string& path, CScriptedDriver::DialogScript script) {
  m_driver.ExpectDialog(IDD_TOLMEK_MAIN, std::move(script));
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  return DriverRun(kLibrary, path.c_str(), &result, &length);
}

void BrowserTest::ExpandAll(CDialogHandle& d) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  std::vector<HTREEITEM> pending = TreeChildren(tree, nullptr);
  while (!pending.empty()) {
    const HTREEITEM item = pending.back();
    pending.pop_back();
    const std::vector<HTREEITEM> children = TreeChildren(tree, item);
    if (children.empty()) continue;
    if (StatePicture(tree, item) == 1) d.ClickTreeItem(IDC_TOLMEK_TREE, item, CDialogHandle::TreePart::CheckBox);
    pending.insert(pending.end(), children.begin(), children.end());
  }
}

std::vector<HTREEITEM> BrowserTest::SnapshotsOf(CDialogHandle& d, const std::u16string& category,
                                                const std::u16string& note) {
  const HWND tree = d.Item(IDC_TOLMEK_TREE);
  const HTREEITEM noteItem = TreeChild(tree, TreeChild(tree, nullptr, category), note);
  return noteItem ? TreeChildren(tree, noteItem) : std::vector<HTREEITEM>{};
}

}  // namespace tolmek_test

// Rolling marked snapshots back and comparing them, from the browser's buttons: the note
// restored in place or created again, the tree refreshed; the comparison window with the
// snapshot left; a failure shown in a box with nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/maindialog/MainDialogIds.h"
#include "browser/UndoNodes.h"
#include "core/items/IdentifierText.h"

namespace tolmek_test {
namespace {

std::string UnidOf(DBHANDLE db, NOTEID id) {
  ORIGINATORID oid{};
  if (NoteInfoById(db, id, &oid, nullptr, nullptr) != NOERROR) return "<none>";
  CKRVString text;
  FormatUnid(text, UNID{oid.File, oid.Note});
  return text.GetText();
}

// The captions of the comparison the window shows.
std::pair<std::string, std::string> Captions(CDialogHandle& compare) {
  const auto* window = static_cast<CDIFFNMainDialog*>(CWnd::FromHandlePermanent(compare.Hwnd()));
  if (!window) return {};
  return {window->GetSession().m_leftCaption.GetText(), window->GetSession().m_rightCaption.GetText()};
}


using BrowserOperations = BrowserTest;

TEST_F(BrowserOperations, RollbackOverwritesANoteInPlaceAndTheRefreshShowsTheReplacedVersion) {
  AddSnapshots();
  const std::string unid = UnidOf(design_, m_alpha);
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    ExpandAll(d);
    const std::vector<HTREEITEM> before = SnapshotsOf(d, u"Form", u"Alpha");
    ASSERT_EQ(before.size(), 2u);
    d.ClickTreeItem(IDC_TOLMEK_TREE, before[1]);  // the oldest: "v1"
    d.Click(IDC_TOLMEK_ROLLBACK);
    EXPECT_EQ(FieldsOf(m_alpha), "v1");
    EXPECT_EQ(Extracted(design_, m_alpha, kAlphaFile), AlphaFileContents("v1"));
    EXPECT_EQ(UnidOf(design_, m_alpha), unid);
    const std::vector<HTREEITEM> after = SnapshotsOf(d, u"Form", u"Alpha");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    d.Click(IDCANCEL);
  });
}

// Two snapshots of two notes rolled back at once: both notes restored, both snapshots still
// marked and drawn alike; the window before and after.
TEST_F(BrowserOperations, RollbackOfTwoMarkedSnapshotsKeepsBothMarked) {
  AddSnapshots();
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const HTREEITEM alphaOldest = SnapshotsOf(d, u"Form", u"Alpha").at(1);
    const HTREEITEM beta = SnapshotsOf(d, u"Form", u"Beta").at(0);
    d.ClickTreeItem(IDC_TOLMEK_TREE, alphaOldest);
    d.ClickTreeItem(IDC_TOLMEK_TREE, beta, CDialogHandle::TreePart::Label, true);
    EXPECT_TRUE(d.Screenshot(PictureFolder() + "/tolmek_before_rollback.png"));
    d.Click(IDC_TOLMEK_ROLLBACK);
    EXPECT_TRUE(d.Screenshot(PictureFolder() + "/tolmek_after_rollback.png"));
    for (HTREEITEM marked : {alphaOldest, beta}) {
      EXPECT_EQ(StatePicture(tree, marked), 4);
      EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(marked), TVIS_SELECTED), TVIS_SELECTED);
    }
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FieldsOf(m_alpha), "v1");
  EXPECT_EQ(FieldsOf(m_beta), "v1");
}

// A snapshot made when placeholder items were set aside and attachments' contents were not
// kept: the rollback puts the placeholders back without their values, leaves out the
// attachment whose contents are gone, and says so in one box.
TEST_F(BrowserOperations, ARollbackToAnEarlierSnapshotNamesTheItemsAndAttachmentsItCouldNotRestore) {
  AddSnapshots();
  SetPlaceholdersAside(Snapshots().at(0), {"Count;0;768", "Hint;256;1280"});  // Alpha's "v1"
  AsBeforeAttachmentsWereKept(Snapshots().at(0), {{kAlphaFile, m_alphaFirstFile}});
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const HTREEITEM oldest = SnapshotsOf(d, u"Form", u"Alpha").at(1);
    d.ClickTreeItem(IDC_TOLMEK_TREE, oldest);
    const std::u16string label = TreeText(tree, oldest);
    m_driver.ExpectBox(IDOK, u"\"Alpha\" was rolled back to its snapshot taken " + label.substr(0, label.size() - 1) +
                                 u". That snapshot was made before snapshots kept every item: Count, Hint came back "
                                 u"without their values. That snapshot does not hold the contents of the attached "
                                 u"files alpha.txt: they were left out.");
    d.Click(IDC_TOLMEK_ROLLBACK);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FieldsOf(m_alpha), "v1");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(design_, m_alpha, 0, &note), NOERROR);
  double count = -1;
  EXPECT_TRUE(ItemGetNumber(note, "Count", &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ItemInfo(note, "Hint", 4, nullptr, nullptr, nullptr, nullptr), NOERROR);
  NoteClose(note);
  EXPECT_EQ(Extracted(design_, m_alpha, kAlphaFile), "<none>");
}

TEST_F(BrowserOperations, RollbackOfADeletedNoteCreatesItAgainUnderItsUniversalId) {
  AddSnapshots();
  const std::string unid = m_agentUnid;
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    d.ClickTreeItem(IDC_TOLMEK_TREE, SnapshotsOf(d, u"Agent", u"Nightly").at(0));
    d.Click(IDC_TOLMEK_ROLLBACK);
    EXPECT_EQ(TreeTexts(tree, TreeChild(tree, nullptr, u"Agent")), (std::vector<std::u16string>{u"Nightly"}));
    d.Click(IDCANCEL);
  });
  UNID parsed{};
  ParseUnidText(unid.c_str(), &parsed);
  NOTEID found = 0;
  EXPECT_EQ(NoteInfoByUnid(design_, &parsed, &found), NOERROR);
  EXPECT_NE(found, 0u);
}

TEST_F(BrowserOperations, ARollbackOrCompareThatFailsIsShownAndChangesNothing) {
  AddSnapshots();
  const std::filesystem::path file = data_dir_.File(kDesignDb), aside = data_dir_.File("aside.ntf");
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    const HWND tree = d.Item(IDC_TOLMEK_TREE);
    ExpandAll(d);
    const HTREEITEM oldest = SnapshotsOf(d, u"Form", u"Alpha").at(1);
    d.ClickTreeItem(IDC_TOLMEK_TREE, oldest);
    std::filesystem::rename(file, aside);  // the database can no longer be opened
    m_driver.ExpectBox(IDOK, u"File does not exist");
    d.Click(IDC_TOLMEK_ROLLBACK);
    m_driver.ExpectBox(IDOK, u"File does not exist");  // nor can it be compared
    d.Click(IDC_TOLMEK_COMPARE);
    std::filesystem::rename(aside, file);
    EXPECT_EQ(SnapshotsOf(d, u"Form", u"Alpha").size(), 2u);
    EXPECT_EQ(StatePicture(tree, oldest), 4);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FieldsOf(m_alpha), "v3");
}

TEST_F(BrowserOperations, CompareOpensTheComparisonWindowForOneOrTwoSnapshots) {
  AddSnapshots();
  RunBrowser(kDesignDb, [&](CDialogHandle& d) {
    ExpandAll(d);
    const std::vector<HTREEITEM> alpha = SnapshotsOf(d, u"Form", u"Alpha");
    ASSERT_EQ(alpha.size(), 2u);
    for (const std::vector<HTREEITEM>& marks : {std::vector<HTREEITEM>{alpha[1]}, std::vector<HTREEITEM>{alpha[1], alpha[0]}}) {
      for (size_t i = 0; i < marks.size(); ++i)
        d.ClickTreeItem(IDC_TOLMEK_TREE, marks[i], CDialogHandle::TreePart::Label, i > 0);
      m_driver.ExpectDialog(IDD_DIFF_MAIN, [](CDialogHandle& compare) { compare.Click(IDOK); });
      d.Click(IDC_TOLMEK_COMPARE);
    }
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(FieldsOf(m_alpha), "v3");  // comparing changed nothing
}

// In this process, so that the comparison's session can be read from its window.
TEST_F(BrowserOperations, TheSnapshotGoesLeftAndTheCurrentVersionOrTheOtherSnapshotRight) {
  AddSnapshots();
  const std::vector<NOTEID> snapshots = Snapshots();
  CUndoTargetNode note(CKRVString("unused"), m_alpha);
  const CUndoSourceNode older(DESIGN_KIND_FORM, snapshots.at(0), &note, CKRVString("Older"));
  const CUndoSourceNode newer(DESIGN_KIND_FORM, snapshots.at(1), &note, CKRVString("Newer"));
  const struct {
    const CUndoSourceNode* other;
    std::pair<std::string, std::string> captions;
  } cases[] = {{nullptr, {"Older", "Current Version"}}, {&newer, {"Older", "Newer"}}};
  for (const auto& c : cases) {
    m_driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& compare) {
      EXPECT_EQ(Captions(compare), c.captions);
      compare.Click(IDOK);
    });
    EXPECT_EQ(older.Compare(kDesignDb, c.other), 0u);
  }
  CUndoTargetNode gone(CKRVString("unused"), 0x7FFFFFF0);
  const CUndoSourceNode orphan(DESIGN_KIND_FORM, snapshots.at(0), &gone, CKRVString("x"));
  EXPECT_NE(orphan.Compare(kDesignDb, nullptr), 0u);  // no current version to compare with
}

}  // namespace
}  // namespace tolmek_test

// Data documents through a view: category rows and document rows paired by their first
// text column, responses compared below their documents, conflicts marked once, items the
// filters exclude changing only the exact state; and the data report over such a view.
#include <gtest/gtest.h>

#include <cstring>

#include "compare/tests/CompareStates.h"
#include "VarixFixture.h"
#include "afxdriver.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "data/DIFFDatNodes.h"
#include "data/ViewDataPair.h"
#include "report/ReportFlags.h"
#include "report/ScriptedReport.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "view_format_builder.h"

namespace {

constexpr char VIEW_TITLE[] = "By Category";

// One test document. The defaults give two documents with the same category and subject equal
// items, so a case names only what it wants to differ.
struct Doc {
  std::string category, subject;
  double number = 1;
  std::string updatedBy = "Ann";
  bool conflict = false;
};

class DataCompare : public VarixFixture {
 protected:
  void SetUp() override {
    // Must come first, because AddView writes into the two databases of the base fixture.
    VarixFixture::SetUp();
    for (DBHANDLE db : {m_left, m_right}) AddView(db);
  }

  // Static and void, as the ASSERT macros need: a failure leaves this helper only, and SetUp goes
  // on with the next database.
  static void AddView(DBHANDLE db) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db, &note), NOERROR);
    const uint16_t viewClass = NOTE_CLASS_VIEW;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &viewClass);
    // The length leaves out the terminating NUL, which is not part of the title.
    ItemSetText(note, "$TITLE", VIEW_TITLE, sizeof VIEW_TITLE - 1);
    DHANDLE selection = NULLHANDLE;
    uint16_t size = 0;
    // 11 is the length of "SELECT @ALL", so the view takes in every document, responses included.
    ASSERT_EQ(FormulaCompile("SELECT @ALL", 11, nullptr, 0, &selection, &size, nullptr, nullptr, nullptr), NOERROR);
    // The formula is read through the lock, so the append has to come before the unlock and the
    // free.
    ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, MemLock(selection), size);
    MemUnlock(selection);
    MemFree(selection);
    using namespace view_fixture;
    // Rows are grouped by Category, then sorted by Subject; the third column shows the Subject of
    // response rows.
    const auto format =
        ViewFormat({{"Category", kSorted | kCategorized, {}}, {"Subject", kSorted, {}}, {"Subject", kResponse, {}}});
    ItemAppend(note, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(),
               static_cast<uint32_t>(format.size()));
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // Uses EXPECT, not ASSERT, because a function that returns a value cannot use the plain return
  // of ASSERT. A parent of 0 makes a main document.
  static NOTEID AddDoc(DBHANDLE db, const Doc& doc, NOTEID parent = 0) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    // An empty category leaves the item out altogether, which is how the responses are made.
    if (!doc.category.empty()) ItemTextListCreate(note, "Category", doc.category.data(), static_cast<uint16_t>(doc.category.size()));
    ItemSetText(note, "Subject", doc.subject.data(), static_cast<uint16_t>(doc.subject.size()));
    ItemSetNumber(note, "Number", doc.number);
    ItemSetText(note, "$UpdatedBy", doc.updatedBy.data(), static_cast<uint16_t>(doc.updatedBy.size()));
    // The item has no text; its presence alone makes the document a conflict.
    if (doc.conflict) ItemSetText(note, "$Conflict", "", 0);
    if (parent) {
      ORIGINATORID oid;
      EXPECT_EQ(NoteInfoById(db, parent, &oid, nullptr, nullptr), NOERROR);
      // A list of one reference: a two-byte count, low byte first, then the parent's UNID. The
      // vector starts zeroed, so setting ref[0] gives the count 1, and the UNID is the leading
      // part of the originator id.
      std::vector<uint8_t> ref(2 + sizeof(UNID));
      ref[0] = 1;
      std::memcpy(ref.data() + 2, &oid, sizeof(UNID));
      ItemAppend(note, ITEM_SUMMARY, "$REF", 4, TYPE_NOTEREF_LIST, ref.data(), static_cast<uint32_t>(ref.size()));
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    // Read after the save and before the close, so that it is the id of the stored note.
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // Both sides: the same documents, a response each, a conflict, an excluded item that
  // differs, and a document on the right only.
  void AddDocuments() {
    // Cherry differs in Number (1 against 2), which the filters keep. Date differs only in
    // "$UpdatedBy" (Ann against Bob), which they exclude.
    for (DBHANDLE db : {m_left, m_right}) {
      AddDoc(db, {"Red", "Apple"});
      AddResponse(db, AddDoc(db, {"Red", "Banana"}));
      AddDoc(db, {"Blue", "Pear"});
      AddDoc(db, {"Red", "Cherry", db == m_left ? 1.0 : 2.0, "Ann", true});
      AddDoc(db, {"Red", "Date", 1, db == m_left ? "Ann" : "Bob"});
    }
    AddDoc(m_right, {"Red", "Extra"});
  }
  static void AddResponse(DBHANDLE db, NOTEID parent) { AddDoc(db, {"", "Re: Banana"}, parent); }

  // "left key|right key exact significant" of every pair below the root, depth first.
  void Rows(CDIFFNode* pair, const std::string& indent, std::vector<std::string>* rows) {
    for (CDIFFNode* child : Children(pair)) {
      // Two digits without a space, exact first: "Banana|Banana 43" differs exactly but is the
      // same in what counts.
      rows->push_back(indent + Keys(child) + " " + std::to_string(child->m_exact) + std::to_string(child->m_significant));
      Rows(child, indent + "  ", rows);
    }
  }
};

std::string ConflictKey(const std::string& subject) {
  CKRVString suffix;
  // The conflict mark is taken from the message table, so the expected key follows the table's
  // text.
  LoadMessageString(71239, &suffix);
  return subject + suffix.GetText();
}

TEST_F(DataCompare, RowsPairByTheirFirstTextColumn) {
  AddDocuments();
  ASSERT_EQ(InitViewDataPair(m_session, m_left, m_right, VIEW_TITLE, VIEW_DATA_NO_PROGRESS), 0);
  CDIFFNode* root = m_session.RootPair();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Keys(root), std::string(VIEW_TITLE) + "|" + VIEW_TITLE);
  EXPECT_EQ(std::string(m_session.m_leftCaption.GetText()), "Left ( By Category )");
  EXPECT_EQ(m_session.m_dataDocumentCompare, 1u);

  std::vector<std::string> rows;
  Rows(root, "", &rows);
  const std::string cherry = ConflictKey("Cherry");
  // In the states 1 is left only, 2 right only, 3 same and 4 different. Blue is 33 because Pear
  // is; Red is 44 because Cherry differs and Extra has no partner. Date stops at 43, as its one
  // difference is excluded.
  const std::vector<std::string> expected = {
      "Blue|Blue 33",
      "  Pear|Pear 33",
      "Red|Red 44",
      "  Apple|Apple 33",
      "  Banana|Banana 43",  // the responses' "$REF" differ, and the filters exclude it
      "    Re: Banana|Re: Banana 43",
      "  " + cherry + "|" + cherry + " 44",
      "  Date|Date 43",
      "  -|Extra 22",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(DataCompare, AConflictIsMarkedOnceAndADocumentThatCannotOpenDiffers) {
  const NOTEID left = AddDoc(m_left, {"Red", "Cherry", 1, "Ann", true});
  const NOTEID right = AddDoc(m_right, {"Red", "Cherry", 1, "Ann", true});
  auto progress = std::make_shared<HUIVALUE>(0);
  CDIFFDatNoteNode a(nullptr, m_left, 0, COLLECTIONPOSITION{}, left, CKRVString("Cherry"), progress, false);
  CDIFFDatNoteNode b(nullptr, m_right, 0, COLLECTIONPOSITION{}, right, CKRVString("Cherry"), progress, false);
  // The same two nodes are compared twice on purpose: a second run that added the conflict mark
  // again would make the key checked below too long.
  for (int run = 0; run < 2; ++run) EXPECT_EQ(CompareNodes(a, b), (States{3, 3}));
  EXPECT_EQ(std::string(a.GetKey().GetText()), ConflictKey("Cherry"));
  EXPECT_EQ(a.GetDesignKind(), DESIGN_KIND_DOCUMENT_CONFLICT);

  // An id no document here has. The node can still be built; only the comparison finds that the
  // note does not open, and it answers 4,4 without failing.
  CDIFFDatNoteNode gone(nullptr, m_right, 0, COLLECTIONPOSITION{}, 0x7FFF0, CKRVString("Cherry"), progress, false);
  EXPECT_EQ(CompareNodes(a, gone), (States{4, 4}));
}

TEST_F(DataCompare, AViewMissingOnOneSideHasNoRows) {
  DBHANDLE other = rivov::testkit::CreateDatabase("other.nsf", "Other");
  CDIFFDatViewNode view(other, CKRVString(VIEW_TITLE), std::make_shared<HUIVALUE>(0));
  EXPECT_FALSE(view.HasChildren());
  EXPECT_EQ(view.GetViewId(), 0u);
  DbClose(other);
}

TEST_F(DataCompare, DataReportWritesCategoriesAndRefusesAMissingView) {
  AddDocuments();
  ScriptedReportRequest request;
  request.firstPath = "left.nsf";
  request.secondPath = "right.nsf";
  request.reportPath = "reports.nsf";
  // An empty title asks for the default one made of the two captions, checked below.
  request.title = "";
  request.viewName = VIEW_TITLE;
  request.flags = REPORT_FLAG_SILENT;
  ASSERT_EQ(RunScriptedReport(request), 0);
  DBHANDLE report = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("reports.nsf", &report), NOERROR);
  std::vector<std::string> headings;
  std::string title;
  for (NOTEID id : DocumentIds(report)) {
    // Category rows get a report document of their own form; the test asks only that there are
    // some, not how many.
    if (ItemText(report, id, "Form") == "Varix Category Heading") headings.push_back(ItemText(report, id, "frptDescription"));
    // The header is the first report document written.
    if (ItemText(report, id, "frptElementType") == "Report" && title.empty())
      title = ItemText(report, id, "frptDescription");
  }
  // Closed before the next runs; the handle variable is used again by the last check.
  DbClose(report);
  EXPECT_EQ(title, "'Left ( By Category )' and 'Right ( By Category )'");
  EXPECT_FALSE(headings.empty());

  // Both runs give the same status. Only the second has a callback, so only it shows the box with
  // the text of message 77828.
  for (bool silent : {false, true}) {
    CScriptedDriver driver;
    if (!silent) driver.ExpectBox(IDOK, u"View Nope not found");
    request.viewName = "Nope";
    request.reportPath = "other-reports.nsf";
    request.flags = silent ? static_cast<uint32_t>(REPORT_FLAG_SILENT) : 0u;
    EXPECT_EQ(RunScriptedReport(request), MSG_VIEW_NOT_FOUND | STATUS_REPORTED_BIT);
    EXPECT_EQ(driver.Finish(), "");
  }
  // The view is checked before the report database is opened or made, so the refused runs must
  // leave no file behind.
  EXPECT_NE(DbOpenByPath("other-reports.nsf", &report), NOERROR);
}

}  // namespace

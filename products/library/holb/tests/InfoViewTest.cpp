// The notebook below the panes: previews of a view, a form and a database node in turn,
// a group object with a deleted member, the log page with its keys, and the host
// callback's routing of log lines.
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "PaneFixture.h"
#include "afxdriver.h"
#include "design/itemvalues/ItemComposite.h"
#include "engine/copy/ElementLabels.h"
#include "engine/nodes/AUIGONode.h"
#include "engine/preview/CKRVGOEditor.h"
#include "holb/AInfoView.h"
#include "core/hostui/Reporting.h"
#include "holb/HolbrineHostUICallback.h"
#include "render/editors/Editor.h"
#include "render/routines/RenderContext.h"
#include "winbase.h"
#include "winclipboard.h"

namespace {

constexpr int VIEW_WIDTH = 700;
constexpr int VIEW_HEIGHT = 300;

// The notebook is created as a child area of a plain visible host window, because painting and
// screenshots need a real frame. Tests add notes to lib.ntf, wrap collection entries in AUINode
// objects and hand these to ShowPreview, then judge the result by reading the editor's document
// back through Runs.
class InfoViewTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    m_db = std::make_unique<CHOLBDatabase>(MakeDatabase("lib.ntf", "Lib", "StdLib"));
    ASSERT_TRUE(m_host.CreateEx(0, u"HolbHost", u"Library", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT), nullptr, 0));
    ASSERT_TRUE(m_info.CreateInfoView(&m_host, CRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT), 1000));
  }
  // The windows go first, while the database their previews were built from still exists. The
  // database object is then released before the base fixture cleans up; left to the member
  // destructors, it would outlive that cleanup.
  void TearDown() override {
    m_info.DestroyWindow();
    m_host.DestroyWindow();
    m_db.reset();
    PaneFixture::TearDown();
  }
  // Builds the body as one composite item: a paragraph record, then a text record for each run, so
  // {"Customer", "Amount"} gives three records. The note made by AddNote has to be reopened and
  // saved again for the body to be stored.
  NOTEID AddForm(const std::string& title, const std::vector<std::string>& runs) {
    const NOTEID id = AddNote(m_db->GetHandle(), NOTE_CLASS_FORM, title);
    std::vector<std::string> records{composite_test::Paragraph()};
    for (const std::string& run : runs) records.push_back(composite_test::Text(run));
    const std::string bytes = composite_test::Records(records);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db->GetHandle(), id, 0, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, bytes.data(), static_cast<uint32_t>(bytes.size())),
              NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  // Searches without naming a design kind, so the same call serves views and forms. The status is
  // dropped; the pointer starts as null and stays so unless the search sets it.
  CKRVNoteSetNode* Entry(const char* name) {
    CKRVNoteSetNode* node = nullptr;
    m_db->GetCollection()->FindByName(name, DESIGN_KIND_NONE, nullptr, &node);
    return node;
  }
  // The text runs of an editor's document, written to a scratch note and read back.
  std::vector<std::string> Runs(CKRVEditor& editor) {
    std::vector<std::string> runs;
    // The scratch note is closed without a save, so reading an editor back adds no note to the
    // database under test.
    NOTEHANDLE scratch = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db->GetHandle(), &scratch), NOERROR);
    EXPECT_EQ(editor.GetDocument()->WriteToNote(scratch, "$Body"), NOERROR);
    KRVSTATUS status = NOERROR;
    CKRVItemComposite body(scratch, "$Body", &status);
    // Records of other kinds, such as paragraphs, are passed over. The characters of a text record
    // start 8 bytes in, so "Customer" comes from a record of length 16, of which 16 - 8 = 8 bytes
    // are kept.
    for (const auto& record : body.GetRecords())
      if (record->GetKind() == CD_KIND_TEXT)
        runs.emplace_back(reinterpret_cast<const char*>(record->GetData()) + 8, record->GetLength() - 8u);
    NoteClose(scratch);
    return runs;
  }

  std::unique_ptr<CHOLBDatabase> m_db;
  CWnd m_host;
  AInfoView m_info;
};

TEST_F(InfoViewTest, PreviewsAViewAFormAndADatabaseNodeInTurn) {
  AddNote(m_db->GetHandle(), NOTE_CLASS_VIEW, "All");
  AddForm("Orders", {"Customer", "Amount"});
  AUINode view(m_db.get(), AUI_ITEM_ELEMENT, Entry("All"));
  AUINode form(m_db.get(), AUI_ITEM_ELEMENT, Entry("Orders"));
  // A node built without a collection entry stands for the database itself.
  AUINode database(m_db.get(), AUI_ITEM_ELEMENT);
  // Views have no preview editor: their page stays empty, as a database's does.
  struct Case {
    AUINode* node;
    bool drawn;
    const char* picture;
  } cases[] = {{&view, false, "holb-preview-view.png"},
               {&form, true, "holb-preview-form.png"},
               {&database, false, "holb-preview-database.png"}};
  APreview& preview = m_info.GetPreview(HOLB_PAGE_LIBRARY);
  // The order matters: the database follows the form on the same page, so its empty page also
  // proves that the form's editor was dropped.
  for (const Case& c : cases) {
    m_info.ShowPreview(HOLB_PAGE_LIBRARY, c.node);
    EXPECT_EQ(m_info.GetCurrentTab(), HOLB_PAGE_LIBRARY);
    EXPECT_EQ(preview.GetEditor() != nullptr, c.drawn);
    EXPECT_EQ(preview.GetTotalSize().cx > 0, c.drawn);
    m_host.UpdateWindow();
    EXPECT_TRUE(CDialogHandle(m_host.GetSafeHwnd()).Screenshot(ScreenshotPath(c.picture)));
  }
  // Each page has its own preview. The library page was last given the database node, yet the form
  // must now appear on the database page.
  m_info.ShowPreview(HOLB_PAGE_DATABASE, &form);
  ASSERT_NE(m_info.GetPreview(HOLB_PAGE_DATABASE).GetEditor(), nullptr);
  EXPECT_EQ(Runs(*m_info.GetPreview(HOLB_PAGE_DATABASE).GetEditor()), (std::vector<std::string>{"Customer", "Amount"}));
  m_info.GetPreview(HOLB_PAGE_DATABASE).UpdateWindow();
}

// Main has no text of its own, so the run "Street" can come from nowhere but the referenced
// subform.
TEST_F(InfoViewTest, FormPreviewShowsItsSubformsWithoutSavingThem) {
  AddForm("Address", {"Street"});
  NOTEID address = Entry("Address")->entry->NoteId;
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db->GetHandle(), address, 0, &note), NOERROR);
  ASSERT_EQ(ItemSetText(note, "$Flags", "U", 1), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  const NOTEID main = AddNote(m_db->GetHandle(), NOTE_CLASS_FORM, "Main");
  AddSubformReferences(m_db->GetHandle(), main, {"Address"});
  // Entry("Address") used the collection before Main was added, so it is loaded again for
  // Entry("Main") to find the new form.
  m_db->GetCollection()->Load();
  AUINode form(m_db.get(), AUI_ITEM_ELEMENT, Entry("Main"));
  m_info.ShowPreview(HOLB_PAGE_LIBRARY, &form);
  ASSERT_NE(m_info.GetPreview(HOLB_PAGE_LIBRARY).GetEditor(), nullptr);
  EXPECT_EQ(Runs(*m_info.GetPreview(HOLB_PAGE_LIBRARY).GetEditor()), std::vector<std::string>{"Street"});
  EXPECT_EQ(Text(m_db->GetHandle(), main, "$Fonts"), "<none>");
  // Main is opened afresh to see what is stored. Had the preview saved the expanded subform, its
  // "Street" run would push the count above 3.
  KRVSTATUS status = NOERROR;
  ASSERT_EQ(NoteOpenById(m_db->GetHandle(), main, 0, &note), NOERROR);
  CKRVItemComposite stored(note, "$Body", &status);
  NoteClose(note);
  EXPECT_EQ(stored.GetRecordCount(), 3u);  // the paragraph and the reference, as saved
}

TEST_F(InfoViewTest, GroupObjectListsAMissingMemberByItsStoredName) {
  AddForm("Orders", {"x"});
  const std::string unid = EntryUnidText(*Entry("Orders")->entry).GetText();
  // The list holds the group's name first, then pairs of id and text. The first id is that of a
  // real note; the second matches none, so its stored text has to supply the name in the message.
  AUIGONode group(m_db.get(), 0,
                  {CKRVString("Sales"), CKRVString(unid.c_str()), CKRVString("Orders"),
                   CKRVString("0123456789ABCDEF0123456789ABCDEF"), CKRVString("Old report")});
  m_info.ShowPreview(HOLB_PAGE_DATABASE, &group);
  CKRVEditor* editor = m_info.GetPreview(HOLB_PAGE_DATABASE).GetEditor();
  ASSERT_NE(editor, nullptr);
  std::string text;
  // A bar after each run makes the run boundaries part of the comparison, so the message must also
  // arrive as a single run.
  for (const std::string& run : Runs(*editor)) text += run + "|";
  EXPECT_EQ(text, "Orders|'Old report' doesn't exist in the database.|");
  m_host.UpdateWindow();
  EXPECT_TRUE(CDialogHandle(m_host.GetSafeHwnd()).Screenshot(ScreenshotPath("holb-preview-group-object.png")));
}

TEST_F(InfoViewTest, LogLinesSwitchToTheLogAndTheCallbackRoutesByKind) {
  // While the scope lives, host log and status calls reach the callback with this notebook as its
  // context.
  CKRVHostUIScope scope(HolbrineHostUICallback, &m_info);
  // Starting from another tab makes the switch to the log observable.
  m_info.SelectTab(HOLB_PAGE_LIBRARY);
  EXPECT_EQ(HostLogPrintf(HUI_LEVEL_INFO, "Found in '%s'", "Orders"), 0);
  EXPECT_EQ(m_info.GetCurrentTab(), HOLB_PAGE_LOG);
  HostLogPrintf(HUI_LEVEL_ERROR, "second");
  ALog& log = m_info.GetLog();
  // Two messages make three lines, since the line break after the last one opens an empty line.
  EXPECT_EQ(log.GetLineCount(), 3);
  // LineLength takes a character index, not a line number, hence LineIndex(1). "second" has 6
  // characters.
  EXPECT_EQ(log.LineLength(log.LineIndex(1)), 6);
  m_host.UpdateWindow();
  EXPECT_TRUE(CDialogHandle(m_host.GetSafeHwnd()).Screenshot(ScreenshotPath("holb-log.png")));
  // The cases share one log, so clearing comes last. The kinds before it must leave the three
  // lines alone, and an emptied edit control still reports one line.
  struct Case {
    uint16_t kind;
    int lines;
  } cases[] = {{257, 3}, {HUI_STATUS_TEXT, 3}, {HOLB_HUI_CLEAR_LOG, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(SendHostUI(c.kind, 0, 0), 0);
    EXPECT_EQ(log.GetLineCount(), c.lines);
  }
}

// Sent messages do not change the real keyboard state, so the log has to remember Ctrl from the
// key messages it receives.
TEST_F(InfoViewTest, LogKeysSelectAllAndCopyAfterCtrl) {
  m_info.GetLog().AppendLine("one");
  m_info.GetLog().AppendLine("two");
  ALog& log = m_info.GetLog();
  struct Case {
    std::vector<UINT> keys;
    int selectedEnd;
  } cases[] = {
      {{'A'}, 0},                      // without Ctrl the key is the edit's own
      {{VK_CONTROL, 'X', 'A'}, 0},     // another key in between clears Ctrl
      {{VK_CONTROL, 'A'}, 10},         // "one\r\ntwo\r\n"
  };
  for (const Case& c : cases) {
    // Clears what the previous case selected, so an end of 0 means that this case's keys selected
    // nothing.
    log.SetSel(0, 0);
    for (UINT key : c.keys) log.SendMessage(WM_KEYDOWN, key, 0);
    int start = -1, end = -1;
    log.GetSel(start, end);
    EXPECT_EQ(end, c.selectedEnd);
  }
  // Copies the selection left by the last case above, which covers both lines.
  log.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
  log.SendMessage(WM_KEYDOWN, 'C', 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  // The clipboard owns the handle, so it is unlocked but not freed, and the text is compared
  // before the clipboard closes. With no data the comparison fails against an empty string instead
  // of reading through null.
  const auto* copied = data ? static_cast<const char16_t*>(GlobalLock(data)) : nullptr;
  EXPECT_EQ(copied ? std::u16string(copied) : u"", u"one\r\ntwo\r\n");
  if (data) GlobalUnlock(data);
  CloseClipboard();
}

}  // namespace

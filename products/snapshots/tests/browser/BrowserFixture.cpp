/*
 * Prepares the notes and snapshots the browser tests work on and runs the browser under a script.
 * AddSnapshots only saves and deletes notes in design_; the snapshots come from the running hook.
 * A test that needs them calls it before RunBrowser, then uses the note ids kept in the members to
 * check the stored notes.
 */
#include "BrowserFixture.h"

#include <cstring>

#include "browser/TolmekDialogIds.h"
#include "core/items/IdentifierText.h"
#include "fixture_notes.h"
#include "rivov/hosts.h"
#include "rivov/test_controls.h"
#include "screenshots.h"

namespace tolmek_test {

void BrowserTest::SetUp() {
  Start(TolmekSection());
  RivovTestSetWorkspaceLoaded(1);  // as in the client: boxes are the framework's own
}

void BrowserTest::TearDown() {
  // An EXPECT rather than an ASSERT, so the clean-up below still runs when it fails.
  EXPECT_EQ(m_driver.Finish(), "");
  RivovTestSetWorkspaceLoaded(0);
  SnapshotHookTest::TearDown();
}

std::string AlphaFileContents(const std::string& version) { return "Alpha's file, " + version; }

// Saving an existing note snapshots the state being replaced, so Alpha's three versions give two
// snapshots, "v1" and "v2", with "v3" current. Tests pick snapshots by position, so Alpha must
// stay first.
void BrowserTest::AddSnapshots() {
  NOTEHANDLE alpha = NewForm(design_, "Alpha", "v1");
  Attach(alpha, kAlphaFile, AlphaFileContents("v1"));
  m_alpha = SaveNew(alpha);
  m_alphaFirstFile = AttachmentObject(design_, m_alpha, kAlphaFile);
  for (const char* version : {"v2", "v3"}) {
    ASSERT_EQ(NoteOpenById(design_, m_alpha, 0, &alpha), NOERROR);
    ItemSetText(alpha, "$Fields", version, 2);
    // Without this the previous version's attachment would remain beside the new one.
    ItemDelete(alpha, ATTACH_ITEM_NAME, static_cast<uint16_t>(std::strlen(ATTACH_ITEM_NAME)));
    Attach(alpha, kAlphaFile, AlphaFileContents(version));
    ASSERT_EQ(NoteSave(alpha, 0), NOERROR);
    NoteClose(alpha);
  }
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
  // Queued first, because DriverRun opens the window the script works in.
  m_driver.ExpectDialog(IDD_TOLMEK_MAIN, std::move(script));
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  return DriverRun(kLibrary, path.c_str(), &result, &length);
}

std::string BrowserTest::FieldsOf(NOTEID id) const {
  NOTEHANDLE note = NULLHANDLE;
  char text[64] = {};
  if (NoteOpenById(design_, id, 0, &note) != NOERROR) return "<none>";
  ItemGetText(note, "$Fields", text, sizeof text);
  NoteClose(note);
  return text;
}

std::string BrowserTest::PictureFolder() const { return ScreenshotFolder().string(); }

}  // namespace tolmek_test

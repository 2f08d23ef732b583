// The window title of a document: computed by its form, found in the set or else in the
// database, and "Untitled" for a document without a form or a title that computes empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "design/notes/DocumentWindowTitle.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "formula_item.h"
#include "rivov/rivov.h"

namespace {

// Keeps one database per test. AddForm stores a form with a title formula, and Title asks for the
// caption of a new document that names a form, so a test steers the result by when it adds forms
// and which name it passes.
class DocumentWindowTitleTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { m_db = rivov::testkit::CreateDatabase("titles.nsf"); }
  void TearDown() override { DbClose(m_db); }

  void AddForm(const std::string& name, const std::string& windowTitle) {
    NOTEHANDLE form = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, name), 0, &form), NOERROR);
    rivov::testkit::AppendFormula(form, "$WindowTitle", windowTitle);
    ASSERT_EQ(NoteSave(form, 0), NOERROR);
    NoteClose(form);
  }
  // The document is never saved, so the caption is computed from the open note. A null form leaves
  // the "Form" item out altogether.
  std::string Title(const CKRVNoteSet& designs, const char* form) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db, &note), NOERROR);
    if (form) ItemSetText(note, "Form", form, static_cast<uint16_t>(strlen(form)));
    CKRVString caption;
    GetDocumentWindowTitle(m_db, designs, note, 0x21F6, &caption);
    NoteClose(note);
    return caption.GetText();
  }

  DBHANDLE m_db = NULLHANDLE;
};

TEST_F(DocumentWindowTitleTest, TheFormComputesTheTitleWhereverItIsFound) {
  AddForm("Invoice", "\"Invoice\"");
  std::unique_ptr<CKRVNoteSet> designs;
  // The set is built between the forms: "Invoice" is in it, while the forms added afterwards have
  // to be looked up in the database.
  ASSERT_EQ(CKRVNoteSet::Create(m_db, NOTESET_BY_SEARCH, &designs), 0u);
  AddForm("Later", "\"Added later\"");  // in the database only
  AddForm("Blank", "\"\"");
  // The expected text is loaded from the messages instead of being written out, so the test holds
  // whatever wording they have.
  CKRVString untitledText;
  LoadMessageString(MSG_UNTITLED, &untitledText);
  const std::string untitled = untitledText.GetText();
  // A document that names a form gets that name after "Untitled", both when the formula computes
  // empty ("Blank") and when no such form exists ("Gone").
  const struct {
    const char* form;
    std::string title;
  } cases[] = {
      {"Invoice", "Invoice"},
      {"Later", "Added later"},
      {nullptr, untitled},
      {"Blank", untitled + " Blank"},
      {"Gone", untitled + " Gone"},
  };
  for (const auto& c : cases) EXPECT_EQ(Title(*designs, c.form), c.title) << (c.form ? c.form : "no form");
}

}  // namespace

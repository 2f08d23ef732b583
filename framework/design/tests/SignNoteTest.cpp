// Signing a note again: a signed note is signed over what it holds now (expanded classes
// included), an unsigned one only when asked.
#include <gtest/gtest.h>

#include <cstring>

#include "data_dir.h"
#include "design/notes/SignNote.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

class SignNoteTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_db = rivov::testkit::CreateDatabase("sign.nsf");
    ASSERT_EQ(NoteCreate(m_db, &m_note), NOERROR);
  }
  void TearDown() override {
    NoteClose(m_note);
    DbClose(m_db);
  }
  bool IsSigned() const {
    int isSigned = 0, isSealed = 0;
    NoteSignedState(m_note, &isSigned, &isSealed);
    return isSigned != 0;
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEHANDLE m_note = NULLHANDLE;
};

TEST_F(SignNoteTest, SignsAgainOnlyWhatWasSignedUnlessAsked) {
  struct Case {
    const char* name;
    uint16_t noteClass;
    bool signedBefore;
    bool signUnsigned;
    bool signedAfter;
  };
  const Case cases[] = {
      {"signed form, signed again expanded", NOTE_CLASS_FORM, true, false, true},
      {"signed view", NOTE_CLASS_VIEW, true, false, true},
      {"unsigned form stays unsigned", NOTE_CLASS_FORM, false, false, false},
      {"unsigned view signed when asked", NOTE_CLASS_VIEW, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteClose(m_note);
    ASSERT_EQ(NoteCreate(m_db, &m_note), NOERROR);
    ASSERT_EQ(NoteHeaderSet(m_note, NOTE_FIELD_CLASS, &c.noteClass), NOERROR);
    ASSERT_EQ(ItemAppend(m_note, ITEM_SIGN, "$Body", 5, TYPE_TEXT, "before", 6), NOERROR);
    if (c.signedBefore) ASSERT_EQ(NoteSign(m_note), NOERROR);
    // A change after the old signature: only a new one covers it.
    ASSERT_EQ(ItemSetText(m_note, "$Body", "after", 5), NOERROR);
    EXPECT_EQ(SignNote(m_note, c.signUnsigned), 0u);
    EXPECT_EQ(IsSigned(), c.signedAfter);
    if (c.signedAfter) EXPECT_EQ(NoteSignatureVerify(m_note, nullptr, nullptr, 0, nullptr), NOERROR);
  }
}

}  // namespace

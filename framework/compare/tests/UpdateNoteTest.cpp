// The note update after a merge, on notes of a test database: an unsigned note is only
// saved, a signed form is signed again over its changed items, and a failed compile saves
// nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "compare/nodes/DIFFNodeData.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

class UpdateNoteTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_db = rivov::testkit::CreateDatabase("update.nsf");
    ASSERT_EQ(NoteCreate(m_db, &m_note), NOERROR);
  }
  void TearDown() override {
    RivovTestSetCompileStatus(NOERROR);
    NoteClose(m_note);
    DbClose(m_db);
  }
  void MakeDesign(uint16_t noteClass, const char* flags) {
    ASSERT_EQ(NoteHeaderSet(m_note, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    ASSERT_EQ(ItemSetText(m_note, "$Flags", flags, static_cast<uint16_t>(std::strlen(flags))), NOERROR);
  }
  void AddSigned(const char* name, const char* text) {
    ASSERT_EQ(ItemAppend(m_note, ITEM_SIGN, name, static_cast<uint16_t>(std::strlen(name)), TYPE_TEXT, text,
                         static_cast<uint32_t>(std::strlen(text))),
              NOERROR);
  }
  NOTEID SavedId() const {
    NOTEID id = 0;
    NoteHeaderGet(m_note, NOTE_FIELD_ID, &id);
    return id;
  }
  bool IsSigned() const {
    int isSigned = 0, isSealed = 0;
    NoteSignedState(m_note, &isSigned, &isSealed);
    return isSigned != 0;
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEHANDLE m_note = NULLHANDLE;
  CDIFFNodeData m_node;
};

TEST_F(UpdateNoteTest, UnsignedNoteIsOnlySaved) {
  MakeDesign(NOTE_CLASS_FORM, "");
  AddSigned("$Body", "text");
  EXPECT_EQ(m_node.UpdateNote(&m_note, false), NOERROR);
  EXPECT_NE(SavedId(), 0u);
  EXPECT_FALSE(IsSigned());
}

TEST_F(UpdateNoteTest, SignedFormIsSignedAgainOverItsChanges) {
  MakeDesign(NOTE_CLASS_FORM, "");
  AddSigned("$Body", "before");
  ASSERT_EQ(NoteSign(m_note), NOERROR);
  ASSERT_EQ(ItemSetText(m_note, "$Body", "after", 5), NOERROR);
  EXPECT_EQ(m_node.UpdateNote(&m_note, false), NOERROR);
  EXPECT_NE(SavedId(), 0u);
  EXPECT_TRUE(IsSigned());
  EXPECT_EQ(NoteSignatureVerify(m_note, nullptr, nullptr, 0, nullptr), NOERROR);
}

TEST_F(UpdateNoteTest, CompileFailureSavesNothing) {
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddSigned("$ScriptLib", "Sub Initialize\nEnd Sub\n");
  RivovTestSetCompileStatus(STATUS_VALUE_DAMAGED);
  EXPECT_EQ(m_node.UpdateNote(&m_note, true), STATUS_VALUE_DAMAGED);
  EXPECT_EQ(SavedId(), 0u);
  // The note handed back is the uncompiled one, still usable.
  EXPECT_EQ(ItemInfo(m_note, "$ScriptLib", 10, nullptr, nullptr, nullptr, nullptr), NOERROR);
  // Compiled, it is saved with its object code.
  RivovTestSetCompileStatus(NOERROR);
  EXPECT_EQ(m_node.UpdateNote(&m_note, true), NOERROR);
  EXPECT_NE(SavedId(), 0u);
  EXPECT_EQ(ItemInfo(m_note, "$ScriptLib_O", 12, nullptr, nullptr, nullptr, nullptr), NOERROR);
}

}  // namespace

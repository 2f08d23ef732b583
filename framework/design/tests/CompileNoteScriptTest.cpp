// Compiling the RivovScript of design notes: what is refused or skipped before anything is
// copied, the error text of a syntax error, a failed compile putting the note back, and a
// platform without the compile call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_dir.h"
#include "design/compile/CompileNoteScript.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

constexpr char SCRIPT_BODY[] = "Sub Initialize\n  Print 1\nEnd Sub\n";

class CompileNoteScriptTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_db = rivov::testkit::CreateDatabase("compile.nsf");
    ASSERT_EQ(NoteCreate(m_db, &m_note), NOERROR);
  }
  void TearDown() override {
    RivovTestSetCompileStatus(NOERROR);
    RivovTestHideExport("NSFNoteLSCompile", 0);
    RivovTestHideExport("NSFNoteLSCompileExt", 0);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    if (m_note) NoteClose(m_note);
    DbClose(m_db);
  }
  void MakeDesign(uint16_t noteClass, const char* flags) {
    ASSERT_EQ(NoteHeaderSet(m_note, NOTE_FIELD_CLASS, &noteClass), NOERROR);
    ASSERT_EQ(ItemSetText(m_note, "$Flags", flags, static_cast<uint16_t>(std::strlen(flags))), NOERROR);
  }
  void AddText(const char* name, const std::string& text) {
    ASSERT_EQ(ItemAppend(m_note, 0, name, static_cast<uint16_t>(std::strlen(name)), TYPE_TEXT, text.data(),
                         static_cast<uint32_t>(text.size())),
              NOERROR);
  }
  bool Has(const char* name) const {
    return ItemInfo(m_note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) ==
           NOERROR;
  }
  KRVSTATUS Compile(CKRVString* errorText = nullptr) {
    m_restoreFailed = 0xFF;
    return CompileNoteScript(m_db, &m_note, &m_restoreFailed, errorText);
  }

  DBHANDLE m_db = NULLHANDLE;
  NOTEHANDLE m_note = NULLHANDLE;
  uint8_t m_restoreFailed = 0;
};

TEST_F(CompileNoteScriptTest, CompilesAScriptLibraryInPlace) {
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddText("$ScriptLib", SCRIPT_BODY);
  const NOTEHANDLE before = m_note;
  EXPECT_EQ(Compile(), NOERROR);
  EXPECT_EQ(m_note, before);
  EXPECT_EQ(m_restoreFailed, 0);
  EXPECT_TRUE(Has("$ScriptLib_O"));
}

TEST_F(CompileNoteScriptTest, RefusalsAndNotesWithoutScript) {
  // A hidden design is refused before anything is copied or compiled.
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddText("$ScriptLib", SCRIPT_BODY);
  AddText("$HideInfo", "1");
  const NOTEHANDLE before = m_note;
  EXPECT_EQ(Compile(), MSG_DESIGN_HIDDEN);
  EXPECT_EQ(m_note, before);
  EXPECT_FALSE(Has("$ScriptLib_O"));
  // An image resource carries no script: nothing is done, not even the hidden test.
  MakeDesign(NOTE_CLASS_FORM, "i");
  EXPECT_EQ(Compile(), NOERROR);
  EXPECT_FALSE(Has("$ScriptLib_O"));
}

TEST_F(CompileNoteScriptTest, SyntaxErrorGivesItsTextAndKeepsTheCompiledNote) {
  ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsfrontfix"), NOERROR);
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddText("$ScriptLib", "Sub Initialize\n  Syntax!\nEnd Sub\n");
  CKRVString error;
  const NOTEHANDLE before = m_note;
  EXPECT_EQ(Compile(&error), STATUS_SCRIPT_SYNTAX);
  EXPECT_EQ(m_note, before);
  EXPECT_STREQ(error.GetText(), "Error in Compile at line 2 with error Unexpected: Syntax! and file $ScriptLib");
}

TEST_F(CompileNoteScriptTest, FailedCompileLeavesTheNoteUncompiled) {
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddText("$ScriptLib", SCRIPT_BODY);
  RivovTestSetCompileStatus(STATUS_VALUE_DAMAGED);
  EXPECT_EQ(Compile(), STATUS_VALUE_DAMAGED);
  EXPECT_EQ(m_restoreFailed, 0);
  // The handle holds the copy taken before compiling, whole.
  EXPECT_TRUE(Has("$ScriptLib"));
  EXPECT_TRUE(Has("$Flags"));
  EXPECT_FALSE(Has("$ScriptLib_O"));
}

TEST_F(CompileNoteScriptTest, MissingCompileCallIsNothingToCompile) {
  MakeDesign(NOTE_CLASS_FILTER, "sh");
  AddText("$ScriptLib", SCRIPT_BODY);
  CKRVString error;
  RivovTestHideExport("NSFNoteLSCompileExt", 1);
  EXPECT_EQ(Compile(&error), STATUS_ITEM_NOT_FOUND);
  RivovTestHideExport("NSFNoteLSCompile", 1);
  EXPECT_EQ(Compile(), STATUS_ITEM_NOT_FOUND);
  EXPECT_FALSE(Has("$ScriptLib_O"));
  // Without the extended call the plain one still compiles.
  RivovTestHideExport("NSFNoteLSCompile", 0);
  EXPECT_EQ(Compile(), NOERROR);
  EXPECT_TRUE(Has("$ScriptLib_O"));
}

TEST_F(CompileNoteScriptTest, AgentsOnEarlyReleases) {
  MakeDesign(NOTE_CLASS_FILTER, "f");
  // An action list whose script action has no script text: the header, then the action.
  const uint8_t actions[] = {0x10, 0x00,                                              // TYPE_ACTION
                             0x81, 0x02,                                 // action header
                             0x85, 0xFF, 0x0C, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};  // script action, 12 bytes
  ASSERT_EQ(ItemAppend(m_note, 0, "$AssistAction", 13, TYPE_ACTION, actions + 2, sizeof actions - 2), NOERROR);
  EXPECT_EQ(CompileNoteScriptForRelease(5, m_db, &m_note, &m_restoreFailed, nullptr), STATUS_ITEM_NOT_FOUND);
  // From release 6 on the platform compiles it.
  EXPECT_EQ(CompileNoteScriptForRelease(6, m_db, &m_note, &m_restoreFailed, nullptr), NOERROR);
  AddText("$AgentHScript", SCRIPT_BODY);
  EXPECT_EQ(CompileNoteScriptForRelease(5, m_db, &m_note, &m_restoreFailed, nullptr), MSG_UNSUPPORTED_DATATYPE);
}

}  // namespace

// Compiling design notes: each kind of script source gives its object-code items, which
// load back with the source's procedures and write back to the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "script/module_compiler.h"

using namespace rivov::testkit;
using namespace rivov::script;

namespace {

const std::string kBody =
    "'++RivovScript Development Environment:2:5:(Declarations):1:10\n"
    "Class Worker\n"
    "  Sub New\n"
    "  End Sub\n"
    "End Class\n"
    "'++RivovScript Development Environment:2:2:Initialize:40:8\n"
    "Sub Initialize\n"
    "  Print 1\n"
    "End Sub\n";

class ScriptCompileTest : public PlatformTest {
 protected:
  void SetUp() override {
    db_ = CreateDatabase("script.nsf");
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    RivovTestSetCompileStatus(NOERROR);
    NoteClose(note_);
    DbClose(db_);
  }
  void AppendText(const std::string& name, const std::string& text) {
    ASSERT_EQ(ItemAppend(note_, 0, name.c_str(), 0, TYPE_TEXT, text.data(), static_cast<uint32_t>(text.size())),
              NOERROR);
  }
  // The values (after the type word) of every instance of `name`, and their types.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Instances(const std::string& name) {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> found;
    for (const ItemDump& item : DumpItems(note_))
      if (item.name == name)
        found.push_back({rivov::ReadU16(item.value.data()), {item.value.begin() + 2, item.value.end()}});
    return found;
  }
  std::vector<uint8_t> Joined(const std::string& name) {
    std::vector<uint8_t> code;
    for (auto& [type, value] : Instances(name)) code.insert(code.end(), value.begin(), value.end());
    return code;
  }

  DBHANDLE db_ = 0;
  NOTEHANDLE note_ = 0;
};

// Module-level procedures on the procedure chain, by name.
std::vector<std::string> ProcedureNames(const ScriptModule& module) {
  std::vector<std::string> names;
  const std::vector<uint8_t>& symbols = module.symbols.data;
  const std::vector<uint8_t>& strings = module.strings.data;
  for (uint16_t id = HeaderWord(module, kHeadProcedures); id && id + kProcedureEntrySize <= symbols.size();
       id = rivov::ReadU16(symbols.data() + id + 4)) {
    const uint16_t name = rivov::ReadU16(symbols.data() + id + 8);
    std::string text;
    for (uint16_t i = 0; i < rivov::ReadU16(strings.data() + name - 2); ++i)
      text += static_cast<char>(strings[name + 2 * i]);
    names.push_back(text);
  }
  return names;
}

TEST_F(ScriptCompileTest, EverySourceKindCompilesIntoItsObjectItem) {
  struct Case {
    const char* source;
    const char* object;
  };
  const Case cases[] = {
      {"$Script", "$$Script_O"},
      {"$$FormScript", "$$$FormScript_O"},
      {"$ViewScript", "$ViewScript_O"},
      {"$ViewGlobalScript", "$ViewGlobalScript_O"},
      {"$DBScript", "$DBScript_O"},
      {"$ScriptLib", "$ScriptLib_O"},
      {"$AgentHScript", "$AgentHScript_O"},
      {"$$ACTSRC_3", "$SCRIPTOBJ_3"},
      {"$$Amount", "$Amount_O"},
  };
  ASSERT_EQ(ItemTextListCreate(note_, "$Fields", "Amount", 0xFFFF), NOERROR);
  for (const Case& c : cases) AppendText(c.source, kBody);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  for (const Case& c : cases) {
    auto instances = Instances(c.object);
    ASSERT_EQ(instances.size(), 1u) << c.object;
    EXPECT_EQ(instances[0].first, TYPE_LSOBJECT) << c.object;
    std::unique_ptr<ScriptModule> module;
    ASSERT_EQ(ReadScriptModule(instances[0].second.data(), instances[0].second.size(), &module), NOERROR) << c.object;
    EXPECT_EQ(ProcedureNames(*module), std::vector<std::string>{"INITIALIZE"}) << c.object;
    EXPECT_EQ(rivov::ReadU16(module->header.data() + kHeaderClassCount), 1) << c.object;
    std::vector<uint8_t> again;
    ASSERT_EQ(WriteScriptModule(module.get(), &again), NOERROR);
    EXPECT_EQ(again, instances[0].second) << c.object;
  }
  // The line base of the Initialize section numbers its lines: header 40, statement 41.
  std::unique_ptr<ScriptModule> module;
  const std::vector<uint8_t> code = Joined("$$Script_O");
  ASSERT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
  const uint16_t init = HeaderWord(*module, kHeaderInitialize);
  const uint8_t* body = module->byteCode.data.data() + rivov::ReadU32(module->symbols.data.data() + init + 84);
  EXPECT_EQ(body[0], kOpLine);
  EXPECT_EQ(rivov::ReadU16(body + 1), 41);
}

TEST_F(ScriptCompileTest, RecompileReplacesObjectCodeAndLeavesOtherItems) {
  AppendText("$ScriptLib", kBody);
  AppendText("Other", "kept");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  const std::vector<uint8_t> first = Joined("$ScriptLib_O");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  EXPECT_EQ(Instances("$ScriptLib_O").size(), 1u);
  EXPECT_EQ(Joined("$ScriptLib_O"), first);
  EXPECT_EQ(Instances("Other").size(), 1u);
}

TEST_F(ScriptCompileTest, LargeAgentIsWrittenInTextPiecesWithTheExtendedAction) {
  std::string source = "Sub Initialize\n";
  for (int i = 0; i < 30000; ++i) source += "  x = 1\n";
  source += "End Sub\n";
  for (size_t at = 0; at < source.size(); at += 60000) AppendText("$AgentHScript", source.substr(at, 60000));
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  auto pieces = Instances("$AgentHScript_O");
  ASSERT_GE(pieces.size(), 2u);
  for (auto& [type, value] : pieces) {
    EXPECT_EQ(type, TYPE_TEXT);
    EXPECT_LE(value.size(), LS_OBJECT_PIECE_MAX);
  }
  auto extended = Instances("$AssistAction_Ex");
  ASSERT_EQ(extended.size(), 1u);
  EXPECT_EQ(extended[0].first, TYPE_LSOBJECT);
  EXPECT_EQ(extended[0].second, (std::vector<uint8_t>{0x81, 0x02, 0x85, 0xFF, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const std::vector<uint8_t> code = Joined("$AgentHScript_O");
  std::unique_ptr<ScriptModule> module;
  ASSERT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
  std::vector<uint8_t> again;
  ASSERT_EQ(WriteScriptModule(module.get(), &again), NOERROR);
  EXPECT_EQ(again, code);
}

TEST_F(ScriptCompileTest, NoScriptAndForcedStatuses) {
  AppendText("Title", "no script here");
  EXPECT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  EXPECT_TRUE(Instances("$ScriptLib_O").empty());
  AppendText("$ScriptLib", kBody);
  RivovTestSetCompileStatus(STATUS_SCRIPT_SYNTAX);
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, nullptr, nullptr), STATUS_SCRIPT_SYNTAX);
  EXPECT_TRUE(Instances("$ScriptLib_O").empty());
}

TEST_F(ScriptCompileTest, LoadScriptItemJoinsInstances) {
  AppendText("$ScriptLib", "Sub A\n");
  AppendText("$ScriptLib", "End Sub\n");
  DHANDLE text = 0;
  uint32_t length = 0, reserved = 7;
  ASSERT_EQ(LSLoadScriptItem(note_, "$ScriptLib", 10, &text, &length, &reserved), NOERROR);
  EXPECT_EQ(std::string(static_cast<const char*>(MemLock(text)), length), "Sub A\nEnd Sub\n");
  EXPECT_EQ(reserved, 0u);
  MemUnlock(text);
  MemFree(text);
  EXPECT_EQ(LSLoadScriptItem(note_, "$Missing", 8, &text, &length, nullptr), STATUS_ITEM_NOT_FOUND);
}

// With the test front end: calls come from "Call" statements, and a syntax error in one
// source answers 12051 with its line and text while the other sources still compile.
class ScriptFrontEndTest : public ScriptCompileTest {
 protected:
  void SetUp() override {
    ScriptCompileTest::SetUp();
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsfrontfix"), NOERROR);
  }
  void TearDown() override {
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    ScriptCompileTest::TearDown();
  }
  static STATUS Collect(const LSCOMPILE_ERRORINFO* info, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(info->line) + " " + info->error_text +
                                                               " " + info->file_name);
    return NOERROR;
  }
};

TEST_F(ScriptFrontEndTest, CallsComeFromTheFrontEnd) {
  AppendText("$ScriptLib", "Sub Initialize\n  Call Helper\nEnd Sub\nSub Helper\nEnd Sub\n");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  const std::vector<uint8_t> code = Joined("$ScriptLib_O");
  std::unique_ptr<ScriptModule> module;
  ASSERT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
  const uint16_t init = HeaderWord(*module, kHeaderInitialize);
  const uint8_t* body = module->byteCode.data.data() + rivov::ReadU32(module->symbols.data.data() + init + 84);
  const std::vector<uint8_t> expected = {kOpLine, 2, 0, kOpLoadProc};
  EXPECT_EQ(std::vector<uint8_t>(body, body + 4), expected);
  EXPECT_EQ(body[6], kOpCallProc);
}

TEST_F(ScriptFrontEndTest, CallsIntoAUsedLibraryResolveToItsProcedures) {
  NOTEHANDLE library = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &library), NOERROR);
  const uint16_t filter = NOTE_CLASS_FILTER;
  ASSERT_EQ(NoteHeaderSet(library, NOTE_FIELD_CLASS, &filter), NOERROR);
  ASSERT_EQ(ItemSetText(library, FIELD_TITLE, "Helpers", 7), NOERROR);
  const std::string code = "Sub Greet\nEnd Sub\n";
  ASSERT_EQ(ItemAppend(library, 0, "$ScriptLib", 0, TYPE_TEXT, code.data(), static_cast<uint32_t>(code.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(library, 0), NOERROR);
  NoteClose(library);
  AppendText("$ScriptLib", "Use \"helpers\"\nSub Initialize\n  Call Greet\n  Call Unknown\nEnd Sub\n");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  const std::vector<uint8_t> object = Joined("$ScriptLib_O");
  std::unique_ptr<ScriptModule> module;
  ASSERT_EQ(ReadScriptModule(object.data(), object.size(), &module), NOERROR);
  const std::vector<uint8_t>& symbols = module->symbols.data;
  const uint16_t init = HeaderWord(*module, kHeaderInitialize);
  const uint8_t* body = module->byteCode.data.data() + rivov::ReadU32(symbols.data() + init + 84);
  ASSERT_EQ(body[3], kOpLoadProc);
  const uint16_t greet = rivov::ReadU16(body + 4);
  EXPECT_EQ(rivov::ReadU16(symbols.data() + greet + 2), kFlagForeign);
  EXPECT_EQ(rivov::ReadU16(symbols.data() + rivov::ReadU16(symbols.data() + greet - 6)), kKindUsedModule);
  // The unknown name generates nothing: its statement is a line marker and a separator.
  EXPECT_EQ(std::vector<uint8_t>(body + 7, body + 12), (std::vector<uint8_t>{kOpStmtSep, kOpLine, 4, 0, kOpStmtSep}));
}

TEST_F(ScriptFrontEndTest, SyntaxErrorReportsLineAndCompilesTheRest) {
  AppendText("$ScriptLib", "Sub Initialize\n  Syntax!\nEnd Sub\n");
  AppendText("$DBScript", kBody);
  std::vector<std::string> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), STATUS_SCRIPT_SYNTAX);
  EXPECT_EQ(errors, std::vector<std::string>{"2 Unexpected: Syntax! $ScriptLib"});
  EXPECT_TRUE(Instances("$ScriptLib_O").empty());
  EXPECT_EQ(Instances("$DBScript_O").size(), 1u);
}

TEST_F(ScriptFrontEndTest, MissingFrontEndIsAFailure) {
  ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsnosuchfrontend"), NOERROR);
  AppendText("$ScriptLib", kBody);
  EXPECT_EQ(NSFNoteLSCompile(db_, note_, 0), STATUS_HOST_LIBRARY_MISSING);
}

}  // namespace

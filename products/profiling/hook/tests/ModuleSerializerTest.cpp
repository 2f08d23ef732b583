// Serialisation: modules the platform compiles (an action record's with its prefix) give
// their bytes back unedited, with the check word recomputed to what they carry; a module
// whose strings outgrow 16-bit ids is written as a version-4 module with extended tables
// and loads again with its strings.
#include <string>

#include "HookFixture.h"
#include "ModuleBytes.h"
#include "hook/ModuleEditor.h"
#include "hook/ModuleLayout.h"
#include "richtext/buffer/RecordReader.h"

namespace {

using namespace hook_test;

const char kLibrary[] =
    "Use \"Helpers\"\n"
    "Declare Function Chime Lib \"sound.dll\" (ByVal a As Long) As Long\n"
    "Class Account\n"
    "  Property Get Value As Integer\n"
    "    Value = 1\n"
    "  End Property\n"
    "  Sub Deposit\n"
    "    Call Chime(1)\n"
    "  End Sub\n"
    "End Class\n"
    "Function Total(n As Integer) As Integer\n"
    "  Total = Chime(1)\n"
    "End Function\n"
    "Sub Initialize\n"
    "  Print Total(2)\n"
    "End Sub\n";

class ModuleSerializerTest : public HookTest {};

TEST_F(ModuleSerializerTest, CompiledModulesWriteBackToTheirBytes) {
  const struct {
    const char* item;
    std::string source;
    const char* objectItem;
  } kSources[] = {
      {"$AssistAction", "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n", "$AssistAction_Ex"},
      {"$ScriptLib", kLibrary, "$ScriptLib_O"},
      {"$AgentHScript", "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n", "$AgentHScript_O"},
      {"$Script", "Dim count As Integer\nSub Initialize\nEnd Sub\nSub Terminate\nEnd Sub\n", "$$Script_O"},
      {"$ScriptLib", "Sub Caf\x82\nEnd Sub\n", "$ScriptLib_O"},
      {"$ScriptLib", "", "$ScriptLib_O"},
  };
  for (const auto& source : kSources) {
    SCOPED_TRACE(source.source);
    const bool action = std::string(source.item) == "$AssistAction";
    const Bytes code = action ? Compile(source.item, TYPE_ACTION, objectcode_test::ActionRecord(source.source),
                                        source.objectItem)
                              : CompileText(source.item, source.source, source.objectItem);
    ASSERT_FALSE(code.empty());
    auto module = LoadModule(code);
    EXPECT_EQ(module->GetPrefix() != nullptr, action);
    EXPECT_EQ(SerializeModule(*module), code);
  }
}

TEST_F(ModuleSerializerTest, StringsPastSixtyFourKilobytesGoThroughTheExtendedTable) {
  auto module = LoadModule(CompileLibrary(kLibrary));
  CModuleEditor editor(*module);
  std::vector<std::pair<std::string, uint16_t>> added;
  for (int i = 0; module->GetStringTable().GetLength() < 0x10100; ++i) {
    const std::string text = "Text number " + std::to_string(i) + " of a long table";
    added.emplace_back(text, editor.FindOrAddString(CKRVString(text.c_str())));
  }
  ASSERT_FALSE(editor.IsDamaged());
  EXPECT_GT(module->GetStringTable().GetExtendedStringTable().GetLength(), 0);
  EXPECT_EQ(editor.FindOrAddString(CKRVString(added.back().first.c_str())), added.back().second);
  // A procedure named past the plain ids, reached by name after the reload.
  const uint16_t late = editor.AddProcedure(CKRVString("LATECOMER"));
  ASSERT_NE(late, 0);

  const Bytes written = SerializeModule(*module);
  auto reloaded = LoadModule(written);
  EXPECT_EQ(reloaded->GetHeaderData()[HEADER_VERSION], MODULE_VERSION_EXTENDED);
  EXPECT_TRUE(reloaded->GetHeader().GetWord(HEADER_FLAGS) & MODULE_FLAG_EXTENDED);
  for (const auto& [text, id] : added) ASSERT_EQ(std::string(reloaded->GetStringTable().GetNameAt(id).GetText()), text);
  CModuleEditor check(*reloaded);
  uint16_t found = 0;
  EXPECT_TRUE(check.FindSymbolInChain(reloaded->GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), CKRVString("LATECOMER"),
                                      SYMBOL_FUNCTION, SYMBOL_PROPERTY, &found));
  EXPECT_EQ(found, late);
  // The written check word is the one the reloaded sections fold to.
  const uint32_t stored = ReadLittleDword(reloaded->GetHeaderData().data());
  EXPECT_EQ(SerializeModule(*reloaded), written);
  EXPECT_EQ(ReadLittleDword(reloaded->GetHeaderData().data()), stored);
}

}  // namespace

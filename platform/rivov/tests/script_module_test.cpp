// The object-code model: compiled modules read back with their tables and code, write
// back to the same bytes, and damaged streams are refused; the editor's additions.
#include <gtest/gtest.h>

#include "bytes/little_endian.h"
#include "rivov/status.h"
#include "script/module_compiler.h"
#include "script/module_editor.h"
#include "script/symbol_view.h"
#include "script_source.h"

namespace rivov::script {
namespace {

const char kSource[] =
    "Use \"Helpers\"\n"
    "Declare Sub Beep Lib \"sound\" (ByVal a As Long, ByVal b As Long)\n"
    "Class Account\n"
    "  Sub New\n"
    "    x = 1\n"
    "  End Sub\n"
    "  Property Get Value As Integer\n"
    "    Value = 2\n"
    "  End Property\n"
    "End Class\n"
    "Public Sub Initialize\n"
    "  Call Work\n"
    "  Greet\n"
    "  ' a comment\n"
    "  Beep 1, 2\n"
    "End Sub\n"
    "Function Work As Integer\n"
    "  Work = 3\n"
    "End Function\n";

const UsedProcedures kUsed = {{"Helpers", {{"Greet", false}}}};

// A failed write is recorded but does not stop the test, so callers still get whatever bytes were
// produced.
std::vector<uint8_t> Written(ScriptModule* module) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(WriteScriptModule(module, &bytes), NOERROR);
  return bytes;
}

TEST(ScriptModule, CompiledModuleRoundTripsByteForByte) {
  auto module = CompiledSource(kSource, kUsed);
  const std::vector<uint8_t> bytes = Written(module.get());

  std::unique_ptr<ScriptModule> loaded;
  ASSERT_EQ(ReadScriptModule(bytes.data(), bytes.size(), &loaded), NOERROR);
  EXPECT_EQ(loaded->header, module->header);
  // The first four bytes of the header hold the check word; it is computed afresh from the loaded
  // module, so this ties the stored value to the contents that were read.
  EXPECT_EQ(ReadU32(loaded->header.data()), ModuleCheckWord(*loaded));
  EXPECT_EQ(Written(loaded.get()), bytes);
}

TEST(ScriptModule, ProcedureCodeHoldsLinesCallsAndEnd) {
  auto module = CompiledSource(kSource, kUsed);
  const std::vector<uint8_t>& symbols = module->symbols.data;
  const uint16_t init = HeaderWord(*module, kHeaderInitialize);
  // Zero here means that the header names no Initialize; going on would read the fields below from
  // the start of the table.
  ASSERT_NE(init, 0);
  EXPECT_EQ(ReadU16(symbols.data() + init), kKindSub);
  // In a procedure's symbol, offset 84 holds the 32-bit position of its code within the module's
  // byte code.
  const uint32_t start = ReadU32(symbols.data() + init + 84);
  const std::vector<uint8_t> code(module->byteCode.data.begin() + start, module->byteCode.data.end());
  // Line 12 calls the function Work and drops its result; line 13 calls Greet of the used
  // module; line 15 calls the external Beep with its two arguments.
  ASSERT_GE(code.size(), 30u);
  // The operands are symbol ids that depend on the table layout, so they are taken from the code
  // itself and copied into the expected bytes. That comparison therefore proves only the opcodes,
  // line numbers and arguments; the ids are checked afterwards by the kind of symbol each leads
  // to.
  const uint16_t work = ReadU16(code.data() + 4), greet = ReadU16(code.data() + 13), beep = ReadU16(code.data() + 21);
  const std::vector<uint8_t> expected = {
      kOpLine, 12, 0, kOpLoadProc, code[4], code[5], kOpCallProc, kOpPop, kOpStmtSep,
      kOpLine, 13, 0, kOpLoadProc, code[13], code[14], kOpCallProc, kOpStmtSep,
      kOpLine, 15, 0, kOpLoadProc, code[21], code[22], kOpIntOne, kOpSByte, 2, kOpCallProc, kOpStmtSep,
      kOpEndSub};
  EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + static_cast<ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(ReadU16(symbols.data() + work), kKindFunction);
  EXPECT_EQ(ReadU16(symbols.data() + greet + 2), kFlagForeign);
  // The word six bytes before a foreign procedure's id leads to the symbol of the module it comes
  // from.
  EXPECT_EQ(ReadU16(symbols.data() + ReadU16(symbols.data() + greet - 6)), kKindUsedModule);
  EXPECT_EQ(ReadU16(symbols.data() + beep), kKindDeclare);
  // The class names its constructor; the header line of Initialize is paired with its name.
  const uint16_t account = HeaderWord(*module, kHeadClasses);
  EXPECT_EQ(ReadU16(symbols.data() + account), kKindClass);
  // Offset 84 means something else in a class than in a procedure: here it is a 16-bit word, not a
  // 32-bit code position.
  EXPECT_EQ(ReadU16(symbols.data() + account + 84), ReadU16(symbols.data() + account + 20));
  const std::vector<uint8_t>& lines = module->lineNumbers.data;
  bool paired = false;
  // Entries are four bytes, a name offset and then a line, and start after the first four bytes of
  // the section. The bound keeps the last read inside the data.
  for (size_t at = 4; at + 4 <= lines.size(); at += 4)
    paired |= ReadU16(lines.data() + at) == ReadU16(symbols.data() + init + 8) && ReadU16(lines.data() + at + 2) == 11;
  EXPECT_TRUE(paired);
}

TEST(ScriptModule, LargeSectionsSplitIntoPiecesAndPrefixIsKept) {
  std::string source = "Sub Big\n";
  for (int line = 2; line < 3000; ++line) source += "  x = 1\n";
  auto module = CompiledSource(source + "End Sub\n");
  module->prefix = {0x81, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> bytes = Written(module.get());
  std::unique_ptr<ScriptModule> loaded;
  ASSERT_EQ(ReadScriptModule(bytes.data(), bytes.size(), &loaded), NOERROR);
  EXPECT_EQ(loaded->byteCode.data, module->byteCode.data);
  // However many pieces the writer made, the reader joins them into one segment.
  EXPECT_EQ(loaded->byteCode.segments.size(), 1u);
  EXPECT_EQ(loaded->prefix, module->prefix);
  // With the prefix present, the word at offset 4 counts the stream's bytes less two.
  EXPECT_EQ(ReadU16(bytes.data() + 4), bytes.size() - 2);
  EXPECT_EQ(Written(loaded.get()), bytes);
}

TEST(ScriptModule, DamagedStreamsAreRefused) {
  auto module = CompiledSource(kSource, kUsed);
  const std::vector<uint8_t> good = Written(module.get());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The header takes the first 304 bytes, so 299 ends inside it.
  cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.begin() + 299)});
  cases.push_back({"cut inside a segment", std::vector<uint8_t>(good.begin(), good.end() - 5)});
  std::vector<uint8_t> bosl = good;
  std::copy_n("BOSL", 4, bosl.begin() + 4);
  cases.push_back({"BOSL", bosl});
  std::vector<uint8_t> unknown = good;
  // Offset 304 is where the first segment after the header begins, with its type word.
  PutU16(&unknown, 304, 6);
  cases.push_back({"type 6", unknown});
  std::vector<uint8_t> twoHeaders = good;
  twoHeaders.insert(twoHeaders.end(), good.begin(), good.begin() + 304);
  cases.push_back({"second header", twoHeaders});
  std::vector<uint8_t> backwards = good;
  backwards.insert(backwards.end(), {kStringTable, 0, 6, 0, 0, 0, 0, 0, 0, 0});
  cases.push_back({"piece before data", backwards});
  for (const Case& c : cases) {
    std::unique_ptr<ScriptModule> loaded;
    EXPECT_EQ(ReadScriptModule(c.bytes.data(), c.bytes.size(), &loaded), STATUS_VALUE_DAMAGED) << c.what;
    // A refused stream must leave the caller's pointer null, not a half-read module.
    EXPECT_EQ(loaded, nullptr) << c.what;
  }
}

TEST(ScriptModuleEditor, AdditionsAreFoundAgainAndCodeInsertionMovesLaterProcedures) {
  auto module = CompiledSource(kSource, kUsed);
  ModuleEditor editor(module.get());
  // The view is made before the edits and used after them, so it has to read the module as it
  // stands at each call.
  SymbolView view(*module);
  const uint16_t initialize = HeaderWord(*module, kHeaderInitialize);
  // The two kinds bound a range, which takes in Subs as well, and the lower-case name shows that
  // case is ignored.
  const uint16_t work = view.Find(HeaderWord(*module, kHeadProcedures), kFieldNext, kKindFunction, kKindProperty, "work");
  uint32_t initializeAt = 0, workAt = 0;
  ASSERT_TRUE(view.Long(initialize, kFieldCodeOffset, &initializeAt) && view.Long(work, kFieldCodeOffset, &workAt));
  // The move checked below can only be seen if Work's code lies after Initialize's.
  ASSERT_LT(initializeAt, workAt);

  // Finding or adding twice gives one entry; a new class counts and carries NEW and DELETE.
  const uint16_t declared = editor.DeclareExternal("KRVLineTimer", "nhksamrel", std::vector<uint16_t>(7, 0x0801));
  // The empty parameter list shows that an existing declaration is found by its names, not by its
  // parameters.
  EXPECT_EQ(editor.DeclareExternal("KRVLineTimer", "nhksamrel", {}), declared);
  // A new declaration goes to the front of the procedure list, while ids taken earlier, such as
  // work, stay valid.
  EXPECT_EQ(HeaderWord(*module, kHeadProcedures), declared);
  const uint16_t classes = HeaderWord(*module, kHeaderClassCount);
  const uint16_t timer = editor.FindOrAddClass("CKRVTimerManager");
  EXPECT_EQ(editor.FindOrAddClass("ckrvtimermanager"), timer);
  EXPECT_EQ(HeaderWord(*module, kHeaderClassCount), classes + 1);
  uint16_t mark = 0;
  EXPECT_TRUE(view.Word(editor.ClassProcedure(timer, "DELETE"), kFieldExtended, &mark));
  EXPECT_EQ(mark, kExtendedMark);
  const uint16_t member = editor.FindOrAddMember(timer, "dwFnId");
  EXPECT_EQ(editor.FindOrAddMember(timer, "dwFnId"), member);
  const uint16_t local = editor.FindOrAddLocal(initialize, "KRVTimerMgr", timer);
  EXPECT_EQ(editor.FindOrAddLocal(initialize, "KRVTimerMgr", timer), local);

  // Code put at the start of Initialize moves Work's code, not Initialize's.
  const std::vector<uint8_t> code{kOpLine, 0xFF, 0xFF, kOpStmtSep};
  EXPECT_EQ(editor.InsertIntoProcedure(initialize, code), code.size());
  uint32_t initializeNow = 0, workNow = 0;
  ASSERT_TRUE(view.Long(initialize, kFieldCodeOffset, &initializeNow) && view.Long(work, kFieldCodeOffset, &workNow));
  // The bytes go in at the procedure's own start, so its offset stays and now leads to the new
  // code, while Work moves up by four.
  EXPECT_EQ(initializeNow, initializeAt);
  EXPECT_EQ(workNow, workAt + code.size());
  EXPECT_EQ(std::vector<uint8_t>(module->byteCode.data.begin() + initializeAt,
                                 module->byteCode.data.begin() + initializeAt + code.size()),
            code);

  // The edited module writes, reads back with its additions, and writes the same bytes.
  const std::vector<uint8_t> bytes = Written(module.get());
  std::unique_ptr<ScriptModule> loaded;
  ASSERT_EQ(ReadScriptModule(bytes.data(), bytes.size(), &loaded), NOERROR);
  // The same id must come back, since symbols keep their offsets through writing and reading.
  EXPECT_EQ(SymbolView(*loaded).Find(HeaderWord(*loaded, kHeadClasses), kFieldNext, kKindClass, kKindClass,
                                     "CKRVTimerManager"),
            timer);
  EXPECT_EQ(Written(loaded.get()), bytes);
}

// A name outside ASCII is stored as the UTF-16 units of its characters, read back as its
// LMBCS text and found again by it.
TEST(ScriptModuleEditor, NonAsciiNamesAreStoredAsTheirCharacters) {
  auto module = CompiledSource("Sub Caf\x82\nEnd Sub\n");
  const uint16_t id = SymbolView(*module).Find(HeaderWord(*module, kHeadProcedures), kFieldNext, kKindFunction,
                                               kKindProperty, "CAF\x82");
  ASSERT_NE(id, 0);
  const uint16_t name = ReadU16(module->symbols.data.data() + id + kFieldName);
  // The word before the text counts characters: C, a, f and one more make 4. At two bytes each,
  // the fourth starts at offset 6.
  EXPECT_EQ(ReadU16(module->strings.data.data() + name - 2), 4);
  EXPECT_EQ(ReadU16(module->strings.data.data() + name + 6), 0x00E9);  // the LMBCS 0x82 is U+00E9
  // Adding the name in another case returns the offset already stored.
  EXPECT_EQ(ModuleEditor(module.get()).FindOrAddString("CAF\x82"), name);
}

}  // namespace
}  // namespace rivov::script

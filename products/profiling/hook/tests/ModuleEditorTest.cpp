// The find-or-add operations on modules the platform compiled: each edit is checked in the
// entries it wrote, and every edited module is written, loaded again in the reader and
// found by name there.
#include <functional>
#include <string>

#include "HookFixture.h"
#include "hook/ModuleEditor.h"
#include "hook/ModuleLayout.h"

namespace {

using namespace hook_test;

class ModuleEditorTest : public HookTest {};

// Answers 0 when the name is not in the chain, because `id` starts at 0. The damage check keeps a
// broken chain from passing as a name that is merely absent. `low` and `high` bound the symbol
// kinds accepted.
uint16_t Find(CLSScriptModule& module, uint32_t head, const char* name, uint16_t low, uint16_t high) {
  CModuleEditor editor(module);
  uint16_t id = 0;
  editor.FindSymbolInChain(head, CKRVString(name), low, high, &id);
  EXPECT_FALSE(editor.IsDamaged());
  return id;
}

TEST_F(ModuleEditorTest, NameHashRotatesAndFolds) {
  EXPECT_EQ(CModuleEditor::NameHash(u"", 13), 0);
  EXPECT_EQ(CModuleEditor::NameHash(u"A", 13), 0);  // 0x41 = 5 * 13
  // The hash is rotated left by one bit before the next character is folded in: 0x82 ^ 0x42 is
  // 0xC0, or 192, and 192 % 7 is 3.
  EXPECT_EQ(CModuleEditor::NameHash(u"AB", 7), ((0x41 << 1) ^ 0x42) % 7);
  // Tells a rotation from a shift. The top bit of 0x8000 comes back as 0x0001 and cancels the
  // second character, giving 0, where a plain shift would lose it and give 1.
  EXPECT_EQ(CModuleEditor::NameHash(std::u16string(1, u'\x8000') + u"\x0001", 0xFFFF), (0x0001 ^ 0x0001) % 0xFFFF);
}

TEST_F(ModuleEditorTest, EditsWriteTheirEntriesAndReloadByName) {
  // One module already has a procedure chain and the other has no procedure at all, so that both
  // adding to a chain and starting one are covered.
  const Bytes withProcedures = CompileLibrary("Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n");
  const Bytes empty = CompileLibrary("Dim x As Integer\n");
  struct Case {
    const char* name;
    const Bytes& code;
    // Makes the edit and checks its entries; answers the (head, name, kind) to find after the reload.
    std::function<void(CModuleEditor&, CLSScriptModule&)> edit;
    // Names a header word, not a symbol. The chain's head is read from the reloaded module, since
    // an edit may have changed it.
    uint32_t head;
    const char* found;
    uint16_t kind;
  };
  const Case kCases[] = {
      {"interning twice", empty,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         const int32_t before = module.GetStringTable().GetLength();
         const uint16_t id = editor.FindOrAddString(CKRVString("Fresh text"));
         EXPECT_EQ(editor.FindOrAddString(CKRVString("Fresh text")), id);
         // The text has 10 characters of two bytes each, and the table grows by 28 bytes in all.
         // Interning it a second time must add nothing.
         EXPECT_EQ(module.GetStringTable().GetLength(), before + 4 + 2 * 10 + 2 + 2);
         EXPECT_EQ(std::string(module.GetStringTable().GetNameAt(id).GetText()), "Fresh text");
         // An interned string is in no symbol chain, so a procedure of the same name is added to
         // give the lookup after the reload something to find.
         editor.AddProcedure(CKRVString("Fresh text"));
       },
       HEADER_PROCEDURE_CHAIN, "Fresh text", SYMBOL_SUB},
      {"first procedure", empty,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         ASSERT_EQ(module.GetHeader().GetWord(HEADER_FIRST_PROCEDURE), 0);
         const uint16_t id = editor.AddProcedure(CKRVString("FIRST"));
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_FIRST_PROCEDURE), id);
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), id);
         EXPECT_EQ(editor.AddProcedure(CKRVString("first")), id);  // found, case-blind
         EXPECT_EQ(Shape(module, id), (std::vector<std::string>{"26:65535"}));
       },
       HEADER_PROCEDURE_CHAIN, "FIRST", SYMBOL_SUB},
      {"initialisation and termination", empty,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         // The header slots for initialisation and termination are filled by name. "Terminated"
         // checks that the whole name is compared: it is added last and must not take the slot of
         // TERMINATE. The first-procedure word stays with the procedure added first.
         const uint16_t initialize = editor.AddProcedure(CKRVString("INITIALIZE"));
         const uint16_t terminate = editor.AddProcedure(CKRVString("TERMINATE"));
         const uint16_t other = editor.AddProcedure(CKRVString("Terminated"));
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_INITIALIZE), initialize);
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_TERMINATE), terminate);
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_FIRST_PROCEDURE), initialize);
         EXPECT_NE(other, terminate);
       },
       HEADER_PROCEDURE_CHAIN, "TERMINATE", SYMBOL_SUB},
      {"procedure after the first of a chain", withProcedures,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         // A new procedure is linked in behind the head, which stays where it was. The lookup
         // after the reload asks for the compiled WORK, which must still be reachable through the
         // edited chain.
         const uint16_t head = module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN);
         const uint16_t id = editor.AddProcedure(CKRVString("LATER"));
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), head);
         EXPECT_EQ(editor.Word(head, SYMBOL_FIELD_NEXT), id);
       },
       HEADER_PROCEDURE_CHAIN, "WORK", SYMBOL_SUB},
      {"class with members and parameters", withProcedures,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         // Adding a class also creates its NEW and DELETE procedures, so they can be fetched below
         // without being added. The second AddClass finds the first class, and the count stays at
         // 1.
         const uint16_t timer = editor.AddClass(CKRVString("CTimer"));
         EXPECT_EQ(editor.AddClass(CKRVString("CTimer")), timer);
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_CLASS_COUNT), 1);
         const uint16_t construct = editor.ClassProcedure(timer, CKRVString("NEW"));
         const uint16_t destruct = editor.ClassProcedure(timer, CKRVString("DELETE"));
         ASSERT_NE(construct, 0);
         ASSERT_NE(destruct, 0);
         for (uint16_t procedure : {construct, destruct}) {
           EXPECT_EQ(editor.Word(procedure, FIELD_EXTENDED_MARK), EXTENDED_MARK);
           EXPECT_EQ(editor.Word(procedure, SYMBOL_FIELD_FLAGS), PROCEDURE_FLAGS_CLASS);
           EXPECT_EQ(editor.Word(procedure, SYMBOL_FIELD_CONTAINER), timer);
         }
         // Members are appended in order and each takes four bytes of the instance. Adding `a`
         // again changes nothing, so two members and a size of 8 remain, with `b` last.
         const uint16_t a = editor.AddClassMember(timer, CKRVString("a"));
         const uint16_t b = editor.AddClassMember(timer, CKRVString("b"));
         EXPECT_EQ(editor.AddClassMember(timer, CKRVString("a")), a);
         EXPECT_EQ(editor.Word(timer, FIELD_VARIABLE_COUNT), 2);
         EXPECT_EQ(editor.Word(timer, FIELD_INSTANCE_SIZE), 8);
         EXPECT_EQ(editor.Word(timer, FIELD_LAST_VARIABLE), b);
         EXPECT_EQ(editor.Word(a, SYMBOL_FIELD_NEXT), b);
         const uint16_t p = editor.AddParameter(construct, CKRVString("p"));
         const uint16_t q = editor.AddParameter(construct, CKRVString("q"));
         EXPECT_EQ(editor.Word(construct, SYMBOL_FIELD_FIRST_MEMBER), p);
         EXPECT_EQ(editor.Word(construct, FIELD_LAST_VARIABLE), q);
         EXPECT_EQ(editor.Word(construct, FIELD_VARIABLE_COUNT), 2);
         // Locals hang from their own field of the procedure, apart from the parameters, and a
         // class local takes four bytes of the frame. Asking for it twice must not enlarge the
         // frame again.
         const uint16_t local = editor.AddLocalVariable(construct, CKRVString("mgr"), timer);
         EXPECT_EQ(editor.AddLocalVariable(construct, CKRVString("mgr"), timer), local);
         EXPECT_EQ(editor.Word(construct, SYMBOL_FIELD_LOCALS), local);
         EXPECT_EQ(editor.Word(construct, FIELD_FRAME_SIZE), 4);
         EXPECT_EQ(editor.Word(local, FIELD_VARIABLE_CLASS), timer);
       },
       HEADER_CLASS_CHAIN, "CTimer", SYMBOL_CLASS},
      {"declared external", withProcedures,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         // Unlike AddProcedure on a module with a chain, declaring an external makes the new entry
         // the head. The library gets an entry of its own, at the head of the library chain.
         const uint16_t id =
             editor.DeclareExternal(CKRVString("Timer"), CKRVString("fixlib"), {0x0801, 0x0801, 0x0801});
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), id);
         EXPECT_EQ(editor.Word(id, FIELD_PARAMETER_COUNT), 3);
         const uint16_t library = editor.Word(id, SYMBOL_FIELD_LIBRARY);
         EXPECT_EQ(module.GetHeader().GetWord(HEADER_LIBRARY_CHAIN), library);
         EXPECT_EQ(std::string(editor.SymbolNameAtOffset(library).GetText()), "fixlib");
         EXPECT_EQ(module.GetSymbolTable().GetLength() % 4, 0);
         // A declared name is found again whatever parameter list is passed: the empty list here
         // still answers the first declaration.
         EXPECT_EQ(editor.DeclareExternal(CKRVString("Timer"), CKRVString("fixlib"), {}), id);
       },
       HEADER_PROCEDURE_CHAIN, "Timer", SYMBOL_ALIAS},
      {"ids past 64 KiB", empty,
       [](CModuleEditor& editor, CLSScriptModule& module) {
         uint16_t last = 0;
         std::string lastName;
         // Runs until the symbol table is 0x400 bytes past 64 KiB. Each name has to be new,
         // because AddProcedure answers an existing one without adding to the table, and the loop
         // would then never end.
         for (int i = 0; module.GetSymbolTable().GetData().size() < 0x10400; ++i) {
           lastName = "P" + std::to_string(i);
           last = editor.AddProcedure(CKRVString(lastName.c_str()));
         }
         EXPECT_GT(module.GetExtendedSymbolTable().GetLength(), 0);
         // A 16-bit id cannot hold an offset this large, so the extended table maps it to the real
         // one. The name lookup below has to go through that mapping.
         EXPECT_GE(module.GetExtendedSymbolTable().Translate(last), 0x10000u);
         EXPECT_EQ(std::string(editor.SymbolNameAtOffset(last).GetText()), lastName);
         editor.AddProcedure(CKRVString("LAST"));
       },
       HEADER_PROCEDURE_CHAIN, "LAST", SYMBOL_SUB},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto module = LoadModule(c.code);
    CModuleEditor editor(*module);
    c.edit(editor, *module);
    ASSERT_FALSE(editor.IsDamaged());
    auto reloaded = Reloaded(*module);
    // Passing the kind as both bounds accepts exactly that kind, so an entry of the right name but
    // the wrong kind does not pass.
    EXPECT_NE(Find(*reloaded, reloaded->GetHeader().GetWord(c.head), c.found, c.kind, c.kind), 0);
    ProcedureList list;
    // The lookup above stops being proof beyond the one name it finds, so collecting the
    // procedures checks that the reader can also walk the edited tables as a whole.
    EXPECT_TRUE(reloaded->CollectProcedures(list).IsOk());
  }
}

}  // namespace

// The object code of design notes compiled by the platform: which items are read (joined
// when stored in pieces), and the references each procedure makes, with their owners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ModuleBytes.h"
#include "ScriptCompileTest.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "objectcode/references/ModuleReferences.h"
#include "objectcode/references/NoteObjectCode.h"
#include "rivov/rivov.h"

namespace {

using namespace objectcode_test;

const char kMain[] =
    "Use \"Helpers\"\n"
    "Use \"(GLOBALS)\"\n"
    "Declare Function Chime Lib \"sound.dll\" (ByVal a As Long) As Long\n"
    "Class Account\n"
    "  Property Get Value As Integer\n"
    "    Value = 1\n"
    "  End Property\n"
    "  Property Set Value As Integer\n"
    "  End Property\n"
    "End Class\n"
    "Sub Work\n"
    "End Sub\n"
    "Function Total(n As Integer) As Integer\n"
    "  Total = Chime(1)\n"
    "End Function\n"
    "Sub Initialize\n"
    "  Call Work\n"
    "  Print Total(2)\n"
    "  Ring\n"
    "  Greet\n"
    "End Sub\n";

// Initialize calls Work, so both procedures appear as keys. The same source is compiled once
// inside an action record and once as plain text.
const char kAgent[] = "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n";

// One reference as "module|note id|class|procedure|kind|flags|line".
std::string Text(const ScriptReference& reference) {
  // The first part is made a std::string so that the following + joins texts; two plain char
  // pointers cannot be added.
  return std::string(reference.moduleName.GetText()) + "|" + std::to_string(reference.noteId) + "|" +
         reference.className.GetText() + "|" + reference.procedureName.GetText() + "|" +
         std::to_string(reference.targetKind) + "|" + std::to_string(reference.targetFlags) + "|" +
         std::to_string(reference.line);
}

// Taking out[name] before the inner loop keeps a procedure that makes no references as a key with
// an empty list, which the expected maps rely on. The order of references within a procedure is
// kept too.
std::map<std::string, std::vector<std::string>> Texts(const ScriptReferenceMap& map) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [name, references] : map) {
    auto& texts = out[name.GetText()];
    for (const ScriptReference& reference : references) texts.push_back(Text(reference));
  }
  return out;
}

// Used where just the set of procedures read matters and not what they refer to.
std::set<std::string> Keys(const ScriptReferenceMap& map) {
  std::set<std::string> keys;
  for (const auto& entry : map) keys.insert(entry.first.GetText());
  return keys;
}

class NoteObjectCodeTest : public ScriptCompileTest {
 protected:
  // A saved design note `title` of `noteClass` whose `item` is compiled; open.
  NOTEHANDLE Compiled(uint16_t noteClass, const char* title, const char* item, uint16_t type, const Bytes& value) {
    // The note is created, reopened by its identifier, given its source item and compiled while
    // open. The caller owns the returned handle and must close it. The checks are EXPECTs because
    // the function returns a value.
    const NOTEID id = rivov::testkit::AddDesignNote(m_db, noteClass, title);
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
    // Compilation adds its items to the open note, so it has to come before NoteSave for the saved
    // note to hold them.
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    return note;
  }
  // The source goes into "$ScriptLib"; the tests below find the compiled module in "$ScriptLib_O".
  NOTEHANDLE Library(const char* title, const std::string& source) {
    return Compiled(NOTE_CLASS_FILTER, title, "$ScriptLib", TYPE_TEXT, Bytes(source.begin(), source.end()));
  }

  // Replaces the instances of `name` by `pieces` pieces of its joined value, of `type`.
  static void Split(NOTEHANDLE note, const char* name, int pieces, uint16_t type) {
    // The value has to be collected before the items are deleted. The first two bytes of each
    // dumped value are left out because they precede the data that ItemAppend expects.
    Bytes value;
    for (const auto& dump : rivov::testkit::DumpItems(note))
      if (dump.name == name) value.insert(value.end(), dump.value.begin() + 2, dump.value.end());
    // An item name the note does not have gives an empty value and stops here. A failed ASSERT
    // leaves just this function, so the calling test goes on.
    ASSERT_GT(value.size(), static_cast<size_t>(pieces));
    ASSERT_EQ(ItemDelete(note, name, static_cast<uint16_t>(std::strlen(name))), NOERROR);
    // Adding one after the division keeps the count from exceeding `pieces`: 10 bytes in 3 pieces
    // give a step of 4 and lengths 4, 4 and 2. Very short values can give fewer pieces, as 4 bytes
    // in 3 pieces give a step of 2 and two items.
    const size_t step = value.size() / pieces + 1;
    for (size_t at = 0; at < value.size(); at += step) {
      const size_t length = std::min(step, value.size() - at);
      ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(std::strlen(name)), type, value.data() + at,
                           static_cast<uint32_t>(length)),
                NOERROR);
    }
  }

  // The identifier starts as 0, so a failed header read answers 0 rather than an undefined value.
  static NOTEID IdOf(NOTEHANDLE note) {
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    return id;
  }

};

TEST_F(NoteObjectCodeTest, ReferencesNameTheirTargetsAndOwners) {
  // Both libraries are compiled and saved first, because Main names them in its Use statements and
  // is compiled against them.
  NoteClose(Library("Helpers", "Sub Ring\nEnd Sub\n"));
  NoteClose(Library("(GLOBALS)", "Sub Greet\nEnd Sub\n"));
  const NOTEHANDLE note = Library("Main", kMain);
  ScriptReferenceMap map;
  ASSERT_EQ(ReadNoteObjectCode(note, map), NOERROR);
  const std::string id = std::to_string(IdOf(note));
  // Kind 8 is printed for subs and 7 for functions. Targets in the same module have an empty
  // module name and the note's own identifier. HELPERS gets note identifier 0, while (GLOBALS)
  // gets that of the note being read. Names from used modules come back in upper case, but the
  // declared library and its function keep their spelling. The two property procedures refer to
  // nothing and are still listed.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"GET_ACCOUNT::VALUE", {}},
      {"SET_ACCOUNT::VALUE", {}},
      {"WORK", {}},
      {"TOTAL", {"sound.dll|0||Chime|15|0|1"}},
      {"INITIALIZE",
       {"|" + id + "||WORK|8|0|1", "|" + id + "||TOTAL|7|0|2", "HELPERS|0||RING|8|64|3",
        "(GLOBALS)|" + id + "||GREET|8|64|4"}},
  };
  EXPECT_EQ(Texts(map), expected);
  NoteClose(note);
}

TEST_F(NoteObjectCodeTest, ModulesStoredInPiecesAreReadJoined) {
  const std::set<std::string> kAgentProcedures = {"INITIALIZE", "WORK"};
  // An action record's module in three items.
  const NOTEHANDLE action = Compiled(NOTE_CLASS_FILTER, "Action agent", "$AssistAction", TYPE_ACTION,
                                     ActionRecord(kAgent));
  // The compiler puts the module of an action record into "$AssistAction_Ex", so that is the item
  // to cut up.
  Split(action, "$AssistAction_Ex", 3, TYPE_LSOBJECT);
  // An agent's module in three text pieces beside an action item that holds none.
  const NOTEHANDLE agent = Compiled(NOTE_CLASS_FILTER, "Agent", "$AgentHScript", TYPE_TEXT,
                                    Bytes(std::begin(kAgent), std::end(kAgent) - 1));
  Split(agent, "$AgentHScript_O", 3, TYPE_TEXT);
  // Written out, this is the two-byte paragraph record and a 12-byte script record whose source
  // length is zero, with the same layout as ActionRecord of an empty source. The bytes not listed
  // are zero.
  const uint8_t noModule[14] = {0x81, 0x02, 0x85, 0xFF, 12};
  // The empty action item is added beside the text pieces to check that its presence does not keep
  // the reader from the module in "$AgentHScript_O".
  ASSERT_EQ(ItemAppend(agent, 0, "$AssistAction_Ex", 16, TYPE_LSOBJECT, noModule, sizeof noModule), NOERROR);
  // Two whole library modules under one name: the first is read.
  const NOTEHANDLE first = Library("First", "Sub One\nEnd Sub\n");
  const NOTEHANDLE second = Library("Second", "Sub Two\nEnd Sub\n");
  // The second library's module is copied into the first note, leaving out the two leading bytes
  // of the dumped value. The note then has two items of one name that are complete modules and not
  // pieces of one, and the expected key ONE shows that the second adds nothing.
  for (const auto& dump : rivov::testkit::DumpItems(second)) {
    if (dump.name != "$ScriptLib_O") continue;
    ASSERT_EQ(ItemAppend(first, 0, "$ScriptLib_O", 12, TYPE_LSOBJECT, dump.value.data() + 2,
                         static_cast<uint32_t>(dump.value.size() - 2)),
              NOERROR);
  }

  const struct {
    const char* name;
    NOTEHANDLE note;
    std::set<std::string> keys;
  } kCases[] = {
      {"action record in three items", action, kAgentProcedures},
      {"agent in three text pieces", agent, kAgentProcedures},
      {"two whole modules", first, {"ONE"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptReferenceMap map;
    // Each case gets its own map, so keys from an earlier note cannot make a later case pass.
    EXPECT_EQ(ReadNoteObjectCode(c.note, map), NOERROR);
    EXPECT_EQ(Keys(map), c.keys);
  }
  for (NOTEHANDLE note : {action, agent, first, second}) NoteClose(note);
}

TEST_F(NoteObjectCodeTest, MissingItemsAndDamagedProceduresAreSkipped) {
  const NOTEHANDLE note = Library("Main", "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\nEnd Sub\n");
  CLSScriptModule missing;
  // Neither name yields a module, and the loader reports that by answering false, so the module
  // object can be passed in twice.
  EXPECT_FALSE(LoadObjectCodeItem(missing, note, "$Nothing"));
  EXPECT_FALSE(LoadObjectCodeItem(missing, note, "$TITLE"));

  CLSScriptModule module;
  ASSERT_TRUE(LoadObjectCodeItem(module, note, "$ScriptLib_O"));
  // Loading from a note also records where the module came from: the identifier and title are
  // those of the note.
  EXPECT_EQ(module.GetNoteId(), IdOf(note));
  EXPECT_STREQ(module.GetTitle().GetText(), "Main");
  ProcedureList procedures;
  ASSERT_TRUE(module.CollectProcedures(procedures).IsOk());
  ASSERT_EQ(procedures.size(), 2u);
  // Initialize's first instruction made a jump far past the code.
  Bytes& code = module.GetByteCode().GetData();
  // The change is made in the loaded module's memory; the saved note keeps its code. The order of
  // the collected procedures matters here, as the first must be Initialize.
  const uint32_t start = procedures[0].startOffset;
  // Three bytes are overwritten from the start of the procedure, and this check keeps those writes
  // inside the code.
  ASSERT_LT(start + 3, code.size());
  // Opcode 58 with the little-endian word 0x4000 jumps 16384 bytes past the following instruction,
  // far outside this small module. Disassembly refuses such a procedure.
  code[start] = 58;
  code[start + 1] = 0x00;
  code[start + 2] = 0x40;
  ScriptReferenceMap map;
  AnalyzeModule(module, map);
  // The refused procedure has no key at all, not even an empty list, and the one after it is still
  // read.
  EXPECT_EQ(Keys(map), (std::set<std::string>{"WORK"}));
  NoteClose(note);
}

// A rich-text body of button hotspots, each running `sources[i]`.
Bytes Buttons(const std::vector<std::string>& sources) {
  // Each record has a 12-byte head whose length word at 2 covers head and source, with the source
  // length repeated at 10. The padding byte after an odd source is not counted in the length; it
  // brings the next record to an even offset. PutWord and PutDword grow the body as they write, so
  // the fields must be written before the source is appended.
  Bytes body;
  for (const std::string& source : sources) {
    const size_t at = body.size();
    PutWord(body, at, 0xFFA9);
    PutWord(body, at + 2, static_cast<uint16_t>(12 + source.size()));
    PutWord(body, at + 4, 7);
    PutDword(body, at + 6, 0x100);
    PutWord(body, at + 10, static_cast<uint16_t>(source.size()));
    body.insert(body.end(), source.begin(), source.end());
    if (body.size() % 2) body.push_back(0);
  }
  return body;
}

TEST_F(NoteObjectCodeTest, EachButtonOfABodyIsAModuleOfItsOwn) {
  const NOTEHANDLE form = Compiled(NOTE_CLASS_FORM, "Form", "$Body", TYPE_COMPOSITE,
                                   Buttons({"Sub Click\n  Call First\nEnd Sub\nSub First\nEnd Sub\n",
                                            "Sub Click\nEnd Sub\nSub Second\nEnd Sub\n"}));
  ScriptReferenceMap map;
  ASSERT_EQ(ReadNoteObjectCode(form, map), NOERROR);
  // The first button's Click stays; each module lists its own procedures.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"CLICK", {"|" + std::to_string(IdOf(form)) + "||FIRST|8|0|1"}}, {"FIRST", {}}, {"SECOND", {}}};
  // The second button's Click calls nothing, so had it replaced the first one's entry, the list
  // under CLICK would be empty.
  EXPECT_EQ(Texts(map), expected);
  NoteClose(form);
}

// An agent whose module outgrows one item: the platform stores it as text pieces beside an
// action item that holds no module, and the pieces are read joined.
TEST_F(NoteObjectCodeTest, AnAgentCompiledIntoTextPiecesIsReadWhole) {
  constexpr int kCalls = 16000;  // 8 bytes of code each: more than two pieces
  const NOTEID id = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FILTER, "Large agent");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
  // Four items hold the source: the first has just the opening line, the next three share the
  // calls, and the last also gets the closing lines and Work.
  std::vector<std::string> sources(4);
  sources.front() = "Sub Initialize\n";
  // Integer division spreads the calls over items 1 to 3: calls 0 to 5333 go to item 1, 5334 to
  // 10666 to item 2 and the rest to item 3. At 12 characters a line the largest share is 64008
  // bytes, which keeps each item below 64 KB.
  for (int call = 0; call < kCalls; ++call) sources[1 + call * 3 / kCalls] += "  Call Work\n";
  sources.back() += "End Sub\nSub Work\nEnd Sub\n";
  // The items share one name and are appended in source order; the compiler takes them as one
  // source, so a procedure may run across several of them.
  for (const std::string& source : sources)
    ASSERT_EQ(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, source.data(), static_cast<uint32_t>(source.size())),
              NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
  size_t pieces = 0;
  // Adds 1 for each item with the compiled name. The check below makes sure the module really was
  // split, as otherwise the test would not exercise joining.
  for (const auto& dump : rivov::testkit::DumpItems(note)) pieces += dump.name == "$AgentHScript_O";
  EXPECT_GT(pieces, 2u);

  ScriptReferenceMap map;
  ASSERT_EQ(ReadNoteObjectCode(note, map), NOERROR);
  EXPECT_EQ(Keys(map), (std::set<std::string>{"INITIALIZE", "WORK"}));
  // Every call is recorded, although all of them name the same target. The index operator would
  // add an absent key, so the keys are compared before it is used.
  EXPECT_EQ(map[CKRVString("INITIALIZE")].size(), static_cast<size_t>(kCalls));
  NoteClose(note);
}

// Loads a hand-made module cannot come from the platform's compiler: a constructor, an
// owner chain that loops or leaves the table, and an entry that names no procedure.
TEST(ModuleReferencesTest, HandMadeLoadsResolveOrRecordNothing) {
  // AppendString answers the position of the text, four bytes after its entry. ACCOUNT is 4, NEW
  // is 24 and RING is 36, each entry being rounded up to a multiple of four.
  Bytes strings;
  const uint32_t account = AppendString(strings, "ACCOUNT");
  const uint32_t create = AppendString(strings, "NEW");
  const uint32_t ring = AppendString(strings, "RING");
  // After the eight leading bytes the class is at 8 and the constructor at 104. Class and
  // constructor point at each other, through the constructor field and the container field.
  Bytes symbols(8, 0);
  const uint32_t type = AppendEntry(symbols, SYMBOL_CLASS, 96);
  const uint32_t constructor = AppendEntry(symbols, SYMBOL_SUB, 160);
  PutWord(symbols, type + SYMBOL_FIELD_NAME, static_cast<uint16_t>(account));
  PutWord(symbols, type + SYMBOL_FIELD_CONSTRUCTOR, static_cast<uint16_t>(constructor));
  PutWord(symbols, constructor + SYMBOL_FIELD_NAME, static_cast<uint16_t>(create));
  PutWord(symbols, constructor + SYMBOL_FIELD_CONTAINER, static_cast<uint16_t>(type));
  // Foreign procedures whose owner word names the entry itself, and a place past the table.
  symbols.resize(symbols.size() + 8, 0);
  const uint32_t looping = AppendEntry(symbols, SYMBOL_SUB, 160);
  symbols.resize(symbols.size() + 8, 0);
  const uint32_t outside = AppendEntry(symbols, SYMBOL_SUB, 160);
  // Both foreign entries get the same flag and name, so the bad owner word is all that differs
  // between them.
  for (uint32_t entry : {looping, outside}) {
    PutWord(symbols, entry + SYMBOL_FIELD_FLAGS, SYMBOL_FLAG_FOREIGN);
    PutWord(symbols, entry + SYMBOL_FIELD_NAME, static_cast<uint16_t>(ring));
  }
  // The owner word lies SYMBOL_OWNER_DISTANCE before its entry, which is why eight bytes were
  // added in front of each. Following this one leads back to the same entry, so an unguarded walk
  // would not end; the other names 0xFFF0 in a table of 600 bytes.
  PutWord(symbols, looping - SYMBOL_OWNER_DISTANCE, static_cast<uint16_t>(looping));
  PutWord(symbols, outside - SYMBOL_OWNER_DISTANCE, 0xFFF0);
  const Bytes value = HandMadeModule(Bytes(300), strings, symbols);
  CLSScriptModule module;
  ASSERT_TRUE(module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
  // The note identifier 7 given here is the one expected in the reference to the module's own
  // constructor.
  module.SetOrigin(CKRVString("$ScriptLib_O"), CKRVString("Lib"), 7, 0);

  ScriptReferenceList references;
  // The number after the module is the line to record, and the flag says that the load creates an
  // object. With the flag set, the class resolves to its constructor and is recorded as
  // ACCOUNT::NEW.
  ResolveReference(module, 3, type, true, references);
  ResolveReference(module, 4, looping, false, references);
  ResolveReference(module, 5, outside, false, references);
  ResolveReference(module, 6, type, false, references);   // a class is no target of a plain load
  ResolveReference(module, 7, 0xFFF0, false, references);  // past the table
  std::vector<std::string> texts;
  for (const ScriptReference& reference : references) texts.push_back(Text(reference));
  // Five loads give three references. A foreign procedure whose owner cannot be found is still
  // recorded, with an empty module name and note identifier 0, while the last two loads add
  // nothing.
  EXPECT_EQ(texts, (std::vector<std::string>{"|7|ACCOUNT|ACCOUNT::NEW|8|0|3", "|0||RING|8|64|4", "|0||RING|8|64|5"}));
}

}  // namespace

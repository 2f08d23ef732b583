// Design notes instrumented as the hook does on open: which items, the records the profile
// gets, the module-id map, what is written back (pieces, agents' long form, rich-text
// records), a second open, design-cache notes and the clean copy a save is served from.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HookFixture.h"
#include "ModuleBytes.h"
#include "common/SamrelMessageIds.h"
#include "hook/HKSamrelApp.h"
#include "hook/ItemInstrumenter.h"
#include "hook/ModuleWriteBack.h"
#include "objectcode/references/NoteObjectCode.h"

namespace {

using namespace hook_test;
using objectcode_test::PutDword;
using objectcode_test::PutWord;

// Procedure names reach the profile's records in upper case, so these two appear in the expected
// sets as WORK and TOTAL. Two procedures also fix the record counts below: two after one open of
// the note, four after a second.
const char kLibrary[] =
    "Sub Work\n"
    "  x = 1\n"
    "End Sub\n"
    "Function Total(n As Integer) As Integer\n"
    "  Total = n\n"
    "End Function\n";

// The rich-text records that run a script: a signature, a fixed part and where in it the
// script is marked (the source follows the fixed part).
struct ScriptRecordShape {
  uint16_t signature;
  // Size of the fixed part in bytes. The source is appended right behind it, and its length is
  // added to this size for the record's length word.
  uint16_t fixed;
  // Called once the fixed part is zeroed and before the source is appended. It may write only
  // inside the fixed part that starts at `at`; whatever it leaves alone stays zero.
  void (*mark)(Bytes& record, size_t at, uint16_t sourceLength);
};
// A button hotspot: its type (7) at 4, the flag "runs a script" at 6, the source's length at 10.
const ScriptRecordShape kButton = {0xFFA9, 12, [](Bytes& record, size_t at, uint16_t length) {
                                     PutWord(record, at + 4, 7);
                                     // The flag is a double word over bytes 6 to 9, so the length
                                     // at 10 fills the last two bytes of the 12-byte fixed part
                                     // and the source starts right after it.
                                     PutDword(record, at + 6, 0x100);
                                     PutWord(record, at + 10, length);
                                   }};
// A navigator action: the action type (5, a script) at 12 and the source's length at 14.
const ScriptRecordShape kNavigatorAction = {0xFFBA, 72, [](Bytes& record, size_t at, uint16_t length) {
                                              PutWord(record, at + 12, 5);
                                              PutWord(record, at + 14, length);
                                            }};

// Records of `shape`, each running `sources[i]`.
Bytes ScriptRecords(const ScriptRecordShape& shape, const std::vector<std::string>& sources) {
  // Records lie one behind the other in a single value, each starting at an even offset. The
  // position in `sources`, counted from 1, is the index the profile later gives the record.
  Bytes records;
  for (const std::string& source : sources) {
    const size_t at = records.size();
    records.resize(at + shape.fixed, 0);
    PutWord(records, at, shape.signature);
    // The length covers the fixed part and the source but not the padding byte, and has to fit 16
    // bits. The navigator test's 43-byte source gives 72 + 43 = 115 here, while the record takes
    // up 116 bytes.
    PutWord(records, at + 2, static_cast<uint16_t>(shape.fixed + source.size()));
    shape.mark(records, at, static_cast<uint16_t>(source.size()));
    records.insert(records.end(), source.begin(), source.end());
    // Pads an odd record so that the next signature falls on an even offset. The first button of
    // the two-button form has 12 + 49 = 61 bytes, so the second starts at 62.
    if (records.size() % 2) records.push_back(0);
  }
  return records;
}
Bytes Buttons(const std::vector<std::string>& sources) { return ScriptRecords(kButton, sources); }

// The values of every instance of `name`, in note order.
std::vector<Bytes> Instances(NOTEHANDLE note, const std::string& name) {
  // The first two bytes of each dumped value are left off, so a value must have at least two. What
  // remains can be compared with plain data bytes, and the vector's size is the number of
  // instances.
  std::vector<Bytes> values;
  for (const auto& item : rivov::testkit::DumpItems(note))
    if (item.name == name) values.emplace_back(item.value.begin() + 2, item.value.end());
  return values;
}

// Every test instruments notes through one app object with a current profile, then looks at both
// sides: what the profile registered and what the open note's items now hold.
class NoteInstrumentationTest : public HookTest {
 protected:
  void SetUp() override {
    HookTest::SetUp();
    m_app = std::make_unique<CHKSamrelApp>(CLIENT_BASE_FLAGS);
    // The profile has to exist before a note is instrumented, because Profile() dereferences the
    // current one without a check.
    m_app->CreateProfile()->mode = 3;
  }
  void TearDown() override {
    // The app goes first, while what the base fixture set up is still there, in the reverse order
    // of SetUp.
    m_app.reset();
    HookTest::TearDown();
  }

  // A saved design note of `noteClass` with an instance of `item` (`type`) per value,
  // compiled unless `compile` is false; open.
  NOTEHANDLE Compiled(uint16_t noteClass, const char* item, uint16_t type, const std::vector<Bytes>& values,
                      DBHANDLE db = NULLHANDLE, bool compile = true) {
    db = db ? db : m_db;
    const NOTEID id = rivov::testkit::AddDesignNote(db, noteClass, "Element");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    // Each value becomes an instance of its own under the same name, which is how a source longer
    // than one piece is passed in. EXPECT is used throughout because ASSERT can't return from a
    // function that has a result.
    for (const Bytes& value : values)
      EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), type, value.data(),
                           static_cast<uint32_t>(value.size())),
                NOERROR);
    // Compiling comes before the save so that the object code is part of the saved note. The
    // caller gets the note open and has to close it.
    if (compile) EXPECT_EQ(NSFNoteLSCompile(db, note, 0), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    return note;
  }
  NOTEHANDLE Library(DBHANDLE db = NULLHANDLE) {
    return Compiled(NOTE_CLASS_FILTER, "$ScriptLib", TYPE_TEXT, {Bytes(kLibrary, kLibrary + std::strlen(kLibrary))},
                    db);
  }

  CLSProfileApp& Profile() { return *m_app->CurrentProfile(); }
  // The registered records as "item|module|procedure|record index".
  std::set<std::string> Records() {
    // A set of names only, without the module id from the key. Records of one procedure under two
    // module ids fall together here, so a test that counts them has to ask GetModules() for its
    // size.
    std::set<std::string> records;
    for (const auto& [key, record] : Profile().data.GetModules())
      records.insert(std::string(record->itemName.GetText()) + "|" + record->moduleName.GetText() + "|" +
                     record->procedureName.GetText() + "|" + std::to_string(record->recordIndex));
    return records;
  }

  std::unique_ptr<CHKSamrelApp> m_app;
};

// The first open rewrites the code under a new module id and notes which clean id it came from.
// The second open must find the code already instrumented, leave its bytes alone and only register
// it.
TEST_F(NoteInstrumentationTest, ALibraryIsInstrumentedOnceAndOnlyRegisteredWhenOpenedAgain) {
  const NOTEHANDLE note = Library();
  CLSScriptModule clean;
  ASSERT_TRUE(LoadObjectCodeItem(clean, note, "$ScriptLib_O"));
  // Read before InstrumentNote, which replaces the code in this same item; afterwards the clean id
  // could no longer be taken from the module.
  const uint32_t cleanId = CModuleEditor(clean).GetModuleId();

  m_app->InstrumentNote(note, 0);
  // The record index is 0 for code that has an item to itself. Scripts inside rich text count from
  // 1.
  const std::set<std::string> expected = {"$ScriptLib_O|$ScriptLib_O|WORK|0", "$ScriptLib_O|$ScriptLib_O|TOTAL|0"};
  EXPECT_EQ(Records(), expected);
  // On the first open the records are keyed by the clean id, although the note already holds the
  // module with its new one.
  for (const auto& [key, record] : Profile().data.GetModules()) EXPECT_EQ(key.first, cleanId);
  CLSScriptModule instrumented;
  ASSERT_TRUE(LoadObjectCodeItem(instrumented, note, "$ScriptLib_O"));
  const uint32_t newId = CModuleEditor(instrumented).GetModuleId();
  ASSERT_NE(newId, cleanId);
  // The link from the new id to the clean one is kept twice: as a number item in the note, named
  // after the new id, and in the profile's map.
  double stored = 0;
  ASSERT_TRUE(ItemGetNumber(note, ModuleIdItemName(newId), &stored));
  EXPECT_EQ(static_cast<uint32_t>(stored), cleanId);
  EXPECT_EQ(Profile().moduleIdMap, (std::map<uint32_t, uint32_t>{{newId, cleanId}}));
  EXPECT_TRUE(Profile().messages.empty());

  const std::vector<Bytes> written = Instances(note, "$ScriptLib_O");
  m_app->InstrumentNote(note, 0);
  EXPECT_EQ(Instances(note, "$ScriptLib_O"), written);
  EXPECT_EQ(Profile().moduleIdMap, (std::map<uint32_t, uint32_t>{{newId, cleanId}}));
  EXPECT_EQ(Profile().data.GetModules().size(), 4u);  // the reopened module's records by its new id
  NoteClose(note);
}

TEST_F(NoteInstrumentationTest, AnObjectCodeItemNamedScriptLibIsRegisteredAsTheCompiledItem) {
  const Bytes code = CompileLibrary(kLibrary);
  // The value is compiled code already, so the note is not compiled again. The records must still
  // name $ScriptLib_O, although the note was given the code under $ScriptLib.
  const NOTEHANDLE note = Compiled(NOTE_CLASS_FILTER, "$ScriptLib", TYPE_LSOBJECT, {code}, m_db, false);
  m_app->InstrumentNote(note, 0);
  EXPECT_EQ(Records(),
            (std::set<std::string>{"$ScriptLib_O|$ScriptLib_O|WORK|0", "$ScriptLib_O|$ScriptLib_O|TOTAL|0"}));
  NoteClose(note);
}

TEST_F(NoteInstrumentationTest, ADesignCacheNoteIsRegisteredAsTheNoteItCameFrom) {
  const DBHANDLE cache = rivov::testkit::CreateDatabase("cache.dsk");
  const NOTEHANDLE note = Library(cache);
  // These two items name the origin: the path as text, and the note id as the hexadecimal last
  // part of the URL, so 1A2 is expected as 0x1A2.
  ItemSetText(note, "$SourceDbPath", "apps/orders.nsf", 15);
  ItemTextListCreate(note, "$SourceURL", "rivov:///0/abc/1A2", 18);
  m_app->InstrumentNote(note, 0);
  // Without a record the loop below would check nothing and the test would pass.
  ASSERT_FALSE(Profile().data.GetModules().empty());
  for (const auto& [key, record] : Profile().data.GetModules()) {
    EXPECT_STREQ(record->databasePath.GetText(), "apps/orders.nsf");
    EXPECT_EQ(record->noteId, 0x1A2u);
  }
  NoteClose(note);
  DbClose(cache);
}

// The platform stores an agent's long module in text pieces announced by an action item.
TEST_F(NoteInstrumentationTest, AnAgentBeyondOnePieceIsWrittenInTextPieces) {
  std::vector<Bytes> sources(3);
  const auto add = [](Bytes& piece, const std::string& text) { piece.insert(piece.end(), text.begin(), text.end()); };
  add(sources.front(), "Sub Initialize\n");
  // The division spreads the calls over the first two pieces, 0 to 4499 and 4500 to 8999. At 12
  // bytes a call that is 54,000 bytes each, which keeps every source piece below 64K.
  for (int call = 0; call < 9000; ++call) add(sources[call / 4500], "  Call Work\n");
  add(sources.back(), "End Sub\nSub Work\nEnd Sub\n");
  const NOTEHANDLE note = Compiled(NOTE_CLASS_FILTER, "$AgentHScript", TYPE_TEXT, sources);
  CLSScriptModule module;
  ASSERT_TRUE(LoadObjectCodeItem(module, note, "$AgentHScript_O"));
  const size_t size = SerializeModule(module, false).size();
  // A module that fits one piece would never reach the split this test is about.
  ASSERT_GT(size, size_t{OBJECT_CODE_PIECE_MAX});
  ASSERT_EQ(WriteModuleToNote(module, note, "$AgentHScript_O", false), 0u);
  std::vector<size_t> pieces;
  for (const Bytes& piece : Instances(note, "$AgentHScript_O")) pieces.push_back(piece.size());
  // The first piece is filled to the limit and the second takes the rest, with nothing added or
  // lost between them.
  EXPECT_EQ(pieces, (std::vector<size_t>{OBJECT_CODE_PIECE_MAX, size - OBJECT_CODE_PIECE_MAX}));
  const Bytes action = {0x81, 0x02, 0x85, 0xFF, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Instances(note, "$AssistAction_Ex").back(), action);
  CLSScriptModule reloaded;
  EXPECT_TRUE(LoadObjectCodeItem(reloaded, note, "$AgentHScript_O"));
  NoteClose(note);
}

TEST_F(NoteInstrumentationTest, EachScriptRecordOfABodyIsRewrittenAndRegisteredWithItsIndex) {
  const NOTEHANDLE form = Compiled(NOTE_CLASS_FORM, "$Body", TYPE_COMPOSITE,
                                   {Buttons({"Sub Click\n  Call First\nEnd Sub\nSub First\nEnd Sub\n",
                                             "Sub Click\nEnd Sub\n"})});
  const std::vector<Bytes> clean = Instances(form, "$Body");
  m_app->InstrumentNote(form, 0);
  // Grouped by record index because both buttons have a CLICK; a plain set of names could not tell
  // the two apart.
  std::map<int32_t, std::set<std::string>> byRecord;
  for (const auto& [key, record] : Profile().data.GetModules()) {
    EXPECT_STREQ(record->itemName.GetText(), "$Body");
    EXPECT_STRNE(record->moduleName.GetText(), "");
    byRecord[record->recordIndex].insert(record->procedureName.GetText());
  }
  EXPECT_EQ(byRecord, (std::map<int32_t, std::set<std::string>>{{1, {"CLICK", "FIRST"}}, {2, {"CLICK"}}}));
  const std::vector<Bytes> instrumented = Instances(form, "$Body");
  EXPECT_NE(instrumented, clean);
  // A second open must recognise the instrumented scripts inside the body and leave the whole
  // value as it is.
  m_app->InstrumentNote(form, 0);
  EXPECT_EQ(Instances(form, "$Body"), instrumented);
  NoteClose(form);
}

// A navigator's layout without a body: its script actions are rewritten and registered under
// the layout's item, and restored from the clean copy.
TEST_F(NoteInstrumentationTest, ANavigatorLayoutIsRewrittenAndRegisteredOnItsOwn) {
  const NOTEHANDLE navigator =
      Compiled(NOTE_CLASS_VIEW, "$ViewMapLayout", TYPE_COMPOSITE,
               {ScriptRecords(kNavigatorAction, {"Sub Click\n  Call Go\nEnd Sub\nSub Go\nEnd Sub\n"})});
  const std::vector<Bytes> clean = Instances(navigator, "$ViewMapLayout");
  m_app->InstrumentNote(navigator, 0);
  std::set<std::string> procedures;
  for (const auto& [key, record] : Profile().data.GetModules()) {
    EXPECT_STREQ(record->itemName.GetText(), "$ViewMapLayout");
    EXPECT_EQ(record->recordIndex, 1);
    procedures.insert(record->procedureName.GetText());
  }
  EXPECT_EQ(procedures, (std::set<std::string>{"CLICK", "GO"}));
  // Shows that the layout really changed, so that the comparison after the restore means
  // something.
  EXPECT_NE(Instances(navigator, "$ViewMapLayout"), clean);
  EXPECT_TRUE(m_app->RestoreCleanItems(navigator));
  EXPECT_EQ(Instances(navigator, "$ViewMapLayout"), clean);
  NoteClose(navigator);
}

TEST_F(NoteInstrumentationTest, AScriptRecordThatWouldPass64KIsKeptWithAMessage) {
  std::string source = "Sub Click\n";
  // Each line is a call of W in two bytes of source. The source has only 10,032 bytes, so the
  // record built here fits its 16-bit length easily, and it is the instrumented script that grows
  // too large.
  for (int line = 0; line < 5000; ++line) source += "W\n";
  source += "End Sub\nSub W\nEnd Sub\n";
  const NOTEHANDLE form = Compiled(NOTE_CLASS_FORM, "$Body", TYPE_COMPOSITE, {Buttons({source})});
  const std::vector<Bytes> clean = Instances(form, "$Body");
  m_app->InstrumentNote(form, 0);
  // The body stays byte for byte as it was, and the failure shows only as a message in the
  // profile.
  EXPECT_EQ(Instances(form, "$Body"), clean);
  ASSERT_EQ(Profile().messages.size(), 1u);
  // rfind from position 0 tests for a prefix, so the text after it may vary.
  EXPECT_EQ(std::string(Profile().messages[0].GetText()).rfind("Instrument failed: Hotspot > 64k: (1) ", 0), 0u)
      << Profile().messages[0].GetText();
  NoteClose(form);
}

// Whatever its class, an instrumented note saved internally gets its clean code back.
TEST_F(NoteInstrumentationTest, ARestoredNoteHoldsItsCleanCodeAndNoModuleIdItems) {
  const NOTEHANDLE note = Library();
  const std::vector<Bytes> clean = Instances(note, "$ScriptLib_O");
  m_app->InstrumentNote(note, 0);
  // If instrumenting had changed nothing, the restore below would pass without doing anything.
  ASSERT_NE(Instances(note, "$ScriptLib_O"), clean);
  EXPECT_TRUE(m_app->RestoreCleanItems(note));
  EXPECT_EQ(Instances(note, "$ScriptLib_O"), clean);
  // Module-id items are recognised by the _KRV in their names; restoring has to remove them along
  // with the instrumented code.
  for (const auto& item : rivov::testkit::DumpItems(note)) EXPECT_EQ(item.name.find("_KRV"), std::string::npos);
  NoteClose(note);
}

}  // namespace

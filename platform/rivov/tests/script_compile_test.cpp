// Compiling design notes: each kind of script source gives its object-code items, which
// load back with the source's procedures and write back to the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

// Puts script source into the items of a fresh note, compiles the note and reads the object code
// back. ScriptCompileTest owns the database and note, and its Instances and Joined turn stored
// items into bytes that ReadScriptModule loads and WriteScriptModule must reproduce exactly.
// ScriptFrontEndTest runs the same path with a front end named in the environment, for syntax
// errors and calls between procedures. Record, Hotspot and Records build and split the rich-text
// records that carry source and object code. The source below is shared by many tests; its markers
// split it into sections and give their line bases.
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
  // Clears the forced compile status first, since it would outlast this test, then closes the note
  // before the database it belongs to.
  void TearDown() override {
    RivovTestSetCompileStatus(NOERROR);
    NoteClose(note_);
    DbClose(db_);
  }
  // Appending the same name again adds another instance instead of replacing the first, which is
  // how tests build a source split over several items.
  void AppendText(const std::string& name, const std::string& text) {
    ASSERT_EQ(ItemAppend(note_, 0, name.c_str(), 0, TYPE_TEXT, text.data(), static_cast<uint32_t>(text.size())),
              NOERROR);
  }
  // The values (after the type word) of every instance of `name`, and their types.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Instances(const std::string& name) {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> found;
    // A dumped value starts with its 16-bit type word, which is split off here so that offsets in
    // the tests count from the item's own data.
    for (const ItemDump& item : DumpItems(note_))
      if (item.name == name)
        found.push_back({rivov::ReadU16(item.value.data()), {item.value.begin() + 2, item.value.end()}});
    return found;
  }
  // Puts the instances together in stored order with nothing between them, as needed when object
  // code is written in pieces.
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
  // The header word holds the offset of the first entry, and the word 4 bytes into an entry holds
  // the next one; offset 0 ends the chain. The size check stops the walk before an entry that
  // would run past the symbol table.
  for (uint16_t id = HeaderWord(module, kHeadProcedures); id && id + kProcedureEntrySize <= symbols.size();
       id = rivov::ReadU16(symbols.data() + id + 4)) {
    // The word at 8 is the name's offset in the string table, whose character count sits in the
    // two bytes before it. Characters take two bytes and only the low one is kept: for offset 10
    // the count is at 8 and the characters are at 10, 12, 14 and so on.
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
  // The pairs are spelled out because no single rule covers them: $Script gains a dollar sign
  // while $ViewScript does not, an action keeps its number, and a field's script loses one dollar
  // sign.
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
  // Lists Amount as a field of the note, to go with the $$Amount source below.
  ASSERT_EQ(ItemTextListCreate(note_, "$Fields", "Amount", 0xFFFF), NOERROR);
  for (const Case& c : cases) AppendText(c.source, kBody);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  for (const Case& c : cases) {
    auto instances = Instances(c.object);
    ASSERT_EQ(instances.size(), 1u) << c.object;
    EXPECT_EQ(instances[0].first, TYPE_LSOBJECT) << c.object;
    std::unique_ptr<ScriptModule> module;
    ASSERT_EQ(ReadScriptModule(instances[0].second.data(), instances[0].second.size(), &module), NOERROR) << c.object;
    // Sub New belongs to the class, so it is not on the module-level chain; the class itself shows
    // in the header's count below.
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
  // The 32-bit value 84 bytes into a procedure's symbol entry is the offset of its code in the
  // byte-code section. That code opens with a line opcode followed by a 16-bit line number.
  const uint8_t* body = module->byteCode.data.data() + rivov::ReadU32(module->symbols.data.data() + init + 84);
  EXPECT_EQ(body[0], kOpLine);
  EXPECT_EQ(rivov::ReadU16(body + 1), 41);
}

TEST_F(ScriptCompileTest, RecompileReplacesObjectCodeAndLeavesOtherItems) {
  AppendText("$ScriptLib", kBody);
  AppendText("Other", "kept");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  const std::vector<uint8_t> first = Joined("$ScriptLib_O");
  // The second run must replace the object item: a second instance would double the joined code
  // and break both checks below.
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  EXPECT_EQ(Instances("$ScriptLib_O").size(), 1u);
  EXPECT_EQ(Joined("$ScriptLib_O"), first);
  EXPECT_EQ(Instances("Other").size(), 1u);
}

TEST_F(ScriptCompileTest, LargeAgentIsWrittenInTextPiecesWithTheExtendedAction) {
  std::string source = "Sub Initialize\n";
  for (int i = 0; i < 30000; ++i) source += "  x = 1\n";
  source += "End Sub\n";
  // The source is 15 + 30000 * 8 + 8 = 240023 bytes, so it takes five items, the last of 23 bytes.
  // The first cut falls inside a line, as 15 + 7498 * 8 = 59999 leaves one character of the next
  // line in the first piece. The compiler must therefore join pieces without adding a line break.
  for (size_t at = 0; at < source.size(); at += 60000) AppendText("$AgentHScript", source.substr(at, 60000));
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  auto pieces = Instances("$AgentHScript_O");
  ASSERT_GE(pieces.size(), 2u);
  for (auto& [type, value] : pieces) {
    // Code too large for one item is stored as text items, not as TYPE_LSOBJECT, and loads only
    // after its pieces are joined.
    EXPECT_EQ(type, TYPE_TEXT);
    EXPECT_LE(value.size(), LS_OBJECT_PIECE_MAX);
  }
  auto extended = Instances("$AssistAction_Ex");
  ASSERT_EQ(extended.size(), 1u);
  EXPECT_EQ(extended[0].first, TYPE_LSOBJECT);
  // With the code held elsewhere, this item is only the 14-byte prefix: an empty action record 81
  // 02, the signature 85 FF, the length 12 for the 14 bytes less the first two, and eight zero
  // bytes where a script length would stand.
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
  // The source would compile, so the missing object item below shows that a forced failure stores
  // nothing.
  RivovTestSetCompileStatus(STATUS_SCRIPT_SYNTAX);
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, nullptr, nullptr), STATUS_SCRIPT_SYNTAX);
  EXPECT_TRUE(Instances("$ScriptLib_O").empty());
}

TEST_F(ScriptCompileTest, LoadScriptItemJoinsInstances) {
  AppendText("$ScriptLib", "Sub A\n");
  AppendText("$ScriptLib", "End Sub\n");
  DHANDLE text = 0;
  // The 7 is there to be overwritten: the call must set the reserved value to 0. The last call
  // passes null for it and still reports the missing item.
  uint32_t length = 0, reserved = 7;
  ASSERT_EQ(LSLoadScriptItem(note_, "$ScriptLib", 10, &text, &length, &reserved), NOERROR);
  EXPECT_EQ(std::string(static_cast<const char*>(MemLock(text)), length), "Sub A\nEnd Sub\n");
  EXPECT_EQ(reserved, 0u);
  // The caller owns the returned handle, and it is unlocked before it is freed.
  MemUnlock(text);
  MemFree(text);
  EXPECT_EQ(LSLoadScriptItem(note_, "$Missing", 8, &text, &length, nullptr), STATUS_ITEM_NOT_FOUND);
}

// With the test front end checking syntax first: its syntax error in one source answers
// 12051 with its line and text while the other sources still compile.
class ScriptFrontEndTest : public ScriptCompileTest {
 protected:
  void SetUp() override {
    ScriptCompileTest::SetUp();
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsfrontfix"), NOERROR);
  }
  // Resets the front-end setting before the base class closes the note and the database.
  void TearDown() override {
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
    ScriptCompileTest::TearDown();
  }
  // Static, so that it can be passed as a plain function pointer; the vector to fill comes through
  // the context. An error becomes its line, text and item name in one string, and NOERROR lets the
  // compile go on.
  static STATUS Collect(const LSCOMPILE_ERRORINFO* info, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(info->line) + " " + info->error_text +
                                                               " " + info->file_name);
    return NOERROR;
  }
};

TEST_F(ScriptFrontEndTest, SourcesTheFrontEndPassesCompile) {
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
  // The library must be saved before the compile, because its handle is closed and the Use
  // statement has only the stored note to find.
  ASSERT_EQ(NoteSave(library, 0), NOERROR);
  NoteClose(library);
  // The title is written in lower case here and as "Helpers" in the library note, so the lookup
  // must ignore case.
  AppendText("$ScriptLib", "Use \"helpers\"\nSub Initialize\n  Call Greet\nEnd Sub\n");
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
  // The word 6 bytes before the procedure's entry holds the offset of its owner, whose first word
  // is its kind. Together with the foreign flag this shows that Greet is a reference into the used
  // library and not a local procedure.
  EXPECT_EQ(rivov::ReadU16(symbols.data() + rivov::ReadU16(symbols.data() + greet - 6)), kKindUsedModule);
  EXPECT_EQ(std::vector<uint8_t>(body + 6, body + 9), (std::vector<uint8_t>{kOpCallProc, kOpStmtSep, kOpEndSub}));
}

TEST_F(ScriptFrontEndTest, SyntaxErrorReportsLineAndCompilesTheRest) {
  AppendText("$ScriptLib", "Sub Initialize\n  Syntax!\nEnd Sub\n");
  AppendText("$DBScript", kBody);
  std::vector<std::string> errors;
  // The overall status reports the failure, yet the other source must still be compiled in the
  // same run.
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), STATUS_SCRIPT_SYNTAX);
  EXPECT_EQ(errors, std::vector<std::string>{"2 Unexpected: Syntax! $ScriptLib"});
  EXPECT_TRUE(Instances("$ScriptLib_O").empty());
  EXPECT_EQ(Instances("$DBScript_O").size(), 1u);
}

TEST_F(ScriptFrontEndTest, MissingFrontEndIsAFailure) {
  // Replaces the name set by the fixture with one that cannot be loaded. The compile must fail
  // then, even though this source is valid, and not quietly skip the syntax check.
  ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "nlsnosuchfrontend"), NOERROR);
  AppendText("$ScriptLib", kBody);
  EXPECT_EQ(NSFNoteLSCompile(db_, note_, 0), STATUS_HOST_LIBRARY_MISSING);
}

// A record: its signature, a 16-bit length word when the signature's high byte is 0xFF,
// then `body`, padded to even length.
std::vector<uint8_t> Record(uint16_t signature, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> record{static_cast<uint8_t>(signature), static_cast<uint8_t>(signature >> 8)};
  if ((signature >> 8) == 0xFF) {
    // The length counts the signature and the length word too, so a body of 8 bytes gives 12.
    rivov::AppendU16(&record, static_cast<uint16_t>(4 + body.size()));
  } else {
    // In the short form the length takes the place of the signature's high byte: an empty 0x0081
    // record is the bytes 81 02. The body may have at most 252 bytes, since a length of 0xFF would
    // read as the long form.
    record[1] = static_cast<uint8_t>(2 + body.size());
  }
  record.insert(record.end(), body.begin(), body.end());
  // The padding byte is not counted in the length, so a reader has to round up to find the next
  // record.
  if (record.size() & 1) record.push_back(0);
  return record;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A hotspot begin (V4) of type 3 with `flags` and `data`.
std::vector<uint8_t> Hotspot(uint32_t flags, const std::string& data) {
  std::vector<uint8_t> body;
  rivov::AppendU16(&body, 3);
  // The flags go in low word first, then the data length. Four header bytes and these eight put
  // the data at offset 12 of the record.
  rivov::AppendU16(&body, static_cast<uint16_t>(flags));
  rivov::AppendU16(&body, static_cast<uint16_t>(flags >> 16));
  rivov::AppendU16(&body, static_cast<uint16_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  return Record(0xFFAD, body);
}

// The records of every instance of `name` after the type word, each with its signature.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records(const std::vector<uint8_t>& value) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records;
  for (size_t at = 0; at + 2 <= value.size();) {
    // A second byte of 0xFF marks the long form with its length in the next word; otherwise that
    // byte is itself the length. The lengths are used as read, so the value must consist of
    // complete records.
    const bool word = value[at + 1] == 0xFF;
    const size_t length = word ? rivov::ReadU16(value.data() + at + 2) : value[at + 1];
    records.push_back({word ? rivov::ReadU16(value.data() + at) : value[at],
                       std::vector<uint8_t>(value.begin() + at, value.begin() + at + length)});
    // Steps over the padding byte after an odd length. The copy above leaves it out, so sizes
    // compare with the recorded lengths.
    at += length + (length & 1);
  }
  return records;
}

// Uses EXPECT because ASSERT can only stand in a function that returns void.
std::unique_ptr<ScriptModule> Loaded(const std::vector<uint8_t>& code) {
  std::unique_ptr<ScriptModule> module;
  EXPECT_EQ(ReadScriptModule(code.data(), code.size(), &module), NOERROR);
  return module;
}

TEST_F(ScriptCompileTest, ActionRecordSourceCompilesIntoTheExtendedActionItem) {
  const std::string source = "Sub Initialize\n  x = 1\nEnd Sub\n";
  std::vector<uint8_t> action = Record(0x0081, {});
  // An eight-byte head comes before the source, with the source length at 4. The source has 15 + 8
  // + 8 = 31 bytes, so the record's length is 4 + 8 + 31 = 43, padded to 44.
  std::vector<uint8_t> script(8, 0);
  rivov::PutU16(&script, 4, static_cast<uint16_t>(source.size()));
  script.insert(script.end(), source.begin(), source.end());
  const std::vector<uint8_t> record = Record(0xFF85, script);
  action.insert(action.end(), record.begin(), record.end());
  ASSERT_EQ(ItemAppend(note_, 0, "$AssistAction", 13, TYPE_ACTION, action.data(), static_cast<uint32_t>(action.size())),
            NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  auto extended = Instances("$AssistAction_Ex");
  ASSERT_EQ(extended.size(), 1u);
  EXPECT_EQ(extended[0].first, TYPE_LSOBJECT);
  const std::vector<uint8_t>& code = extended[0].second;
  ASSERT_GT(code.size(), 14u);
  // The prefix is an empty action record; its lengths count the whole value.
  EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + 4), (std::vector<uint8_t>{0x81, 0x02, 0x85, 0xFF}));
  EXPECT_EQ(rivov::ReadU16(code.data() + 4), code.size() - 2);
  EXPECT_EQ(rivov::ReadU16(code.data() + 10), code.size() - 14);
  // The value is loaded with its 14-byte prefix, and writing the module must give that prefix back
  // as well.
  auto module = Loaded(code);
  EXPECT_EQ(ProcedureNames(*module), std::vector<std::string>{"INITIALIZE"});
  std::vector<uint8_t> again;
  ASSERT_EQ(WriteScriptModule(module.get(), &again), NOERROR);
  EXPECT_EQ(again, code);
  EXPECT_EQ(Instances("$AssistAction")[0].second, action);  // the source record stays
}

TEST_F(ScriptCompileTest, ScriptHotspotsGetTheirObjectCodeRecordAfterThem) {
  const std::vector<uint8_t> paragraph = Record(0x0081, {});
  const std::vector<uint8_t> script = Hotspot(0x100, "Sub Click\n  x = 1\nEnd Sub\n");
  // Object code left from an earlier compile. It must be replaced, not kept beside the new record,
  // so five records go in and five come out.
  const std::vector<uint8_t> stale = Record(0xFFB1, std::vector<uint8_t>(8, 0));
  const std::vector<uint8_t> formula = Hotspot(0x10, "@Command([FileSave])");
  std::vector<uint8_t> body;
  // Looping over pointers avoids copying the vectors. The paragraph at both ends shows that
  // records around the hotspots come through unchanged.
  for (const auto* record : {&paragraph, &script, &stale, &formula, &paragraph}) body.insert(body.end(), record->begin(), record->end());
  ASSERT_EQ(ItemAppend(note_, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  const auto records = Records(Joined("$Body"));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].second, paragraph);
  EXPECT_EQ(records[1].second, script);
  ASSERT_EQ(records[2].first, 0xFFB1);
  const std::vector<uint8_t>& code = records[2].second;
  // The object record has a 4-byte header and 8 fixed bytes, the first four of which hold the code
  // length. The module starts at 12, and the tests below strip the same 12 bytes before loading.
  ASSERT_EQ(rivov::ReadU32(code.data() + 4), code.size() - 12);
  EXPECT_EQ(ProcedureNames(*Loaded({code.begin() + 12, code.end()})), std::vector<std::string>{"CLICK"});
  EXPECT_EQ(records[3].second, formula);  // a formula hotspot gets no object code
  EXPECT_EQ(records[4].second, paragraph);
  // Compiling again gives the same rich text.
  const std::vector<uint8_t> first = Joined("$Body");
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  EXPECT_EQ(Joined("$Body"), first);
}

// A source that ends with its NUL (a script item's pieces, a hotspot's data) compiles as
// the same source without it.
TEST_F(ScriptCompileTest, SourcesEndingInTheirNulCompile) {
  // The NUL is added as a character because a string literal's own terminator would not become
  // part of the string.
  const std::string first = std::string("Sub Initialize\n  x = 1\nEnd Sub\n") + '\0';
  // Two NULs here and one at the end of the first piece, which lands in the middle of the joined
  // source. Finding both procedures shows that the NULs are dropped from each piece, not just from
  // the end of the whole.
  const std::string second = std::string("Sub Other\nEnd Sub\n") + '\0' + '\0';
  for (const std::string* piece : {&first, &second})
    ASSERT_EQ(ItemAppend(note_, 0, "$ScriptLib", 10, TYPE_TEXT, piece->data(), static_cast<uint32_t>(piece->size())),
              NOERROR);
  const std::vector<uint8_t> button = Hotspot(0x100, std::string("Sub Click\n  x = 1\nEnd Sub\n") + '\0');
  ASSERT_EQ(ItemAppend(note_, 0, "$Body", 5, TYPE_COMPOSITE, button.data(), static_cast<uint32_t>(button.size())),
            NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  EXPECT_EQ(ProcedureNames(*Loaded(Joined("$ScriptLib_O"))), (std::vector<std::string>{"INITIALIZE", "OTHER"}));
  const auto records = Records(Joined("$Body"));
  ASSERT_EQ(records.size(), 2u);
  ASSERT_EQ(records[1].first, 0xFFB1);
  EXPECT_EQ(ProcedureNames(*Loaded({records[1].second.begin() + 12, records[1].second.end()})),
            std::vector<std::string>{"CLICK"});
}

TEST_F(ScriptCompileTest, NavigatorScriptActionsGetTheirObjectCodeRecordAfterThem) {
  // A view-map action: fixed part of 72 bytes (type at 12, string length at 14), then the string.
  auto action = [](uint16_t type, const std::string& text) {
    // The 68 bytes and the 4-byte record header make the fixed part of 72, so offsets 8 and 10
    // here are 12 and 14 in the record.
    std::vector<uint8_t> body(68, 0);
    rivov::PutU16(&body, 8, type);
    rivov::PutU16(&body, 10, static_cast<uint16_t>(text.size()));
    body.insert(body.end(), text.begin(), text.end());
    return Record(0xFFBA, body);
  };
  const std::vector<uint8_t> script = action(5, "Sub Click\n  x = 1\nEnd Sub\n");
  // An action of another type with no text. It must pass through unchanged and get no object
  // record, so two records become three.
  const std::vector<uint8_t> link = action(2, "");
  std::vector<uint8_t> layout = script;
  layout.insert(layout.end(), link.begin(), link.end());
  ASSERT_EQ(ItemAppend(note_, 0, "$ViewMapLayout", 14, TYPE_VIEWMAP_LAYOUT, layout.data(),
                       static_cast<uint32_t>(layout.size())),
            NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(db_, note_, 0), NOERROR);
  auto instances = Instances("$ViewMapLayout");
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_EQ(instances[0].first, TYPE_VIEWMAP_LAYOUT);
  const auto records = Records(instances[0].second);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].second, script);
  ASSERT_EQ(records[1].first, 0xFFB1);
  EXPECT_EQ(ProcedureNames(*Loaded({records[1].second.begin() + 12, records[1].second.end()})),
            std::vector<std::string>{"CLICK"});
  EXPECT_EQ(records[2].second, link);
}

TEST_F(ScriptFrontEndTest, HotspotWithASyntaxErrorKeepsItsOldObjectCode) {
  const std::vector<uint8_t> broken = Hotspot(0x100, "Sub Click\n  Syntax!\nEnd Sub\n");
  const std::vector<uint8_t> old = Record(0xFFB1, std::vector<uint8_t>(8, 0));
  const std::vector<uint8_t> good = Hotspot(0x100, "Sub Click\n  Call Click\nEnd Sub\n");
  std::vector<uint8_t> body;
  // The failed hotspot keeps the object record that follows it, while the good one gains a new
  // record. That makes four: broken, old, good and the new code.
  for (const auto* record : {&broken, &old, &good}) body.insert(body.end(), record->begin(), record->end());
  ASSERT_EQ(ItemAppend(note_, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  std::vector<std::string> errors;
  EXPECT_EQ(NSFNoteLSCompileExt(db_, note_, 0, Collect, &errors), STATUS_SCRIPT_SYNTAX);
  // The line counts within the hotspot's own source, and the name reported is that of the
  // rich-text item holding it.
  EXPECT_EQ(errors, std::vector<std::string>{"2 Unexpected: Syntax! $Body"});
  const auto records = Records(Joined("$Body"));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].second, old);
  EXPECT_EQ(records[3].first, 0xFFB1);
}

}  // namespace

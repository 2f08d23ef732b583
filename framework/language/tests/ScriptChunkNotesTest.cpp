// Chunk trees stored as chunk notes in a real database and loaded back: every chunk one
// note, each a response to its parent's note, parameters apart from the other children.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "language/chunks/ScriptChunk.h"
#include "language/chunks/ScriptChunkBuilder.h"
#include "rivov/rivov.h"

namespace {

// Covers constants, variables, external functions, classes with members and methods, types and
// procedures, so that one round trip exercises the different chunk classes and their nesting.
const char kLibrary[] =
    "Option Public\n"
    "Use \"Shared Code\"\n"
    "Const LIMIT = 10\n"
    "Dim counter As Integer\n"
    "Declare Function GetTick Lib \"kernel\" (ByVal n As Long) As Long\n"
    "Private Class Account As Ledger\n"
    "  Public balance As Currency\n"
    "  Sub Deposit(amount As Currency, note$)\n"
    "    Dim before As Currency\n"
    "    before = balance\n"
    "    balance = balance + amount\n"
    "  End Sub\n"
    "  Function Describe() As String\n"
    "    Describe = \"Account\"\n"
    "  End Function\n"
    "End Class\n"
    "Type Point\n"
    "  x As Integer\n"
    "  y As Integer\n"
    "End Type\n"
    "Sub Initialize\n"
    "  counter = 0\n"
    "End Sub\n";

class ChunkNotes : public rivov::testkit::PlatformTest {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, which is why it checks the
  // handle before closing.
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("chunks.nsf");
    ASSERT_NE(db_, NULLHANDLE);
  }
  void TearDown() override {
    if (db_) DbClose(db_);
  }

  // Saves the tree and answers the root note's id.
  NOTEID Save(CScriptChunkImpl& root) {
    // Save hands back the root note open, so it is closed here once its id has been read. The
    // check is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(root.Save(db_, NULLHANDLE, &note), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // Fills a root that the caller has made, so the caller chooses its class. The note is opened
  // with its response table because child chunks are stored as responses.
  void Load(NOTEID id, CScriptChunkImpl& root) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, OPEN_RESPONSE_ID_TABLE, &note), NOERROR);
    EXPECT_EQ(root.Load(db_, note), 0u);
    NoteClose(note);
  }
  // Calls `visit` for the note and every response below it, with its parent's note id.
  void Walk(NOTEID id, NOTEID parent, const std::function<void(NOTEHANDLE, NOTEID)>& visit) {
    // Visits a note before its responses. The visitor borrows the handle and must not close it.
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, OPEN_RESPONSE_ID_TABLE, &note), NOERROR);
    visit(note, parent);
    DHANDLE responses = NULLHANDLE;
    NoteHeaderGet(note, NOTE_FIELD_RESPONSES, &responses);
    std::vector<NOTEID> children;
    NOTEID child = 0;
    // The first call starts the scan with 1 and later calls continue it with 0; a note without a
    // table skips the loop. The ids are copied out before the note that supplied the table is
    // closed, so the recursion holds no note open.
    for (int first = 1; responses && IdTableScan(responses, first, &child); first = 0) children.push_back(child);
    NoteClose(note);
    for (NOTEID c : children) Walk(c, id, visit);
  }

  DBHANDLE db_ = NULLHANDLE;
};

std::string Str(const CKRVString& text) { return text.GetText(); }

// Declared ahead because trees and lists compare each other in turn.
void ExpectSameTree(const CScriptChunkImpl& saved, const CScriptChunkImpl& loaded, const std::string& where);

void ExpectSameList(const ChunkRefList& saved, const ChunkRefList& loaded, const std::string& where) {
  // Being fatal, this check returns before the loop could index past the shorter list.
  ASSERT_EQ(saved.size(), loaded.size()) << where;
  for (size_t i = 0; i < saved.size(); ++i)
    ExpectSameTree(*saved[i]->chunk, *loaded[i]->chunk, where + "/" + Str(saved[i]->chunk->name));
}

// The where text grows into a path that names the failing chunk, such as
// "module/Account/Deposit(params)/amount".
void ExpectSameTree(const CScriptChunkImpl& saved, const CScriptChunkImpl& loaded, const std::string& where) {
  // Compares the dynamic classes. If they differ, the casts to a reference further down throw
  // std::bad_cast, which also fails the test.
  EXPECT_EQ(typeid(saved), typeid(loaded)) << where;
  EXPECT_EQ(saved.type, loaded.type) << where;
  EXPECT_EQ(Str(saved.name), Str(loaded.name)) << where;
  EXPECT_EQ(Str(saved.decl), Str(loaded.decl)) << where;
  EXPECT_EQ(Str(saved.body), Str(loaded.body)) << where;
  EXPECT_EQ(saved.firstLine, loaded.firstLine) << where;
  EXPECT_EQ(saved.lastLine, loaded.lastLine) << where;
  EXPECT_EQ(saved.sourceBegin, loaded.sourceBegin) << where;
  EXPECT_EQ(saved.sourceEnd, loaded.sourceEnd) << where;
  EXPECT_EQ(saved.scope, loaded.scope) << where;
  EXPECT_EQ(Str(saved.GetDataType()), Str(loaded.GetDataType())) << where;
  if (auto* variable = dynamic_cast<const CVariableChunk*>(&saved)) {
    auto& other = dynamic_cast<const CVariableChunk&>(loaded);
    EXPECT_EQ(variable->isParameter, other.isParameter) << where;
    EXPECT_EQ(variable->sectionLineNumber, other.sectionLineNumber) << where;
  }
  if (auto* constant = dynamic_cast<const CConstantChunk*>(&saved)) {
    EXPECT_EQ(Str(constant->value), Str(dynamic_cast<const CConstantChunk&>(loaded).value)) << where;
  }
  // Parameters are not among the children, so without this step a lost one would go unnoticed.
  if (auto* function = dynamic_cast<const CFunctionChunk*>(&saved))
    ExpectSameList(function->parameters, dynamic_cast<const CFunctionChunk&>(loaded).parameters, where + "(params)");
  ExpectSameList(saved.children, loaded.children, where);
}

TEST_F(ChunkNotes, LibraryTreeSavesAndLoadsEqual) {
  ChunkRefList built;
  ASSERT_EQ(BuildScriptChunks(kLibrary, built), 0u);
  ASSERT_EQ(built.size(), 1u);
  auto* module = static_cast<CModuleChunk*>(built[0]->chunk);
  // Set by hand, since the script text holds no item name, so that the round trip covers this
  // field too.
  module->itemName.SetCString("$ScriptLib");
  // LIMIT, counter, GetTick, Account, Point and Initialize; the Option and Use lines fill lists of
  // the module instead.
  ASSERT_EQ(module->children.size(), 6u);

  const NOTEID root = Save(*module);
  CModuleChunk loaded;
  Load(root, loaded);
  EXPECT_EQ(Str(loaded.itemName), "$ScriptLib");
  ASSERT_EQ(loaded.usedLibs.size(), 1u);
  EXPECT_EQ(Str(loaded.usedLibs[0]), "Shared Code");
  ExpectSameTree(*module, loaded, "module");

  // Every note but the root names its parent note in one $REF of 18 bytes.
  int notes = 0;
  // Walk passes 0 as the parent of the root, which tells the root from the other notes. A return
  // or a failed ASSERT inside the lambda ends just this visit, and the walk goes on.
  Walk(root, 0, [&](NOTEHANDLE note, NOTEID parent) {
    ++notes;
    std::vector<std::string> refs;
    // The first two bytes of the dumped value are skipped; the 18 that remain are a 2-byte count
    // and a 16-byte id.
    for (const auto& item : rivov::testkit::DumpItems(note))
      if (item.name == "$REF") refs.emplace_back(item.value.begin() + 2, item.value.end());
    if (parent == 0) {
      EXPECT_TRUE(refs.empty());
      return;
    }
    ASSERT_EQ(refs.size(), 1u);
    ASSERT_EQ(refs[0].size(), 18u);
    ORIGINATORID oid{};
    ASSERT_EQ(NoteInfoById(db_, parent, &oid, nullptr, nullptr), NOERROR);
    // The length is given because a string made from the bare literal would end at its zero byte.
    EXPECT_EQ(refs[0].substr(0, 2), std::string("\x01\x00", 2));
    // The link equals the first 16 bytes of the parent's originator id; what follows them in the
    // structure is not part of it.
    EXPECT_EQ(std::memcmp(refs[0].data() + 2, &oid, 16), 0);
    char form[16] = {};
    ItemGetText(note, "FORM", form, sizeof form);
    EXPECT_STREQ(form, "chunk");
  });
  // At least 15: the root and its 6 children, n and the return value of GetTick, the 3 members of
  // Account, and amount, note$ and before in Deposit.
  EXPECT_GE(notes, 15);
  for (ChunkRef* ref : built) DestroyChunkRef(ref);
}

TEST_F(ChunkNotes, ResponsesOfTypesWithoutAClassAreSkipped) {
  CModuleChunk module;
  // A chunk made by hand is linked both ways: the constructor takes the parent's ref, and the
  // parent's children get the chunk's own.
  auto* sub = new CFunctionChunk(module.selfRef, CHUNK_SUB);
  sub->name.SetCString("Lines");
  sub->body.SetCString("Sub Lines\n  Print 1\nEnd Sub");
  module.children.push_back(sub->selfRef);
  NOTEHANDLE rootNote = NULLHANDLE;
  ASSERT_EQ(module.Save(db_, NULLHANDLE, &rootNote), 0u);
  for (int32_t type : {CHUNK_HEADER, CHUNK_UNKNOWN}) {
    // The stray has no parent chunk; only the root note passed to Save ties it to the tree, so
    // that note stays open until both strays are saved.
    CScriptChunkImpl stray(nullptr, type);
    EXPECT_EQ(stray.Save(db_, rootNote, nullptr), 0u);
  }
  NOTEID root = 0;
  NoteHeaderGet(rootNote, NOTE_FIELD_ID, &root);
  NoteClose(rootNote);

  CModuleChunk loaded;
  Load(root, loaded);
  // The root note has three responses, yet only the Sub comes back, and skipping the others does
  // not make Load fail.
  ASSERT_EQ(loaded.children.size(), 1u);
  EXPECT_EQ(Str(loaded.children[0]->chunk->body), "Sub Lines\n  Print 1\nEnd Sub");
}

TEST_F(ChunkNotes, SaveReportsTheFirstFailure) {
  CScriptChunkImpl chunk(nullptr, CHUNK_NOTE);
  chunk.body.SetCString(std::string(70000, 'x').c_str());  // more than one text item holds
  // Any nonzero status will do; the test does not fix which one.
  EXPECT_NE(chunk.Save(db_, NULLHANDLE, nullptr), 0u);
}

}  // namespace

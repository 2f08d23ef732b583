// The string table's checked texts, entry walk and indexes; symbol identifiers through the
// extension table; the chain walk with its guards; and the line-number table.
#include <gtest/gtest.h>

#include <vector>

#include "ModuleBytes.h"
#include "data_dir.h"
#include "objectcode/module/ScriptModule.h"
#include "objectcode/tables/AssertionError.h"
#include "objectcode/tables/SymbolWalker.h"

namespace {

using namespace objectcode_test;

// Checks how a module's tables are read: strings by identifier and by walking, symbols by offset
// or through the extension table, chains by the walker, and line numbers by key. `Load` turns
// hand-made string and symbol bytes into a loaded `m_module`, and `Visits` then walks its symbols
// and records what was seen. A test may call `Load` several times, with each call replacing the
// contents before it. The string and line-number tests mostly fill a table directly and need no
// module.
class TablesTest : public rivov::testkit::PlatformTest {
 protected:
  // Loads a hand-made module; the header's words at `roots` head chains.
  void Load(const Bytes& strings, const Bytes& symbols, std::vector<std::pair<uint32_t, uint16_t>> roots = {},
            const Bytes& extended = {}) {
    Bytes header(300);
    for (const auto& [at, value] : roots) PutWord(header, at, value);
    const Bytes value = HandMadeModule(header, strings, symbols, extended);
    const CObjectCodeStatus status = m_module.Load(value.data(), static_cast<uint32_t>(value.size()));
    // A fatal assertion in a helper ends the helper only, so after a failed load the calling test
    // still goes on.
    ASSERT_TRUE(status.IsOk()) << status.Describe().GetText();
  }
  // The visits of a walk from `first`, as {identifier, kind, parent}.
  std::vector<std::vector<uint32_t>> Visits(uint32_t first, bool* broken) {
    std::vector<std::vector<uint32_t>> visits;
    const CSymbolTableView view = m_module.GetSymbolView();
    SymbolWalker walker(view);
    // The walk starts with parent 0, which is therefore what entries of the outermost chain
    // report. Returning true lets it continue.
    walker.Walk(first, 0, [&](const SymbolVisit& v) {
      visits.push_back({v.identifier, v.kind, v.parent});
      return true;
    });
    *broken = walker.IsBroken();
    return visits;
  }
  CLSScriptModule m_module;
};

TEST_F(TablesTest, GetStringChecksTheIdentifier) {
  Bytes strings;
  AppendString(strings, "Hello");                 // text at 4, 10 bytes, terminator at 14
  const uint32_t last = AppendString(strings, "ab");  // at 20
  // Each damaged table is a copy with a single changed word, so that one check alone can be
  // responsible for the message.
  Bytes noTerminator = strings;
  PutWord(noTerminator, last + 4, 0x41);
  Bytes tooLong = strings;
  // The count word lies 2 bytes before the text. 40 characters need 80 bytes, far more than follow
  // offset 20.
  PutWord(tooLong, last - 2, 40);
  // Identifiers are text positions on a 4-byte boundary with a 4-byte entry head before them,
  // which rules out both 6 and 0. The table is 28 bytes long, so 40 is on a boundary but out of
  // bounds.
  const struct {
    const Bytes* table;
    uint32_t identifier;
    const char* message;
  } kCases[] = {
      {&strings, 6, "Bad String Offset : 6 - Bad boundry"},
      {&strings, 0, "Bad String Offset : 0 - Bad boundry"},
      {&strings, 40, "Bad String Offset : 40 - out of bounds"},
      {&tooLong, last, "Bad String Offset : 20 - Too short"},
      {&noTerminator, last, "Bad String Offset : 20 - No NULL terminator"},
      {&strings, 4, nullptr},
  };
  for (const auto& c : kCases) {
    CStringTable table;
    ASSERT_TRUE(table.SetData(*c.table));
    if (!c.message) {
      EXPECT_EQ(table.GetString(c.identifier), u"Hello");
      continue;
    }
    try {
      table.GetString(c.identifier);
      // Reached only if `GetString` returned without throwing.
      ADD_FAILURE() << c.message;
    } catch (const CAssertionError& error) {
      EXPECT_STREQ(error.GetMessage().GetText(), c.message);
    }
  }
}

TEST_F(TablesTest, EntriesArePaddedToFourBytesAndACorruptOneIsCountedAndSkipped) {
  Bytes strings;
  const uint32_t two = AppendString(strings, "ab");
  const uint32_t one = AppendString(strings, "c");
  const uint32_t empty = AppendString(strings, "");
  const uint32_t broken = AppendString(strings, "xyz");
  const uint32_t after = AppendString(strings, u"\u00e9t\u00e9");
  // The identifiers come out as 4, 16, 24, 32 and 44. Each difference is the length of the earlier
  // entry: head, text, terminator and padding.
  EXPECT_EQ(one - two, 12u);   // count 2: 4 + 4 + 2 + 2 padding
  EXPECT_EQ(empty - one, 8u);  // count 1: no padding
  EXPECT_EQ(broken - empty, 8u);
  // The three characters take 6 bytes, so the terminator of this entry is the word at `broken` +
  // 6. Its count stays right, which lets the walk find the next entry.
  PutWord(strings, broken + 6, 0x41);  // no terminator
  CStringTable table;
  ASSERT_TRUE(table.SetData(strings));
  std::vector<uint32_t> visited;
  // The result counts all five entries, but the callback sees four. Code that needs the number of
  // usable texts has to count in the callback.
  EXPECT_EQ(table.ForEachEntry([&](uint32_t entry, uint16_t kind, const CKRVString&) {
    EXPECT_EQ(kind, 0xFFFF);
    // The walk passes the start of the entry; the identifier is the text position, 4 bytes further
    // on.
    visited.push_back(entry + 4);
    return true;
  }), 5u);
  EXPECT_EQ(visited, (std::vector<uint32_t>{two, one, empty, after}));
  EXPECT_STREQ(table.GetNameAt(two).GetText(), "ab");
  EXPECT_STREQ(table.GetNameAt(empty).GetText(), "");
  // `GetNameAt` answers an empty text where `GetString` would throw, so an empty result may mean
  // an empty name or a bad identifier.
  EXPECT_STREQ(table.GetNameAt(broken).GetText(), "");
  EXPECT_STREQ(table.GetNameAt(after).GetText(), table.GetStringText(after).GetText());
  EXPECT_STREQ(table.GetNameAt(after).GetText(), "\x82t\x82");  // LMBCS, not the units
  EXPECT_STREQ(table.GetNameAt(0xFFFF).GetText(), "");
  EXPECT_STREQ(table.GetNameAt(two + 2).GetText(), "");  // inside a text
  uint32_t offset = 0;
  EXPECT_TRUE(table.FindText("c", &offset));
  // The offset found is the identifier of the text, 16, and not the start of its entry at 12.
  EXPECT_EQ(offset, one);
  // An entry whose callback returns false ends the walk and is not counted itself.
  EXPECT_EQ(table.ForEachEntry([](uint32_t, uint16_t, const CKRVString&) { return false; }), 0u);
}

TEST_F(TablesTest, SecondWindowOfTheStringTableIsWalked) {
  Bytes first, second;
  AppendString(first, "one");
  const uint32_t inSecond = AppendString(second, "two");
  const Bytes value = StreamBuilder().Header().Piece(3, 0, first).Piece(3, 0x10000, second).Get();
  ASSERT_TRUE(m_module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
  // The first window holds 12 bytes; the walk has to go from there to 0x10000 without counting
  // anything in the gap.
  EXPECT_EQ(m_module.GetStringTable().ForEachEntry([](uint32_t, uint16_t, const CKRVString&) { return true; }), 2u);
  // Identifiers in the second window include its base, here 0x10000 + 4.
  EXPECT_STREQ(m_module.GetStringTable().GetNameAt(0x10000 + inSecond).GetText(), "two");
}

TEST_F(TablesTest, IdentifiersTranslateThroughTheExtendedTable) {
  Bytes strings, symbols(4);
  const uint32_t name = AppendString(strings, "Far");
  const uint32_t entry = AppendEntry(symbols, 3, 16);
  PutWord(symbols, entry + 8, static_cast<uint16_t>(name));
  PutWord(symbols, entry + 10, 77);
  Bytes extended(20 * 4);
  // Slot 3 holds the entry's real offset, 4. With the extension loaded, identifier 3 leads there;
  // without it, the identifier is the offset itself.
  PutDword(extended, 3 * 4, entry);
  for (const bool withExtension : {false, true}) {
    Load(strings, symbols, {}, withExtension ? extended : Bytes());
    const CSymbolTableView view = m_module.GetSymbolView();
    const uint32_t identifier = withExtension ? 3 : entry;
    uint16_t kind = 0, nameWord = 0;
    EXPECT_TRUE(view.GetKind(identifier, &kind));
    EXPECT_EQ(kind, 3);
    EXPECT_TRUE(view.GetNameIndex(identifier, &nameWord));
    EXPECT_STREQ(m_module.GetStringTable().GetNameAt(nameWord).GetText(), "Far");
    // 4 + 200 lies beyond the 20-byte symbol table, and the read must fail in both rounds,
    // translated or not.
    EXPECT_FALSE(view.Word(identifier, 200, &kind));  // past the table
  }
}

TEST_F(TablesTest, WalkVisitsChainsAndStopsWhereItMust) {
  // 4 variable -> 20 skipped -> 36 chain end -> 52 never reached; a sub at 68 with a local.
  Bytes symbols(4);
  const uint32_t variable = AppendEntry(symbols, 3, 16);
  const uint32_t skipped = AppendEntry(symbols, 0, 16);
  const uint32_t end = AppendEntry(symbols, 22, 16);
  const uint32_t unreached = AppendEntry(symbols, 3, 16);
  const uint32_t sub = AppendEntry(symbols, 8, 152);
  const uint32_t local = AppendEntry(symbols, 3, 16);
  PutWord(symbols, variable + 4, static_cast<uint16_t>(skipped));
  PutWord(symbols, skipped + 4, static_cast<uint16_t>(end));
  PutWord(symbols, end + 4, static_cast<uint16_t>(unreached));
  // Word 96 of a procedure heads the chain of its locals, which is separate from its own link at
  // word 4.
  PutWord(symbols, sub + 96, static_cast<uint16_t>(local));
  Load({}, symbols);
  // Starts as true so that the checks for false depend on what the walk reports.
  bool broken = true;
  // An entry of kind 0 is not reported, but its link is followed. Kind 22 is reported and ends the
  // chain although its link is set, so the entry at 52 stays unseen.
  EXPECT_EQ(Visits(variable, &broken), (std::vector<std::vector<uint32_t>>{{variable, 3, 0}, {end, 22, 0}}));
  EXPECT_FALSE(broken);
  // The local comes after its sub and names it as parent.
  EXPECT_EQ(Visits(sub, &broken), (std::vector<std::vector<uint32_t>>{{sub, 8, 0}, {local, 3, sub}}));
  EXPECT_FALSE(broken);

  // A chain coming back on itself, a link outside the table, and a local chain leading
  // back to its procedure end the walk as broken.
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, uint16_t>> patches;
    uint32_t first;
  } kBreaks[] = {
      {"loop", {{end, 3}, {end + 4, static_cast<uint16_t>(variable)}}, variable},
      {"link outside", {{variable + 4, 0xFFF0}}, variable},
      {"local chain back to its procedure", {{local + 4, static_cast<uint16_t>(sub)}}, sub},
  };
  for (const auto& c : kBreaks) {
    Bytes damaged = symbols;
    for (const auto& [at, value] : c.patches) PutWord(damaged, at, value);
    Load({}, damaged);
    // The visits themselves are ignored, as only the broken state is being checked.
    Visits(c.first, &broken);
    EXPECT_TRUE(broken) << c.name;
  }
}

TEST_F(TablesTest, FindLineByKey) {
  // The pairs start behind 4 leading bytes, so key 10 is at offset 4 and its line at 6.
  Bytes lines(4);
  for (const auto& [key, line] : {std::pair{10, 100}, {20, 200}}) {
    lines.resize(lines.size() + 4);
    PutWord(lines, lines.size() - 4, static_cast<uint16_t>(key));
    PutWord(lines, lines.size() - 2, static_cast<uint16_t>(line));
  }
  CFunctionLineNumbers table;
  // A table without data answers -1, the same as for an unknown key.
  EXPECT_EQ(table.FindLine(20), -1);
  ASSERT_TRUE(table.SetData(lines));
  EXPECT_EQ(table.FindLine(20), 200);
  EXPECT_EQ(table.FindLine(10), 100);
  // 15 lies between two known keys and still gives -1: the key has to match exactly, and no
  // nearest line is chosen.
  EXPECT_EQ(table.FindLine(15), -1);
}

}  // namespace

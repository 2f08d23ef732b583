// The hide-when, event, link-colour, script-source, HTML-attribute and Java writers on real
// analysis notes, fed with records made by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LinkRecordBuilders.h"
#include "WriterNote.h"
#include "rivov/test_controls.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/VisibilityProperties.h"

namespace qord_test {
namespace {

// Builds a paragraph definition with its flag words at offsets 62 and 68. Bit 0x8000 of the second
// word says that a tail follows: 12 zero bytes, the extension flags and the further hide flags.
// Without that bit the last two arguments are dropped.
std::string ParagraphDefinition(uint16_t flags, uint16_t flags2, uint32_t extensionFlags = 0, uint32_t hide = 0) {
  std::string bytes(70, '\0');
  PutWord(bytes, 0, 0xFF82);
  PutWord(bytes, 62, flags);
  PutWord(bytes, 68, flags2);
  if (flags2 & 0x8000) bytes += std::string(12, '\0') + LongBytes(extensionFlags) + LongBytes(hide);
  // The length is patched in last so that it covers the tail when there is one. Without a tail it
  // is 70.
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return bytes;
}
// The value's length goes in at offset 4, directly behind the record header, and the flags at
// offset 6. Flag 0x1 marks the value as a compiled formula instead of plain text.
std::string Target(uint16_t signature, const std::string& value, uint16_t flags = 0) {
  return WordRecord(signature, RecordBody().Word(static_cast<uint16_t>(value.size())).Word(flags).Dword(0).Text(value).AsText());
}
std::string Event(uint16_t signature, uint16_t type) {
  return WordRecord(signature, RecordBody().Zeros(4).Word(type).Zeros(22).AsText());
}
// A negative statedLength writes the true size of the data. Any other value goes into the length
// word as it is, which lets a test state 200 for a part that holds 2 bytes.
std::string Blob(uint16_t signature, const std::string& data, int statedLength = -1) {
  const auto length = static_cast<uint16_t>(statedLength < 0 ? data.size() : static_cast<size_t>(statedLength));
  return WordRecord(signature, RecordBody().Word(0).Word(length).Zeros(10).Text(data).AsText());
}
// The braces build the string from three characters, so zero components are kept and the result is
// 3 bytes long even for black. LinkColours relies on that.
std::string Rgb(uint8_t red, uint8_t green, uint8_t blue) { return {char(red), char(green), char(blue)}; }
// The header and 22 zero bytes give 26 bytes, with the colours at offsets 10, 16 and 22. Each
// replacement must be exactly 3 bytes, or the colours behind it would move.
std::string LinkColours(const std::string& unvisited, const std::string& active, const std::string& visited) {
  std::string bytes = WordRecord(0xFF77, std::string(22, '\0'));
  bytes.replace(10, 3, unvisited);
  bytes.replace(16, 3, active);
  bytes.replace(22, 3, visited);
  return bytes;
}
std::string LibraryReference(const std::string& name) { return ResourceRecord(0, 3, 0, name, std::string(8, '\0')); }
// Texts after a fixed part of `fixed` bytes whose lengths stand from offset 4.
std::string Lengths(uint16_t signature, size_t fixed, const std::vector<std::string>& texts, int firstStated = -1) {
  RecordBody body;
  for (size_t i = 0; i < texts.size(); ++i)
    body.Word(static_cast<uint16_t>(i == 0 && firstStated >= 0 ? firstStated : texts[i].size()));
  // `fixed` counts the 4 header bytes and the length words too, so it must be at least 4 + 2 *
  // texts.size(), or the unsigned subtraction wraps. Six texts with a fixed part of 26 leave 10
  // zero bytes, four texts with 18 leave 6.
  body.Zeros(fixed - 4 - 2 * texts.size());
  for (const std::string& text : texts) body.Text(text);
  return WordRecord(signature, body.AsText());
}

class EventCodeWriters : public WriterNote {
 protected:
  // Writes the events of `records` from the start; answers the index of the record the
  // position is left on (-1 for end()).
  int WriteEvents(const std::vector<std::string>& records, const char* prefix = nullptr) {
    // The list owns the records and ends with this function. That is why callers get an index and
    // not the iterator, which would no longer be valid.
    CompositeRecordList list;
    for (const std::string& bytes : records) list.push_back(Record(bytes));
    auto position = list.end();
    EXPECT_EQ(WriteEventProperties(note_, list, &position, nullptr, prefix), 0u);
    return position == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), position));
  }
};

// The names follow the writer's own order across the flag words: "Web", from the second word,
// comes after "Read" from the first. The further hide flags count only if the extension flags mark
// them as set, so the same 0x3 gives two names in one case and none in the next.
TEST_F(EventCodeWriters, HideOptionsComeFromEveryFlagWordInTableOrder) {
  struct Case {
    std::string paragraph;
    Texts hide;
  } cases[] = {
      {ParagraphDefinition(0x10 | 0x20 | 0x40 | 0x200, 0), {"Read", "Edit", "Print", "Clipboard"}},
      {ParagraphDefinition(0x800 | 0x2000 | 0x4000 | 0x8000, 0), {"Formula", "Read_Preview", "Edit_Preview", "Rivov"}},
      {ParagraphDefinition(0x10, 0x1), {"Read", "Web"}},
      {ParagraphDefinition(0, 0x8000, 0x1, 0x3), {"EE", ".mobile"}},
      {ParagraphDefinition(0, 0x8000, 0x0, 0x3), {"<missing>"}},  // further flags not marked as set
      {ParagraphDefinition(0, 0), {"<missing>"}},
  };
  for (const Case& c : cases) {
    // The old value is planted so that the two cases with no hide flags show the item being
    // removed, not merely left unwritten.
    WriteTextItem(note_, "fhwpHide", CKRVString("old"));
    const auto record = Record(c.paragraph);
    EXPECT_EQ(WriteHideWhenProperties(note_, record.get(), nullptr), 0u);
    EXPECT_EQ(List("fhwpHide"), c.hide);
  }
}

// Here the record is null and only the formula document's id is given, so the hide list must stay
// away while the two formula items are written.
TEST_F(EventCodeWriters, TheHideFormulaDocumentIsAOneEntryReferenceAndItsIdText) {
  UNID unid{};
  // With all 16 bytes equal, the expected text does not depend on the byte order in which the id
  // is printed.
  std::memset(&unid, 0xAB, sizeof unid);
  ASSERT_EQ(WriteHideWhenProperties(note_, nullptr, &unid), 0u);
  const auto items = rivov::testkit::DumpItems(note_);
  const auto* formula = Item(items, "fhwpFormula");
  ASSERT_NE(formula, nullptr);
  EXPECT_EQ(formula->value.size(), 2u + 18u);  // type word, count, id
  // Behind the two type bytes comes the entry count, whose low byte is 1. The remaining 16 of the
  // 18 bytes are the id.
  EXPECT_EQ(formula->value[2], 1);
  std::string hex;
  for (int i = 0; i < 16; ++i) hex += "AB";
  EXPECT_EQ(TextOf("fhwpFormulaUNID"), hex);
  EXPECT_FALSE(Has("fhwpHide"));
}

// The position must be left on the last record the writer took, not on the one that stopped it. In
// the first case the foreign record has index 9 and the answer is 8. In the second, the old-style
// part at index 1 is skipped, the new-style part at index 2 stops the writer, and the event at
// index 3 is never listed.
TEST_F(EventCodeWriters, EventsTargetsAndLinkColoursOfOneRun) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    int position;
    Texts javaScript, client, targets;
    std::vector<std::pair<const char*, std::string>> code;
  } cases[] = {
      {"all kinds, ended by a foreign record",
       {LinkColours(Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(128, 0, 128)), Target(0xFFF2, "a.html"),
        Target(0xFF75, "b.html"), Event(0xFFF9, 1), Blob(0xFFDC, "alert(1);"), LibraryReference("Tools"),
        EndRecord(0), Event(0xFF66, 18), Blob(0xFF65, "go();"), ByteRecord(0x81)},
       8,
       {"onClick"},
       {"onChange"},
       {"Target", "TargetDblClk"},
       {{"fevjEvent_onClick", "alert(1);\nReferences Script Library: Tools"}, {"fevjcEvent_onChange", "go();"}}},
      {"an unknown type: its old-style part skipped, a new-style part ends the writer",
       {Event(0xFFF9, 99), Blob(0xFFDC, "x"), Blob(0xFF65, "y"), Event(0xFFF9, 1)},
       1, {"<missing>"}, {"<missing>"}, {"<missing>"}, {}},
      {"client event types stored as JavaScript events; the list exhausted",
       {Event(0xFFF9, 256), Blob(0xFFDC, "Sub Go")},
       -1, {"<missing>"}, {"QueryOpen"}, {"<missing>"}, {{"fevjcEvent_QueryOpen", "Sub Go"}}},
      {"a blob part whose length runs past it adds nothing",
       {Event(0xFFF9, 2), Blob(0xFFDC, "ab", 200)},
       -1, {"onDblClick"}, {"<missing>"}, {"<missing>"}, {{"fevjEvent_onDblClick", ""}}},
  };
  // The cases share one note, so "<missing>" also proves that the items of the case before were
  // cleared. The second case expects this of the lists the first one filled.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteEvents(c.records), c.position);
    EXPECT_EQ(List("fevjEvents"), c.javaScript);
    EXPECT_EQ(List("fevjcEvents"), c.client);
    EXPECT_EQ(List("fevfTargetHide"), c.targets);
    // The stored type decides the item family, not the record's signature: type 256 in a 0xFFF9
    // record lands under fevjcEvent_. An event whose part overruns its record stays listed, with
    // empty code.
    for (const auto& [item, text] : c.code) EXPECT_EQ(Code(item), text) << item;
  }
  // The last case left no target behind, so targets and colours are written once more before their
  // values are checked.
  WriteEvents({LinkColours(Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(128, 0, 128)), Target(0xFFF2, "a.html")});
  EXPECT_EQ(Code("fevfTarget"), "a.html");
  for (const char* item : {"fwebLinkUnvisited", "fwebLinkActive", "fwebLinkVisited"}) EXPECT_EQ(TextOf(item), "Default");
}

// Each colour is compared with its own default. The visited colour here differs by one in blue,
// 129 against 128, and that is enough to have it shown as components.
TEST_F(EventCodeWriters, LinkColoursOtherThanTheDefaultsAreShownAsComponents) {
  const std::string record = LinkColours(Rgb(1, 2, 3), Rgb(255, 0, 0), Rgb(128, 0, 129));
  WriteLinkColourProperties({reinterpret_cast<const uint8_t*>(record.data()), record.size()}, note_);
  EXPECT_EQ(TextOf("fwebLinkUnvisited"), "RGB: (1,2,3)");
  EXPECT_EQ(TextOf("fwebLinkActive"), "Default");
  EXPECT_EQ(TextOf("fwebLinkVisited"), "RGB: (128,0,129)");
}

TEST_F(EventCodeWriters, TargetsByFormulaAreShownAsFormulaTextWithTheirPrefix) {
  const std::string formula = CompiledFormula("\"x\" + Field1");
  // An empty result means the formula did not compile. Going on would test a target without a
  // value.
  ASSERT_FALSE(formula.empty());
  // The given prefix takes the place of "fevf", so the items become fbtnTarget and fbtnTargetHide.
  WriteEvents({Target(0xFFF2, formula, 0x1)}, "fbtn");
  EXPECT_EQ(Code("fbtnTarget"), "\"x\" + Field1");
  EXPECT_EQ(List("fbtnTargetHide"), Texts{"Target"});
  std::string past = Target(0xFF75, "abc");
  PutWord(past, 4, 200);  // a value length past the record
  WriteEvents({past}, "fbtn");
  EXPECT_FALSE(Has("fbtnTargetDblClk"));
}

// Code is kept in one item per event, so rewriting the lists alone would leave old code items
// behind. The second run has to remove those too, together with the client list it no longer
// fills.
TEST_F(EventCodeWriters, ASecondAnalysisWithFewerEventsLeavesNoneOfTheEarlierOnes) {
  WriteEvents({Event(0xFFF9, 9), Blob(0xFFDC, "a"), Event(0xFFF9, 22), Blob(0xFFDC, "b"), Event(0xFFF9, 291),
               Blob(0xFFDC, "c"), Event(0xFFF9, 19), Blob(0xFFDC, "d")});
  // Type 291 is missing here because it goes to the client list. The others stand in record order,
  // with type 19 after type 22.
  EXPECT_EQ(List("fevjEvents"), (Texts{"onKeyDown", "Library", "onError"}));
  WriteEvents({Event(0xFFF9, 1), Blob(0xFFDC, "e")});
  for (const char* item : {"fevjEvent_onKeyDown", "fevjEvent_Library", "fevjcEvent_onSelect", "fevjEvent_onError",
                           "fevjcEvents"})
    EXPECT_FALSE(Has(item)) << item;
  EXPECT_EQ(List("fevjEvents"), Texts{"onClick"});
}

// The six texts are id, class, style, title, other and name, in that order. The default name is
// used when the name text is empty and a default was passed. A length running past the record, 300
// here, stops everything, the default name included, yet the writer still answers 0.
TEST_F(EventCodeWriters, HtmlAttributesWriteTheirNonEmptyTextsAndADefaultName) {
  struct Case {
    std::vector<std::string> texts;
    const char* defaultName;
    int firstStated;
    std::vector<std::pair<const char*, const char*>> items;  // nullptr: not written
  } cases[] = {
      {{"", "", "", "", "", "Go"}, "Default", -1,
       {{"fhtmName", "Go"}, {"fhtmID", nullptr}, {"fhtmClass", nullptr}, {"fhtmOther", nullptr}}},
      {{"id1", "c", "s", "t", "o", ""}, "Default", -1,
       {{"fhtmID", "id1"}, {"fhtmClass", "c"}, {"fhtmStyle", "s"}, {"fhtmTitle", "t"}, {"fhtmOther", "o"},
        {"fhtmName", "Default"}}},
      {{"id1", "", "", "", "", ""}, nullptr, -1, {{"fhtmID", "id1"}, {"fhtmName", nullptr}}},
      {{"id1", "", "", "", "", ""}, "Default", 300, {{"fhtmID", nullptr}, {"fhtmName", nullptr}}},
  };
  for (const Case& c : cases) {
    // A fresh note for each case keeps the items of the case before from being taken for output of
    // this one.
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
    const std::string record = Lengths(0xFF7A, 26, c.texts, c.firstStated);
    EXPECT_EQ(WriteHtmlAttributes({reinterpret_cast<const uint8_t*>(record.data()), record.size()}, note_,
                                  c.defaultName),
              0u);
    for (const auto& [item, text] : c.items) {
      if (text) {
        EXPECT_EQ(TextOf(item), text) << item;
      } else {
        EXPECT_FALSE(Has(item)) << item;
      }
    }
  }
}

TEST_F(EventCodeWriters, JavaRecordsListTheirFilesAndLibraries) {
  // The explicit sizes 15 and 6 keep the embedded zero bytes, at which a plain literal would end.
  // The first list has no closing zero and the second has one, and neither may yield an empty
  // entry.
  std::string record = Lengths(0xFF9F, 18, {"Main", "lib/", std::string("a.class\0b.class", 15), std::string("x.jar\0", 6)});
  WriteJavaProperties(note_, {reinterpret_cast<const uint8_t*>(record.data()), record.size()});
  EXPECT_EQ(TextOf("fccdJavaClassName"), "Main");
  EXPECT_EQ(TextOf("fccdJavaCodePath"), "lib/");
  EXPECT_EQ(List("fccdJavaFiles"), (Texts{"a.class", "b.class"}));
  EXPECT_EQ(List("fccdJavaLibraryFiles"), Texts{"x.jar"});
  // The first record wrote a class name, so its absence after the second record means something
  // only on a new note.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
  record = Lengths(0xFF9F, 18, {"Main", "", "", ""}, 400);
  WriteJavaProperties(note_, {reinterpret_cast<const uint8_t*>(record.data()), record.size()});
  EXPECT_FALSE(Has("fccdJavaClassName"));
}

// Loads the script item of a new design note into the analysis note: whether the writer
// answered 0 and left the analysis item.
bool LoadSource(DBHANDLE sourceDb, NOTEHANDLE note) {
  NOTEHANDLE design = NULLHANDLE;
  if (NoteCreate(sourceDb, &design) != NOERROR) return false;
  WriteTextItem(design, "$Script", CKRVString("Dim x As Integer"));
  // The planted text makes a deletion visible: if the loader fails, the item must be gone and not
  // still say "old".
  WriteTextItem(note, "fccdScript", CKRVString("old"));
  const KRVSTATUS status = LoadScriptItemSource(design, note, "$Script", "fccdScript");
  NoteClose(design);
  // ItemInfo gets no output pointers and serves purely as a test for existence; 10 is the length
  // of "fccdScript".
  return status == 0 && ItemInfo(note, "fccdScript", 10, nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

TEST_F(EventCodeWriters, ScriptSourceIsWrittenAsCodeWhenTheLoaderIsThere) {
  ASSERT_TRUE(LoadSource(sourceDb_, note_));
  EXPECT_EQ(Code("fccdScript"), "Dim x As Integer");
}

TEST_F(EventCodeWriters, WithoutTheLoaderTheScriptItemIsOnlyDeleted) {
  // In this style the child process runs the test afresh instead of going on from a fork. The
  // export hidden below therefore stays hidden in the child alone, and later tests still find the
  // loader.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's findings reach the parent through the exit code: 0 needs both a failed load and a
  // missing item.
  EXPECT_EXIT(
      {
        RivovTestHideExport("LSLoadScriptItem", 1);
        std::exit(!LoadSource(sourceDb_, note_) && !Has("fccdScript") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qord_test

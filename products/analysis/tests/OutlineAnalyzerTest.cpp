// The outline analyzer on outline notes made through the platform: the outline's own items,
// one entry document per entry record named by its number and label, the entry's options,
// link, image, target, hide-when formula and alias, and entries whose values run past them.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "WriterNote.h"
#include "core/items/ItemText.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/records/CDOutlineEntry.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/note.h"

namespace qord_test {
namespace {

// A value behind its type word, and a source or image value: 2 leading bytes, then the record.
std::string Typed(uint16_t type, const std::string& data) { return WordBytes(type) + data; }
std::string TextValue(const std::string& text) { return Typed(TYPE_TEXT, text); }
std::string Formula(const char* text) { return Typed(TYPE_FORMULA, CompiledFormula(text)); }
std::string Link(const std::string& record) { return Typed(TYPE_COMPOSITE, record); }
std::string ReplicaPrefix(uint32_t low, uint32_t high) { return LongBytes(low) + LongBytes(high); }

// One entry record: the fixed part (first word 72, the word at 2 counting what follows), then
// its values in stored order.
struct EntrySpec {
  uint16_t type = 1;
  uint32_t flags = 0;
  std::string label, source, image, target, hide, alias;
  uint16_t indent = 0;
};
std::string Entry(const EntrySpec& spec) {
  std::string fixed(72, '\0');
  const std::string values = spec.label + spec.source + spec.image + spec.target + spec.hide + spec.alias;
  PutWord(fixed, 0, 72);
  PutWord(fixed, 2, static_cast<uint16_t>(values.size()));
  PutWord(fixed, 4, static_cast<uint16_t>(spec.flags));
  PutWord(fixed, 6, static_cast<uint16_t>(spec.flags >> 16));
  PutWord(fixed, 14, spec.indent);
  PutWord(fixed, 16, static_cast<uint16_t>(spec.label.size()));
  PutWord(fixed, 20, static_cast<uint16_t>(spec.source.size()));
  PutWord(fixed, 24, static_cast<uint16_t>(spec.image.size()));
  PutWord(fixed, 28, static_cast<uint16_t>(spec.target.size()));
  PutWord(fixed, 32, static_cast<uint16_t>(spec.hide.size()));
  PutWord(fixed, 36, static_cast<uint16_t>(spec.alias.size()));
  PutWord(fixed, 38, spec.type);
  return fixed + values;
}
// The header (version 257, no extra words) with its stated entry count and flag byte.
std::string Header(uint16_t count, uint8_t flags = 0) {
  std::string header(74, '\0');
  PutWord(header, 0, 257);
  PutWord(header, 6, count);
  header[50] = static_cast<char>(flags);
  return header;
}

// An outline note: $TITLE as a text list, other text items, the entries item's bytes.
struct OutlineNote {
  std::vector<std::string> title;
  std::vector<std::pair<const char*, std::string>> texts;
  std::string entries;
};

class OutlineAnalysis : public AnalysisDatabase {
 protected:
  void TearDown() override {
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  NOTEHANDLE Make(const OutlineNote& spec) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    std::vector<CKRVString> title;
    for (const std::string& entry : spec.title) title.emplace_back(entry.c_str());
    if (!title.empty()) WriteTextListFromList(note, "$TITLE", title);
    for (const auto& [name, text] : spec.texts) WriteTextItem(note, name, CKRVString(text.c_str()));
    if (!spec.entries.empty())
      EXPECT_EQ(ItemAppend(note, 0, "$SiteMapList", 12, TYPE_OUTLINE, spec.entries.data(),
                           static_cast<uint32_t>(spec.entries.size())),
                NOERROR);
    notes_.push_back(note);
    return note;
  }
  // Analyzes the note into a new outline element's document; the element.
  CQORDOutline* Analyze(const OutlineNote& spec) {
    CQORDOutline* outline = AddElement<CQORDOutline>(root_.get(), "Navigation");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, outline->GetNoteId(), 0, &note), NOERROR);
    EXPECT_EQ(outline->Analyze(note, Make(spec)), 0u);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return outline;
  }
  std::vector<NOTEID> EntryIds(const CQORDNode& outline) const {
    std::vector<NOTEID> ids;
    for (const auto& child : outline.GetChildren()) ids.push_back(child->GetNoteId());
    return ids;
  }
  std::string Code(NOTEID id, const char* name) const { return CodeText(analysisDb_, id, name); }

  std::vector<NOTEHANDLE> notes_;
};

TEST_F(OutlineAnalysis, OutlineItemsFromTitleHeaderAndNote) {
  struct Case {
    const char* label;
    OutlineNote note;
    Texts title, alias, entries, options;
    size_t entryDocuments;
  };
  const std::string twoEntries = Header(5, 0x02) + Entry({}) + Entry({});
  const Case cases[] = {
      {"a title list: the first is the title, the rest aliases; the header's count whatever the records",
       {{"Main", "Nav"}, {{"$PublicAccess", "1"}}, twoEntries},
       {"Main"},
       {"Nav"},
       {"5"},
       {"READONLY", "PUBLIC"},
       2},
      {"one text with a bar stays whole",
       {{}, {{"$TITLE", "Main|Nav"}}, Header(0)},
       {"Main|Nav"},
       {"<absent>"},
       {"0"},
       {"<absent>"},
       0},
      {"no entries item: the first items only",
       {{"Main"}, {{"$Comment", "Left"}}, ""},
       {"Main"},
       {"<absent>"},
       {"<absent>"},
       {"<absent>"},
       0},
      {"an entries item that does not load",
       {{"Main"}, {}, Header(1) + Entry({1, 0, TextValue("Home")}).substr(0, 76)},
       {"Main"},
       {"<absent>"},
       {"<absent>"},
       {"<absent>"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CQORDOutline* outline = Analyze(c.note);
    const NOTEID id = outline->GetNoteId();
    EXPECT_EQ(List(id, "Form"), Texts{"COUT00"});
    EXPECT_EQ(Number(id, "$QORDType"), 14);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 145);
    EXPECT_EQ(List(id, "foutTitle"), c.title);
    EXPECT_EQ(List(id, "foutAlias"), c.alias);
    const auto items = Items(id);
    EXPECT_EQ(Item(items, "foutEntries") ? Texts{std::to_string(static_cast<int>(Number(id, "foutEntries")))}
                                         : Texts{"<absent>"},
              c.entries);
    EXPECT_EQ(List(id, "foutOptions"), c.options);
    EXPECT_EQ(outline->GetChildCount(), c.entryDocuments);
  }
}

// What one entry's document shows: its name, label and the items of its values.
struct EntryCase {
  const char* label;
  EntrySpec spec;
  std::vector<std::pair<const char*, Texts>> texts;
  std::vector<std::pair<const char*, std::string>> code;
};

TEST_F(OutlineAnalysis, EntryDocumentsByEntryKind) {
  const std::string view = Link(ResourceRecord(0, 3, 2, "All", ReplicaPrefix(0, 0)));
  const std::string page = Link(ResourceRecord(0, 3, 7, "Start", ReplicaPrefix(0, 0)));
  const std::string url = Link(ResourceRecord(0, 1, 0, "http://a"));
  const std::string otherDb = Link(ResourceRecord(0, 2, 0, "", WordBytes(1), "S1", "db.nsf"));
  const std::string image = Link(ResourceRecord(0, 3, 0, "Logo", ReplicaPrefix(0, 0)));
  constexpr uint32_t kAllFlags = 0x200 | 0x400 | 0x40000 | 0x20 | 0x10 | 0x02;
  const EntryCase cases[] = {
      {"a text label and a link to a view; no image",
       {1, 0, TextValue("Home"), view},
       {{"$QORDKey", {"0. Home"}},
        {"fspvName_WB", {"0. Home"}},
        {"foenLabel", {"Home"}},
        {"flnkType", {"NamedElement"}},
        {"flnkClass", {"View"}},
        {"foenHasImage", {"0"}},
        {"foenGraphicName", {"<absent>"}},
        {"foenOptions", {"<absent>"}},
        {"foenHideWhenOptions", {"<absent>"}}},
       {{"flnkValue", "All"}, {"foenGraphic", "<missing>"}, {"foenGraphicFormula", "<missing>"}}},
      {"a formula label is the computed title",
       {1, 0, Formula("@UserName"), page},
       {{"fspvName_WB", {"1. Computed title"}}, {"foenLabel", {"Computed title"}}, {"flnkClass", {"Page"}}},
       {{"foenLabelFormula", "@UserName"}}},
      {"the other folders, private",
       {0xFFFD, 0x4},
       {{"fspvName_WB", {"2. Other Private Folders"}}, {"foenLabel", {"Other Private Folders"}}},
       {}},
      {"the other folders", {0xFFFD, 0}, {{"fspvName_WB", {"3. Other Folders"}}, {"foenLabel", {"Other Folders"}}}, {}},
      {"the other views, private", {0xFFFC, 0x4}, {{"fspvName_WB", {"4. Other Private Views"}}}, {}},
      {"an ordinary entry without label",
       {7, 0},
       {{"fspvName_WB", {"5. Outline entry"}}, {"foenLabel", {"<absent>"}}},
       {}},
      {"a special type without label", {32001, 0}, {{"foenLabel", {"Outline entry"}}}, {}},
      {"a toolbar entry with every option and hide-when flag",
       {0xFFF0, kAllFlags, TextValue("Bar"), url},
       {{"foenOptions", {"TOOLBAR", "NOSELECTION", "NOIMAGE", "READONLY"}},
        {"foenHideWhenOptions", {"Formula", "Web", "Rivov"}},
        {"flnkType", {"URL"}}},
       {{"flnkValue", "http://a"}}},
      {"a text target, a hide-when stored as text, an alias and a link to another database",
       {1, 0, TextValue("Out"), otherDb, "", TextValue("_blank"), TextValue("Status = 1"), TextValue("out")},
       {{"foenAlias", {"out"}},
        {"flnkType", {"RivovLink"}},
        {"flnkDatabase", {"db.nsf"}},
        {"flnkServer", {"S1"}},
        {"fspvFieldXRef", {"<absent>"}}},
       {{"foenTarget", "_blank"}, {"foenTargetFormula", "<missing>"}, {"foenHideWhenFormula", "<missing>"}}},
      {"formula target and hide-when: their fields cross-referenced; an image of this database",
       {1, 0, TextValue("Calc"), "", image, Formula("Frame"), Formula("Status = 1")},
       {{"foenHasImage", {"1"}},
        {"foenGraphicName", {"Logo (Not found)"}},
        {"fspvFieldXRef", {"Frame", "Status"}},
        {"flnkType", {"<absent>"}}},
       {{"foenTargetFormula", "Frame"}, {"foenHideWhenFormula", "Status = 1"}, {"foenTarget", "<missing>"}}},
  };
  std::string entries = Header(static_cast<uint16_t>(std::size(cases)));
  for (const EntryCase& c : cases) entries += Entry(c.spec);
  const CQORDOutline* outline = Analyze({{"Navigation"}, {}, entries});
  const std::vector<NOTEID> ids = EntryIds(*outline);
  ASSERT_EQ(ids.size(), std::size(cases));
  for (size_t i = 0; i < ids.size(); ++i) {
    const EntryCase& c = cases[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(List(ids[i], "Form"), Texts{"COEN00"});
    EXPECT_EQ(Number(ids[i], "$QORDType"), 44);
    EXPECT_EQ(Number(ids[i], "fspvSort_WB"), static_cast<double>(i));
    EXPECT_EQ(Number(ids[i], "fspvIcon_WB"), 108);
    EXPECT_EQ(RefTarget(ids[i]), UnidText(outline->GetNoteId()));
    for (const auto& [name, expected] : c.texts) EXPECT_EQ(List(ids[i], name), expected) << name;
    for (const auto& [name, expected] : c.code) EXPECT_EQ(Code(ids[i], name), expected) << name;
  }
}

// A source whose bytes are no resource reference is logged and passed over by its stored
// length, which counts its 2 leading bytes as the other values count their type word; the
// values after it are read from there.
TEST_F(OutlineAnalysis, SourceThatIsNoReferenceIsLoggedAndSkipped) {
  CKRVHostUIScope scope(RecordLine);
  const std::string source = Typed(TYPE_COMPOSITE, WordBytes(0x1234) + "xyz");
  const CQORDOutline* outline =
      Analyze({{"Nav"}, {}, Header(1) + Entry({1, 0, TextValue("Odd"), source, "", TextValue("_top")})});
  const NOTEID id = EntryIds(*outline).at(0);
  EXPECT_EQ(Code(id, "foenTarget"), "_top");
  EXPECT_EQ(List(id, "flnkType"), Texts{"<absent>"});
  ASSERT_EQ(LoggedLines().size(), 1u);
  EXPECT_EQ(LoggedLines()[0].level, 1);
  EXPECT_EQ(LoggedLines()[0].text, "Outline Entry: Unknown source type: 1234\n");
}

// Passes every text part back changed ("All" becomes "Every").
KRVSTATUS Lengthen(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                   void*) {
  const std::string part(static_cast<const char*>(text), length);
  const std::string put = part == "All" ? "Every" : part;
  return out->AppendBytes(put.data(), static_cast<uint32_t>(put.size()));
}

// An entry as the framework's entry record writes it after a rewrite that changes the link's
// length to an odd one: the values after the link still read right.
TEST_F(OutlineAnalysis, EntriesWrittenByTheFrameworkRecordRead) {
  const std::string stored = Entry({1, 0, TextValue("Home"), Link(ResourceRecord(0, 3, 2, "All", ReplicaPrefix(0, 0))),
                                    "", TextValue("_top"), "", TextValue("home")});
  CKRVCDOutlineEntry record(0x51, stored.data(), static_cast<uint16_t>(stored.size()));
  std::unique_ptr<CKRVGrowBuffer> out;
  ASSERT_EQ(CKRVGrowBuffer::Create(&out), 0u);
  ASSERT_EQ(record.Rewrite(REWRITE_OFFER_TEXT, out.get(), nullptr, Lengthen, nullptr), 0u);
  const std::string written(reinterpret_cast<const char*>(out->GetData()), out->GetUsed());
  ASSERT_EQ(written.size(), stored.size() + 2);
  ASSERT_EQ(GetWord(written, 20) % 2, 1);  // the link's value, 2 leading bytes and the record, has odd length

  const CQORDOutline* outline = Analyze({{"Nav"}, {}, Header(1) + written});
  const NOTEID id = EntryIds(*outline).at(0);
  EXPECT_EQ(Code(id, "flnkValue"), "Every");
  EXPECT_EQ(Code(id, "foenTarget"), "_top");
  EXPECT_EQ(List(id, "foenAlias"), Texts{"home"});
}

// Every truncation of a full entry, and values stated longer than the entry: nothing is read
// past the record (the sanitizer build checks), the values before the damage are written, the
// document is saved.
TEST_F(OutlineAnalysis, TruncatedEntriesKeepWhatWasRead) {
  const EntrySpec full{1,
                       0,
                       TextValue("Home"),
                       Link(ResourceRecord(0, 1, 0, "http://a")),
                       Link(ResourceRecord(0, 3, 0, "Logo", ReplicaPrefix(0, 0))),
                       TextValue("_top"),
                       Formula("Status = 1"),
                       TextValue("home")};
  const std::string entry = Entry(full);
  const size_t labelEnd = 72 + full.label.size();
  const size_t sourceEnd = labelEnd + full.source.size();
  CQORDOutline* outline = AddElement<CQORDOutline>(root_.get(), "Navigation");
  for (size_t length = 0; length <= entry.size(); ++length) {
    SCOPED_TRACE(length);
    const std::vector<uint8_t> bytes(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(length));
    auto* node = static_cast<CQORDOutlineEntry*>(outline->AddChild(std::make_unique<CQORDOutlineEntry>(&context_)));
    ASSERT_EQ(node->Analyze(0, bytes), 0u);
    const NOTEID id = node->GetNoteId();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(List(id, "foenLabel"), length >= labelEnd ? Texts{"Home"} : Texts{"<absent>"});
    EXPECT_EQ(List(id, "flnkType"), length >= sourceEnd ? Texts{"URL"} : Texts{"<absent>"});
    EXPECT_EQ(List(id, "foenAlias"), length == entry.size() ? Texts{"home"} : Texts{"<absent>"});
  }
  // A resource record stated longer than its value, and a value of one byte.
  std::string pastValue =
      Entry({1, 0, TextValue("Home"), Link(ResourceRecord(0, 1, 0, "http://a")), "", TextValue("_top")});
  PutWord(pastValue, 72 + 6 + 2 + 2, 200);
  std::string oneByte = Entry({1, 0, TextValue("Home"), "", "", TextValue("_top")});
  PutWord(oneByte, 16, 1);
  for (const std::string& damaged : {pastValue, oneByte}) {
    auto* node = static_cast<CQORDOutlineEntry*>(outline->AddChild(std::make_unique<CQORDOutlineEntry>(&context_)));
    ASSERT_EQ(node->Analyze(1, std::vector<uint8_t>(damaged.begin(), damaged.end())), 0u);
    EXPECT_EQ(Code(node->GetNoteId(), "foenTarget"), "<missing>");
    EXPECT_EQ(List(node->GetNoteId(), "fspvName_WB"), Texts{damaged == oneByte ? "1. Outline entry" : "1. Home"});
  }
}

// The platform started with a hook that refuses to save documents whose alias is "RefuseSave".
class RefusedEntrySaves : public OutlineAnalysis {
 protected:
  void SetUp() override {
    ASSERT_EQ(RestartPlatformWith(EXTMGR_ADDINS_VARIABLE, "qordfixhook"), NOERROR);
    OutlineAnalysis::SetUp();
  }
  void TearDown() override {
    OutlineAnalysis::TearDown();
    StopPlatformWithout(EXTMGR_ADDINS_VARIABLE);
  }
};

// An entry document that cannot be saved is reported; the entries after it are written.
TEST_F(RefusedEntrySaves, RefusedEntryIsReportedAndTheOthersWritten) {
  CKRVHostUIScope scope(RecordLine);
  const std::string entries = Header(3) + Entry({1, 0, TextValue("One")}) +
                              Entry({1, 0, TextValue("Two"), "", "", "", "", TextValue("RefuseSave")}) +
                              Entry({1, 0, TextValue("Three")});
  const CQORDOutline* outline = Analyze({{"Nav"}, {}, entries});
  const std::vector<NOTEID> ids = EntryIds(*outline);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(List(ids[0], "fspvName_WB"), Texts{"0. One"});
  EXPECT_EQ(ids[1], 0u);
  EXPECT_EQ(List(ids[2], "fspvName_WB"), Texts{"2. Three"});
  ASSERT_EQ(LoggedLines().size(), 1u);
  EXPECT_EQ(LoggedLines()[0].text.rfind("Error: ", 0), 0u) << LoggedLines()[0].text;
}

}  // namespace
}  // namespace qord_test

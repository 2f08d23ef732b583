// The walk of a form body through the form analyzer into a real analysis database: static
// text runs and parts, layout regions, fields, links, hide-when formulas, hot regions, and the
// body's summary items; the stored note reopened, a missing body, a damaged text length.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "core/items/ItemInstances.h"
#include "RecordBuilder.h"
#include "WriterNote.h"
#include "design/notesets/NoteSet.h"
#include "model/BodyParts.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// Body records as the platform stores them, each padded to an even length.
std::string Padded(std::string record) {
  // The pad byte is added after the record is built, so a length already stored in the record does
  // not count it.
  if (record.size() % 2) record += '\0';
  return record;
}
std::string WordRec(uint16_t signature, const std::string& body) { return Padded(WordRecord(signature, body)); }
std::string ByteRec(uint8_t signature, const std::string& body = "") { return Padded(ByteRecord(signature, body)); }
// The text follows a four-byte font value whose low byte is the face. With the four bytes of
// signature and length before it, the text starts at offset 8.
std::string TextRecord(const std::string& text, uint8_t face = 1) { return WordRec(0xFF85, LongBytes(face) + text); }
std::string Paragraph() { return ByteRec(0x81); }
std::string ParagraphReference(uint16_t id) { return ByteRec(0x83, WordBytes(id)); }
std::string ParagraphDefinition(uint16_t id) { return WordRec(0xFF82, WordBytes(id) + std::string(64, '\0')); }
// The id ties the formula to the ParagraphDefinition of the same id. An empty formula gives a
// record that holds no code at all.
std::string ParagraphHide(uint16_t id, const std::string& formula) {
  return WordRec(0xFFBB, WordBytes(id) + std::string(8, '\0') + formula);
}
std::string StyleName(uint16_t id, const std::string& name) {
  std::string field = name;
  // The name field is always 36 bytes: resize fills a shorter name with zeros and would cut a
  // longer one.
  field.resize(36, '\0');
  return ByteRec(0xA6, LongBytes(0) + WordBytes(id) + field);
}
std::string HtmlBegin() { return WordRec(0xFFCC, ""); }
std::string HtmlEnd() { return WordRec(0xFFCD, ""); }
std::string Field(const std::string& name, uint8_t face = 1) {
  // The fixed part is 32 bytes, with the face at 14 and the name's length at 26. For "Total" the
  // word at 26 is 5 and the name follows at 32.
  std::string body(32, '\0');
  body[14] = static_cast<char>(face);
  PutWord(body, 26, static_cast<uint16_t>(name.size()));
  return WordRec(0xFF8A, body + name);
}
std::string LayoutBegin() { return ByteRec(0xB7, std::string(26, '\0')); }
std::string LayoutText() { return ByteRec(0xB8, std::string(40, '\0')); }
std::string LayoutField() { return ByteRec(0xBA, std::string(40, '\0')); }
std::string LayoutEnd() { return ByteRec(0xB9, std::string(16, '\0')); }
std::string Hotspot(uint16_t kind, uint16_t type, uint32_t flags, const std::string& data = "") {
  // The data's length is stored as a word after type and flags, so the data starts eight bytes
  // into the body.
  return WordRec(kind, WordBytes(type) + LongBytes(flags) + WordBytes(static_cast<uint16_t>(data.size())) + data);
}
std::string HotspotV4(uint16_t type, uint32_t flags, const std::string& data = "") {
  return Hotspot(0xFFAD, type, flags, data);
}
std::string HotspotEnd() { return ByteRec(0xAE); }
std::string Link2(uint16_t index, const std::string& texts) { return WordRec(0xFF91, WordBytes(index) + texts); }
std::string LinkExport2() {
  std::string link(40, '\0');
  // The four longs go to offsets 24, 28, 32 and 36 as 11111111 to 44444444 in hex. Each differs
  // from the others, so the expected link value shows the order in which they are read: second,
  // first, fourth, third.
  for (int i = 0; i < 4; ++i) link.replace(24 + 4 * i, 4, LongBytes(0x11111111u * (i + 1)));
  return WordRec(0xFF92, link);
}
std::string Target(const std::string& name) {
  return WordRec(0xFFF2, WordBytes(static_cast<uint16_t>(name.size())) + std::string(6, '\0') + name);
}
// A resource (link) record: flags, type, class, the main part after a replica id for a
// named element.
std::string Resource(uint32_t flags, uint16_t type, uint16_t elementClass, const std::string& main) {
  // Only type 3 has eight more bytes before the main part. They are not counted in the stored
  // length, which covers main alone.
  const std::string prefix = type == 3 ? std::string(8, '\0') : "";
  std::string body = LongBytes(flags) + WordBytes(type) + WordBytes(elementClass) +
                     WordBytes(static_cast<uint16_t>(main.size())) + WordBytes(0) + WordBytes(0) +
                     std::string(8, '\0');
  return WordRec(0xFFF6, body + prefix + main);
}
std::string FormulaEntry(const char* text) {
  const std::string code = CompiledFormula(text);
  // The leading word counts itself as well as the code, hence the + 2; a reader can step from one
  // entry to the next by it.
  return WordBytes(static_cast<uint16_t>(code.size() + 2)) + code;
}
std::string Event() { return WordRec(0xFF66, std::string(32, '\0')); }
std::string BlobPart(const std::string& code) { return WordRec(0xFFDC, std::string(14, '\0') + code); }
std::string FontTable(const std::vector<std::pair<uint8_t, std::string>>& faces) {
  std::string entries;
  for (const auto& [face, name] : faces) {
    std::string field = name;
    field.resize(32, '\0');
    // Each entry takes 34 bytes: the face, a zero byte and the 32-byte name. The braces build a
    // string of two characters, so the zero is kept.
    entries += std::string{static_cast<char>(face), 0} + field;
  }
  return WordRec(0xFF8B, WordBytes(static_cast<uint16_t>(faces.size())) + entries);
}
std::string HeaderRecord(const std::string& text, uint8_t attributes, uint8_t face = 1) {
  std::string name = "Arial";
  name.resize(32, '\0');
  // Face, attributes and point size share one long: face 1 with attributes 0x05 and size 10 gives
  // 0x0A000501.
  const uint32_t font = face | attributes << 8 | 10u << 24;
  return WordRec(0xFF8C, std::string(1, '\0') + name + LongBytes(font) +
                                WordBytes(static_cast<uint16_t>(text.size())) + text);
}

typedef std::map<std::string, std::vector<std::string>> TextItems;
typedef std::map<std::string, std::string> Composites;

// Carries a body from built records to checked results. Design stores the records in a source
// note, Analyze runs form_ over it into a new analysis document, and the other helpers read the
// node tree under form_ and the documents its nodes point to. Parts stay under form_ between
// analyses, so tests that count them put a new form in form_ for each body.
class FormBody : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    form_ = AddElement<CQORDForm>(root_.get(), "Order");
  }
  void TearDown() override {
    // The design notes stay open for the whole test and are closed before the base class tears
    // down.
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  // A design note of the source database holding the items; saved unless told otherwise.
  NOTEHANDLE Design(const Composites& composites, const TextItems& texts = {}, bool save = true) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    for (const auto& [name, values] : texts) {
      std::vector<CKRVString> list;
      for (const std::string& value : values) list.emplace_back(value.c_str());
      WriteTextListFromList(note, name.c_str(), list);
    }
    // The pair is taken by copy because the records may get a pad byte here, which the caller's
    // map must not see.
    for (auto [name, records] : composites) {
      if (records.size() % 2) records += '\0';
      EXPECT_EQ(ItemAppend(note, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_COMPOSITE, records.data(),
                           static_cast<uint32_t>(records.size())),
                NOERROR);
    }
    if (save) EXPECT_EQ(NoteSave(note, 0), NOERROR);
    notes_.push_back(note);
    return note;
  }
  NOTEHANDLE Body(const std::string& records, const TextItems& texts = {}) {
    return Design({{"$Body", records}}, texts);
  }
  // The form's analysis through its analyzer, into a new document; its id.
  NOTEID Analyze(NOTEHANDLE design) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    // The analysis has to succeed here. A test that expects a failing status calls AnalyzeBody
    // itself.
    EXPECT_EQ(form_->Analyze(note, design), 0u);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  static CQORDNode* Child(CQORDNode* node, const char* name) {
    CQORDNode* found = nullptr;
    // A null node gives null, so lookups can be chained without a check at each step.
    return node && node->FindChildByName(name, &found) == 0 ? found : nullptr;
  }
  // The display names of the parts below a heading of `node`.
  std::vector<std::string> Parts(const char* heading, CQORDNode* node = nullptr) const {
    std::vector<std::string> names;
    // A missing heading and a heading without parts both give an empty list. Tests that must tell
    // them apart ask Child.
    if (CQORDNode* group = Child(node ? node : form_, heading))
      for (const auto& part : group->GetChildren()) names.push_back(Text(part->GetNoteId(), "fspvName_WB"));
    return names;
  }
  NOTEID PartDocument(const char* heading, size_t index) const {
    CQORDNode* group = Child(form_, heading);
    // A missing heading or an index past the last part gives id 0, which callers can test before
    // they read the document.
    if (!group || index >= group->GetChildCount()) return 0;
    auto part = group->GetChildren().begin();
    std::advance(part, index);
    return (*part)->GetNoteId();
  }
  std::vector<std::string> Runs() const {
    // These runs come from the form object in memory, while Parts reads names from the stored
    // documents.
    std::vector<std::string> runs;
    for (const StaticTextRun& run : form_->GetBodyText().runs) runs.emplace_back(run.text.GetText());
    return runs;
  }

  CQORDForm* form_ = nullptr;
  std::vector<NOTEHANDLE> notes_;
};

TEST_F(FormBody, StaticTextRunsAndParts) {
  struct Case {
    const char* label;
    std::string body;
    Texts runs;
    Texts parts;
  };
  // Three bytes cannot hold the four-byte font value. The case expects the record to be passed
  // over without using up a number, so "ok" is still part 1.
  const std::string shortText = WordRec(0xFF85, std::string("\1\0\0", 3));  // short of its fixed part
  // Runs and parts are cut differently. Two texts in one paragraph join into the run "Hello world"
  // but stay two parts, and a paragraph starts a new run. HTML text joins the run too and differs
  // only in its part's name. In the style case, paragraph 3 has the style named html, while
  // paragraph 4 has no style record and gives static text.
  const Case cases[] = {
      {"two texts, one paragraph", TextRecord("Hello ") + TextRecord("world"), {"Hello world"},
       {"1. Static Text", "2. Static Text"}},
      {"a paragraph between", TextRecord("a") + Paragraph() + TextRecord("b"), {"a", "b"},
       {"1. Static Text", "2. Static Text"}},
      {"blanks only", TextRecord("   "), {"   "}, {}},
      {"pass-through HTML", HtmlBegin() + TextRecord("<b>") + HtmlEnd() + TextRecord("x"), {"<b>x"},
       {"1. Pass-thru HTML", "2. Static Text"}},
      {"style named html", StyleName(3, "html") + ParagraphReference(3) + TextRecord("<i>") + ParagraphReference(4) +
                               TextRecord("y"),
       {"<i>y"}, {"1. Pass-thru HTML", "2. Static Text"}},
      {"a record short of its fixed part", shortText + TextRecord("ok"), {"ok"}, {"1. Static Text"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A form of its own for each case keeps the parts of earlier cases out of the counts.
    form_ = AddElement<CQORDForm>(root_.get(), c.label);
    const NOTEID id = Analyze(Body(c.body));
    EXPECT_EQ(Runs(), c.runs);
    EXPECT_EQ(Parts("Text"), c.parts);
    // The collection is expected in each case, even for blanks only, where it has no parts.
    CQORDNode* collection = Child(form_, "Text");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(Text(collection->GetNoteId(), "Form"), "CSTT01");
    EXPECT_EQ(form_->GetChildCount(), 1u) << "the collection is made once";
    EXPECT_EQ(List(id, "ffmcType"), Texts{""});
  }
}

TEST_F(FormBody, PartContentAndTextLengthsThatReadPastTheRecord) {
  Analyze(Body(TextRecord("Total") + Paragraph() + TextRecord("Sum")));
  EXPECT_EQ(CodeText(analysisDb_, PartDocument("Text", 0), "fsttContent"), "Total");
  EXPECT_EQ(CodeText(analysisDb_, PartDocument("Text", 1), "fsttContent"), "Sum");
  // A stored length that reads 0xFFFF (or any length past the record) takes the record's
  // own bytes at most.
  for (uint16_t stored : {7, 3, 200}) {
    std::string record = TextRecord("abcd");
    // The word at offset 2 is the record's length, of which eight bytes come before the text.
    // Lengths 7 and 3 therefore leave less than nothing for it, and 200 would leave 192 bytes
    // where four exist.
    PutWord(record, 2, stored);
    EXPECT_EQ(TextRecordText(*Record(record)), "abcd") << stored;
  }
}

// A body whose last record claims more bytes than are stored keeps the parts before it; a
// field whose name runs past its record is still a field. Each says which item was cut.
TEST_F(FormBody, ValuesReadOnlyInPartAreAnalysedAndNamed) {
  // The callback goes in before the first analysis and out after the second, so the lines of both
  // are collected.
  InstallHostUICallback(RecordLine);
  std::string cutRecord = TextRecord("never read");
  PutWord(cutRecord, 2, 400);  // the record's length claims more than the item holds
  Analyze(Body(TextRecord("Kept") + Paragraph() + cutRecord));
  EXPECT_EQ(Parts("Text"), Texts{"1. Static Text"});
  std::string field = Field("Total");
  // The record header takes four bytes and the name's length is at 26 in the body. It now says 60
  // although only the five bytes of "Total" follow.
  PutWord(field, 4 + 26, 60);  // the name's length runs past the record
  // A second form name lets the two warnings be told apart: the first must name Order, the second
  // Invoice.
  form_ = AddElement<CQORDForm>(root_.get(), "Invoice");
  Analyze(Body(field));
  ClearHostUICallback();
  std::vector<std::string> cut;
  for (const LoggedLine& line : LoggedLines())
    if (line.level == HUI_LEVEL_WARNING && line.text.find("Item '$Body' of '") != std::string::npos)
      cut.push_back(line.text);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_NE(cut[0].find("Order"), std::string::npos) << cut[0];
  EXPECT_NE(cut[1].find("Invoice"), std::string::npos) << cut[1];
}

TEST_F(FormBody, LayoutRegionsTextAndPendingFields) {
  // The first region has two texts and a field and is closed by its end record. The second has no
  // end record, so the paragraph after "Zip" has to finish it.
  Analyze(Body(LayoutBegin() + LayoutText() + TextRecord("Name:") + LayoutText() + TextRecord("City:") +
               LayoutField() + Field("City") + LayoutEnd() + LayoutBegin() + LayoutText() + TextRecord("Zip") +
               Paragraph()));
  // The visible number is 1 for all three texts, so their order is checked through the sort value:
  // 1 for "City:", and 0 again for "Zip" in the new region.
  EXPECT_EQ(Parts("Text"), (Texts{"1. Layout text", "1. Layout text", "1. Layout text"}));
  EXPECT_EQ(Number(PartDocument("Text", 1), "fspvSort_WB"), 1);
  EXPECT_EQ(Number(PartDocument("Text", 2), "fspvSort_WB"), 0) << "counted within its region";
  std::vector<CQORDLayout*> layouts;
  for (const auto& child : form_->GetChildren())
    if (auto* layout = dynamic_cast<CQORDLayout*>(child.get())) layouts.push_back(layout);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(Text(layouts[0]->GetNoteId(), "Form"), "CLOR00");
  EXPECT_NE(layouts[1]->GetNoteId(), 0u) << "written at the paragraph";
  // The field inside the region belongs to the layout's node, which is why the form itself must
  // have no Fields heading.
  EXPECT_EQ(Parts("Fields", layouts[0]), Texts{"City"});
  EXPECT_EQ(Child(form_, "Fields"), nullptr);
}

TEST_F(FormBody, FieldsShareANodeByNameAndFillThePreviews) {
  // Total is placed twice. It gets one node, but the item lists and the preview keep each
  // placement in body order.
  const NOTEID id = Analyze(Body(Field("Total") + TextRecord("x") + Field("Qty") + Field("Total")));
  EXPECT_EQ(Parts("Fields"), (Texts{"Total", "Qty"}));
  EXPECT_EQ(List(id, "fbdyFields"), (Texts{"Total", "Qty", "Total"}));
  EXPECT_EQ(List(id, "fbdyAllFields"), (Texts{"Total", "Qty", "Total"}));
  EXPECT_EQ(List(id, "fprvHidden"), Texts{"Fields"});
  std::string preview = CodeText(analysisDb_, id, "fprvFields");
  // The stored preview text may hold zero bytes between its lines; they are dropped so that only
  // names and line breaks are compared.
  std::erase(preview, '\0');
  EXPECT_EQ(preview, "Total\nQty\nTotal");
  EXPECT_EQ(List(id, "fprvButtons"), Texts{"<absent>"});
  EXPECT_EQ(Runs(), (Texts{"x"})) << "a field ends the run";
}

TEST_F(FormBody, LinksOfEachKind) {
  struct Case {
    const char* label;
    std::string records;
    std::string type, value, target, database;
  };
  // The first case gives its string length, 14, because a zero byte stands inside it: ten
  // characters, the zero and "srv". Only the part before the zero is expected as the database. The
  // view case packs two formula entries into one main part, which come back as text joined by a
  // comma.
  const Case cases[] = {
      {"link 2", Link2(3, std::string("orders.nsf\0srv", 14)) + TextRecord("see") + HotspotEnd(), "RivovLink", "3",
       "NoTargetSet", "orders.nsf"},
      {"link export 2", LinkExport2() + HotspotEnd(), "RivovLink", "22222222111111114444444433333333", "NoTargetSet",
       ""},
      {"URL resource with a target", Hotspot(0xFF7E, 32, 0) + Resource(0, 1, 0, "http://x") + Target("_blank") +
                                         HotspotEnd(),
       "URL", "http://x", "_blank", ""},
      {"view named by formula",
       Hotspot(0xFF7E, 32, 0) + Resource(1, 3, 2, FormulaEntry("\"A\"") + FormulaEntry("\"B\"")) + HotspotEnd(),
       "NamedElement", "\"A\", \"B\"", "NoTargetSet", "Current"},
      {"no link record", Hotspot(0xFF7E, 32, 0) + HotspotEnd(), "<absent>", "", "NoTargetSet", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    form_ = AddElement<CQORDForm>(root_.get(), c.label);
    const NOTEID id = Analyze(Body(c.records));
    const NOTEID link = PartDocument("Hotspots", 0);
    ASSERT_NE(link, 0u);
    // List gives "<absent>" as its one value when the item is missing, so front() also works for
    // the case without a link record.
    EXPECT_EQ(List(link, "flnkType").front(), c.type);
    EXPECT_EQ(Text(link, "flnkValue"), c.value);
    EXPECT_EQ(Text(link, "flnkTarget"), c.target);
    EXPECT_EQ(Text(link, "flnkDatabase"), c.database);
    EXPECT_EQ(List(id, "fprvHidden"), Texts{"Hotspots"});
  }
}

TEST_F(FormBody, ALinkOutsideAHotspotTakesOnlyItsRecord) {
  // The first link has no hotspot around it, so "after" and Total are treated as ordinary content.
  // The second lies in a hotspot and takes "inside" as its own text, which gives no static part.
  // The field ends the first run, and nothing ends the second between "inside" and "last".
  Analyze(Body(Link2(1, "") + TextRecord("after") + Field("Total") + HotspotV4(11, 0) + Link2(2, "") +
               TextRecord("inside") + HotspotEnd() + TextRecord("last")));
  EXPECT_EQ(Parts("Fields"), Texts{"Total"});
  EXPECT_EQ(Parts("Hotspots").size(), 2u);
  EXPECT_EQ(Parts("Text"), (Texts{"1. Static Text", "2. Static Text"})) << "after, last";
  EXPECT_EQ(Runs(), (Texts{"after", "insidelast"})) << "a link's text goes on in the text after it";
}

TEST_F(FormBody, UrlHotspotAndAResourceOfNoLinkKind) {
  // Three hotspots give one part. The two of type 11 differ in the flag 0x1000, without which the
  // address text is not taken as a link, and a resource of type 9 is no link either.
  Analyze(Body(HotspotV4(11, 0x1000, "http://example.com") + HotspotEnd() + HotspotV4(11, 0, "ignored") +
               HotspotEnd() + Hotspot(0xFF7E, 32, 0) + Resource(0, 9, 0, "x") + HotspotEnd()));
  ASSERT_EQ(Parts("Hotspots").size(), 1u);
  EXPECT_EQ(Text(PartDocument("Hotspots", 0), "flnkValue"), "http://example.com");
}

TEST_F(FormBody, HideWhenFormulaPerParagraphDefinition) {
  const std::string formula = CompiledFormula("Status = \"Done\"");
  // Paragraph definition 1 has a formula and is used twice; definition 2 has a hide record without
  // code. The second use of 1 checks that the formula in force follows the reference and not the
  // last definition read.
  Analyze(Body(ParagraphDefinition(1) + ParagraphHide(1, formula) + ParagraphDefinition(2) + ParagraphHide(2, "") +
               ParagraphReference(1) + TextRecord("hidden") + Paragraph() + ParagraphReference(2) +
               TextRecord("shown") + Paragraph() + ParagraphReference(1) + TextRecord("again")));
  const Texts hideParts = Parts("Hide When Formulae");
  // The part belongs to the definition, so two paragraphs that share it still give one part.
  ASSERT_EQ(hideParts.size(), 1u);
  EXPECT_EQ(CodeText(analysisDb_, PartDocument("Text", 0), "fsttHideFormula"), "Status = \"Done\"");
  EXPECT_EQ(CodeText(analysisDb_, PartDocument("Text", 1), "fsttHideFormula"), "<missing>");
  EXPECT_EQ(CodeText(analysisDb_, PartDocument("Text", 2), "fsttHideFormula"), "Status = \"Done\"");
}

TEST_F(FormBody, HotRegionsByCodeKindWithTheirLabel) {
  struct Case {
    const char* label;
    std::string records;
    Texts types;
  };
  const std::string label = TextRecord("Open the order form in a new window");
  // The code kind is told by the flags of a type 2 hotspot: 0x10, 0x100, 0x80 and 0x200000 in
  // turn. JavaScript has its code in records of its own after the hotspot's start, not in the
  // hotspot's data.
  const Case cases[] = {
      {"formula", HotspotV4(2, 0x10, CompiledFormula("@Command([FileSave])")) + label + HotspotEnd(), {"Formula"}},
      {"script", HotspotV4(2, 0x100, "Sub Click\nEnd Sub") + label + HotspotEnd(), {"Script"}},
      {"simple action", HotspotV4(2, 0x80, std::string(2, '\0')) + label + HotspotEnd(), {"Simple_Action"}},
      {"JavaScript", HotspotV4(2, 0x200000) + Event() + BlobPart("alert(1)") + label + HotspotEnd(),
       {"JavaScript", "JavaScript"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    form_ = AddElement<CQORDForm>(root_.get(), c.label);
    const NOTEID id = Analyze(Body(c.records));
    const NOTEID part = PartDocument("Hotspots", 0);
    ASSERT_NE(part, 0u);
    EXPECT_EQ(Text(part, "Form"), "CMSC00");
    EXPECT_EQ(List(part, "fmscType"), c.types);
    // The part's name takes its label from the text inside the region, cut here after six words
    // and ended with dots.
    EXPECT_NE(Text(part, "fspvName_WB").find("( Open the order form in a ... )"), std::string::npos);
    EXPECT_EQ(List(id, "fprvHidden"), Texts{"Hotspots"});
  }
  // The same hotspot type without a code flag must leave no part, and the new form keeps the parts
  // of the last case out of that check.
  form_ = AddElement<CQORDForm>(root_.get(), "Plain");
  Analyze(Body(HotspotV4(2, 0) + TextRecord("plain") + HotspotEnd()));
  EXPECT_EQ(Parts("Hotspots"), Texts{}) << "no code, no part";
}

TEST_F(FormBody, TitleAliasesAndComment) {
  struct Case {
    TextItems texts;
    Texts title, alias, comment;
  };
  // One title value gives an alias item with a single empty text, whereas a note without $TITLE
  // gets neither item. The comment item depends on $Comment alone.
  const Case cases[] = {
      {{{"$TITLE", {"Order"}}, {"$Comment", {"Orders taken"}}}, {"Order"}, {""}, {"Orders taken"}},
      {{{"$TITLE", {"Order", "ord"}}}, {"Order"}, {"ord"}, {"<absent>"}},
      {{}, {"<absent>"}, {"<absent>"}, {"<absent>"}},
  };
  for (const Case& c : cases) {
    // One form serves all cases, since only the new analysis document of each run is read.
    const NOTEID id = Analyze(Body(TextRecord("x"), c.texts));
    EXPECT_EQ(List(id, "ffmcTitle"), c.title);
    EXPECT_EQ(List(id, "ffmcAlias"), c.alias);
    EXPECT_EQ(List(id, "ffmcComment"), c.comment);
  }
}

TEST_F(FormBody, EmbeddedObjectsFontsHeaderAndKinds) {
  const NOTEID id = Analyze(Design(
      {{"$Body", TextRecord("a", 0) + TextRecord("b", 1) + TextRecord("c", 2) + TextRecord("d", 4) +
                     TextRecord("e", 6) + HotspotV4(20, 0) + HotspotEnd() + HotspotV4(24, 0) + HotspotEnd()},
       {"$Fonts", FontTable({{5, "Courier New"}, {6, "Verdana"}})},
       {"$Header", HeaderRecord("Page header", 0x05)},
       {"$Footer", HeaderRecord("Footer", 0, 6)},
       {"$WindowTitle", ""}},
      {}));
  EXPECT_EQ(List(id, "fbdyObjectsEmbed"), (Texts{"Folder Pane", "File Upload"}));
  // Fonts are listed by use in text and not by the table: Courier New is defined there as face 5,
  // but no text has that face. Verdana, face 6, is used and listed.
  EXPECT_EQ(List(id, "fbdyFonts"), (Texts{"Default Serif", "Default Sans Serif", "Default Multilingual", "Verdana"}));
  EXPECT_EQ(List(id, "ffrmHeader"), Texts{"Page header"});
  EXPECT_EQ(List(id, "ffrmHeaderStyle"), (Texts{"Bold", "Underline"}));
  EXPECT_EQ(Number(id, "ffrmHeaderSize"), 10);
  EXPECT_EQ(List(id, "ffrmFooterStyle"), Texts{"Plain"});
  // The embedded objects appear only by name in the item list and get no heading in the tree.
  EXPECT_EQ(Child(form_, "Embedded Elements"), nullptr);
}

TEST_F(FormBody, LongListsAreCutAndKindsListed) {
  std::string fields;
  // Names run from 82 characters for F0 to 84 for F399, 33,490 in all. The full list is then
  // replaced by a message, while fbdyFields still holds all 400.
  for (int i = 0; i < 400; ++i) fields += Field("F" + std::to_string(i) + std::string(80, 'x'));
  const std::string subform(140, 's');
  // The subform's name has 140 characters and is expected back with 130. The zero byte ends the
  // name inside the hotspot's data.
  NOTEHANDLE design = Body(fields + HotspotV4(14, 0, subform + '\0') + HotspotEnd(), {{"$Script", {"Sub Initialize"}}});
  const std::string title = CompiledFormula("\"Order\"");
  // The title is added to the open note after Design saved it, and the note is not saved again.
  // The analysis must still find it and list Window_Title.
  ASSERT_EQ(ItemAppend(design, 0, "$WindowTitle", 12, TYPE_FORMULA, title.data(), static_cast<uint32_t>(title.size())),
            NOERROR);
  const NOTEID id = Analyze(design);
  EXPECT_EQ(List(id, "fbdyAllFields"), Texts{"All fields list too large to output"});
  EXPECT_EQ(List(id, "fbdyFields").size(), 400u);
  EXPECT_EQ(List(id, "fbdySubforms"), Texts{std::string(130, 's')});
  EXPECT_EQ(List(id, "ffmcType"), (Texts{"Window_Title", "Script"}));
  EXPECT_EQ(CodeText(analysisDb_, id, "ffrmWinTitle"), "\"Order\"");
}

TEST_F(FormBody, SubformFieldsFollowNestedSubformsOnce) {
  // The subform is found later by its title, so it is enough that Design stores the note; the
  // handle is closed in TearDown.
  auto subform = [&](const char* title, const std::string& body) {
    NOTEHANDLE note = Design({{"$Body", body}}, {{"$TITLE", {title}}, {"$Flags", {"U"}}});
    (void)note;
  };
  const auto place = [](const char* name) { return HotspotV4(14, 0, std::string(name) + '\0') + HotspotEnd(); };
  // Address places Phone and also itself, and Phone places Address again. Following these without
  // remembering which were visited would never end.
  subform("Address", Field("Street") + Field("Total") + place("Phone") + place("Address"));
  subform("Phone", Field("Number") + Field("Street") + place("Address"));
  std::unique_ptr<CKRVNoteSet> noteSet;
  ASSERT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet), 0u);
  // The context holds a plain pointer to a set that this test owns, so it is cleared before the
  // test ends.
  context_.noteSet = noteSet.get();

  const NOTEID id = Analyze(Body(Field("Total") + place("Address")));
  EXPECT_EQ(List(id, "fbdySubforms"), Texts{"Address"});
  // Total comes from the form, then Street and Total from Address; the repeated name is kept.
  // Number is missing because it lies one level deeper, in Phone.
  EXPECT_EQ(List(id, "fbdyAllFields"), (Texts{"Total", "Street", "Total"})) << "a form does not follow nesting";

  CQORDSubform* analysed = AddElement<CQORDSubform>(root_.get(), "Phone");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  std::vector<CKRVString> names;
  // The body's own title is Phone, so the Phone placed inside Address is the subform under
  // analysis and is not entered again. Number therefore does not appear in the result.
  analysed->AnalyzeBody(note, Body(Field("Own") + place("Address"), {{"$TITLE", {"Phone"}}}), &names);
  std::vector<CKRVString> all;
  ReadTextListItem(note, "fbdyAllFields", all);
  NoteClose(note);
  Texts shown;
  for (const CKRVString& name : all) shown.emplace_back(name.GetText());
  EXPECT_EQ(shown, (Texts{"Own", "Street", "Total"})) << "the cycle back to Phone and Address ends";
  context_.noteSet = nullptr;
}

TEST_F(FormBody, StoredUnsavedAndBodilessNotes) {
  NOTEHANDLE unsaved = Design({{"$Body", ParagraphDefinition(1) + ParagraphHide(1, CompiledFormula("1")) +
                                             ParagraphReference(1) + TextRecord("x")}},
                              {}, false);
  Analyze(unsaved);
  EXPECT_EQ(Parts("Hide When Formulae").size(), 1u) << "an unsaved note is read as given";

  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  // AnalyzeBody is called directly because Analyze in this fixture demands success, and a note
  // without $Body must give an error. The title is written before the body is looked for, so it is
  // there all the same.
  const KRVSTATUS status = form_->AnalyzeBody(note, Design({}, {{"$TITLE", {"Empty"}}}), nullptr);
  EXPECT_NE(status, 0u);
  CKRVString title;
  EXPECT_EQ(ReadTextItem(note, "ffmcTitle", title), 0u);
  EXPECT_STREQ(title.GetText(), "Empty");
  EXPECT_NE(ReadTextItem(note, "ffmcType", title), 0u) << "nothing after the title items";
  NoteClose(note);
}

// The typedef gives the shared WriterNote fixture a suite name of its own for these tests.
typedef WriterNote EmbeddedControlPlacement;

TEST_F(EmbeddedControlPlacement, OptionsByFlags) {
  struct Case {
    uint16_t type;
    uint32_t flags;
    std::string width, height;
    Texts options;
  };
  // Without flags, both sizes are Fixed and Scrollbars is listed. Flag 0x8 takes Scrollbars away
  // for type 19 but not for type 27, which the last two cases show with equal flags.
  const Case cases[] = {
      {19, 0, "Fixed", "Fixed", {"Scrollbars"}},
      {19, 0x1 | 0x80 | 0x40000, "ToWindow", "ToWindow", {"Scrollbars", "Scrollers"}},
      {19, 0x1000 | 0x8000 | 0x8 | 0x10 | 0x20000, "ToContent", "ToContent", {"ContentOnly", "PropBoth"}},
      {27, 0x8, "Fixed", "Fixed", {"Scrollbars"}},
      {19, 0x8, "Fixed", "Fixed", {"<missing>"}},
  };
  for (const Case& c : cases) {
    // All cases write to the same note. Options left from the case before would hide that the last
    // one writes none.
    DeleteItemAll(note_, "fplaOptions");
    const std::string record = WordRec(0xFFEA, WordBytes(c.type) + LongBytes(c.flags) + WordBytes(300) +
                                                      WordBytes(200) + std::string(30, '\0'));
    EXPECT_EQ(WriteEmbeddedControlPlacement(std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size()),
                                            note_),
              0u);
    EXPECT_EQ(TextOf("fplaWidthOptions"), c.width);
    EXPECT_EQ(TextOf("fplaHeightOptions"), c.height);
    EXPECT_EQ(List("fplaOptions"), c.options);
  }
}

}  // namespace
}  // namespace qord_test

// The body walk's part makers on bodies of records built by hand: sections and the records
// after their bar, layers, buttons of both versions, pop-ups, computed subforms and every
// kind of embedded element, with where each leaves the walk, also in a body that ends inside
// the part.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BodyRecordList.h"
#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "model/BodyParts.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Lines;

// A paragraph record ends a layer; elsewhere it serves as an ordinary record behind or between the
// parts.
std::string Paragraph() { return ByteRecord(0x81); }
// The end of a version-4 hotspot. A version-3 hotspot ends with 0xAA, which the button test builds
// itself.
std::string HotspotEnd() { return ByteRecord(0xAE); }
// Bit 0x4000000 of the flags announces a colour record after the bar; 0x74000000 is used where
// data flags follow it as well.
std::string SectionBar(uint32_t flags) { return WordRecord(0xFFAC, RecordBody().Dword(flags).Dword(0).AsText()); }
std::string BarColour() { return ByteRecord(0xD2, RecordBody().Word(0).Byte(1).Byte(2).Byte(3).Byte(0).AsText()); }
std::string DataFlags() { return ByteRecord(0x62, std::string(10, '\0')); }
// The length of the name is at offset 30 of the body and the name follows it at 32.
std::string Field(const std::string& name) {
  return WordRecord(0xFF8A, RecordBody().Zeros(30).Word(static_cast<uint16_t>(name.size())).Text(name).AsText());
}
// A hotspot begin (12 bytes) of a version's signature, with its type, flags and data.
std::string Hotspot(uint16_t signature, uint16_t type, uint32_t flags, const std::string& data) {
  // The type, flags and data length take 8 bytes and the record header 4. This is why the tests
  // find the hotspot's data at GetData() + 12.
  return WordRecord(signature,
                    RecordBody().Word(type).Dword(flags).Word(static_cast<uint16_t>(data.size())).Text(data).AsText());
}
std::string Button(const std::string& label) {
  return WordRecord(0xFFAB, RecordBody().Zeros(12).Text(label).AsText());
}
// An embedded element's own record: its signature and a zeroed fixed part.
std::string Element(uint16_t signature, size_t fixed) { return WordRecord(signature, std::string(fixed - 4, '\0')); }

class BodyPartMakers : public PartDocuments {
 protected:
  // A body of the records, the position on record `at`.
  BodyPosition MakeBody(const Lines& records, size_t at = 0) {
    // The new body replaces the old one, so records got through At and positions from an earlier
    // call must not be used any more.
    body_ = BodyOf(records, at, &at_);
    // The position holds the address of at_, not a copy. A part maker that moves it moves at_, and
    // Index then tells where it stopped.
    return BodyPosition{body_.get(), &at_};
  }
  size_t Index() const { return static_cast<size_t>(std::distance(body_->GetRecords().begin(), at_)); }
  // The index must be below the number of records; there is no check.
  const CKRVCDRecord& At(size_t index) const { return **std::next(body_->GetRecords().begin(), index); }
  // The last part below a heading of the element; null when there is none.
  const CQORDNode* LastPart(const char* heading) const {
    // FindChildByName returns 0 when it finds the heading. New parts go to the end, so the last
    // child is the one made most recently.
    CQORDNode* group = nullptr;
    if (element_->FindChildByName(heading, &group) != 0 || group->GetChildCount() == 0) return nullptr;
    return group->GetChildren().back().get();
  }

  std::unique_ptr<CKRVItemComposite> body_;
  CompositeRecordList::iterator at_;
  // Numbers the parts and goes on across calls within a test: the second button is named "2.
  // Button".
  int32_t counter_ = 0;
  CKRVFontList fonts_;
};

TEST_F(BodyPartMakers, SectionsAndTheRecordsAfterTheirBar) {
  struct Case {
    const char* what;
    Lines records;
    bool v4Section;
    size_t endsAt;
    bool colour;
    const char* type;
  };
  // endsAt is the last record that belongs to the section. A colour record is taken only if the
  // bar's flags announce it: "plain" stays on 0 although one follows. If it is announced but
  // another record comes, the walk also stays on the bar. An access section goes on to its field
  // or, without one, to the hotspot's end, so the field "Later" behind that end is not taken. When
  // the body ends first, the walk stays on the last record.
  const Case cases[] = {
      {"plain", {SectionBar(0), BarColour(), Paragraph()}, false, 0, false, "normal"},
      {"colour", {SectionBar(0x4000000), BarColour(), Paragraph()}, false, 1, true, "normal"},
      {"colour missing", {SectionBar(0x4000000), DataFlags()}, false, 0, false, "normal"},
      {"colour and data flags", {SectionBar(0x74000000), BarColour(), DataFlags(), Paragraph()}, false, 2, true,
       "normal"},
      {"access field", {SectionBar(0), Paragraph(), Field("Editors"), HotspotEnd()}, true, 2, false, "access"},
      {"no access field", {SectionBar(0), Paragraph(), HotspotEnd(), Field("Later")}, true, 2, false, "access"},
      {"body ends inside", {SectionBar(0x4000000), BarColour(), Paragraph()}, true, 2, true, "access"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BodyPosition position = MakeBody(c.records);
    ASSERT_EQ(element_->AddSection(&counter_, c.v4Section, position, At(0), fonts_, BodyPartContext{}), 0u);
    EXPECT_EQ(Index(), c.endsAt);
    // All cases add to the same element, so the last section is the one this case made.
    const CQORDNode* section = LastPart("Sections");
    ASSERT_NE(section, nullptr);
    const NOTEID id = section->GetNoteId();
    EXPECT_EQ(Text(id, "Form"), "CBAR00");
    EXPECT_EQ(Text(id, "fbarType"), c.type);
    EXPECT_EQ(Has(id, "fbarBorderColorRGB"), c.colour);
  }
  // Each case made exactly one section, also the one whose body ends inside.
  EXPECT_EQ(counter_, static_cast<int32_t>(std::size(cases)));
}

TEST_F(BodyPartMakers, LayersUpToTheirParagraph) {
  const std::string box = ByteRecord(0x6A, std::string(26, '\0'));
  const BodyPosition position = MakeBody({ByteRecord(0x6C), box, Paragraph(), Field("After")});
  // Receives the identifier of the layer's document; the second call passes null and does without
  // it.
  ORIGINATORID document{};
  ASSERT_EQ(element_->AddLayer(&counter_, position, &document), 0u);
  EXPECT_EQ(Index(), 1u);  // the paragraph stays for the walk
  const CQORDNode* layer = LastPart("Layers");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(Text(layer->GetNoteId(), "Form"), "CLYR00");
  EXPECT_EQ(UnidOf(document), UnidText(layer->GetNoteId()));
  // A body that ends inside the layer.
  MakeBody({ByteRecord(0x6C), box});
  ASSERT_EQ(element_->AddLayer(&counter_, BodyPosition{body_.get(), &at_}, nullptr), 0u);
  // The walk stops on the box, the last record, and not past the end of the list.
  EXPECT_EQ(Index(), 1u);
}

TEST_F(BodyPartMakers, ButtonsOfBothVersions) {
  const std::string formula = CompiledFormula("@Command([FileSave])");
  // Version 3 without its button record: no part, the walk goes on from the hotspot.
  BodyPosition position = MakeBody({Hotspot(0xFFA9, 3, 0x10, formula), Paragraph(), Button("Late")});
  CKRVString name;
  // A button record must directly belong to the hotspot: the paragraph comes first here, so the
  // button "Late" behind it is not taken.
  EXPECT_EQ(element_->AddButton(position, &counter_, nullptr, At(0), BodyPartContext{}, nullptr, &name, fonts_),
            67613u);
  EXPECT_EQ(Index(), 0u);
  EXPECT_EQ(LastPart("Buttons"), nullptr);
  EXPECT_EQ(counter_, 0);

  // Version 3 with its button: up to its end, a version-3 end left to the walk.
  position = MakeBody({Hotspot(0xFFA9, 3, 0x10, formula), Button("Save"), DataFlags(), ByteRecord(0xAA), Paragraph()});
  ORIGINATORID document{};
  ASSERT_EQ(element_->AddButton(position, &counter_, nullptr, At(0), BodyPartContext{}, &document, &name, fonts_), 0u);
  // Index 2 is the data flags record; the end 0xAA at index 3 has not been consumed.
  EXPECT_EQ(Index(), 2u);
  EXPECT_EQ(std::string(name.GetText()), "1. Button ( Save )");
  const NOTEID v3 = LastPart("Buttons")->GetNoteId();
  EXPECT_EQ(Text(v3, "Form"), "CBTN00");
  EXPECT_EQ(Text(v3, "fccdType"), "Formula");

  // Version 4 with compiled script, an inner version-3 hotspot and its button.
  position = MakeBody({Hotspot(0xFFAD, 3, 0, ""), WordRecord(0xFFB1, std::string(8, '\0')),
                       Hotspot(0xFFA9, 3, 0x10, formula), Button("Send"), HotspotEnd(), Paragraph()});
  // The version-4 hotspot has no data of its own. The label and the formula come from the button
  // and the version-3 hotspot inside it, so the type is Formula although a script record comes
  // first.
  ASSERT_EQ(element_->AddV4Button(position, &counter_, nullptr, At(0), BodyPartContext{}, nullptr, &name, fonts_), 0u);
  EXPECT_EQ(Index(), 4u);  // on the version-4 end
  EXPECT_EQ(std::string(name.GetText()), "2. Button ( Send )");
  EXPECT_EQ(Text(LastPart("Buttons")->GetNoteId(), "fccdType"), "Formula");

  // Version 4 without a button record: nothing, 0.
  position = MakeBody({Hotspot(0xFFAD, 3, 0, ""), Paragraph()});
  // Unlike version 3, which returns 67613, a missing button is no error status here. Only the
  // unchanged position and counter show that no part was made.
  EXPECT_EQ(element_->AddV4Button(position, &counter_, nullptr, At(0), BodyPartContext{}, nullptr, &name, fonts_),
            0u);
  EXPECT_EQ(Index(), 0u);
  EXPECT_EQ(counter_, 2);
  // A body ending inside a button.
  position = MakeBody({Hotspot(0xFFA9, 3, 0, ""), Button("Open")});
  ASSERT_EQ(element_->AddButton(position, &counter_, nullptr, At(0), BodyPartContext{}, nullptr, &name, fonts_), 0u);
  // With no end record the walk stays on the button, the last record of the body.
  EXPECT_EQ(Index(), 1u);
}

TEST_F(BodyPartMakers, PopupsKeepTheirWholeText) {
  const std::string text(25, 'p');
  MakeBody({Hotspot(0xFFA9, 1, 0, text)});
  CKRVString name;
  ORIGINATORID document{};
  ASSERT_EQ(element_->AddPopup(&counter_, At(0), {}, BodyPartContext{}, &document, &name), 0u);
  // The name holds all 25 characters and, unlike a button's name, has no closing bracket.
  EXPECT_EQ(std::string(name.GetText()), "1. Popup ( " + text);
  const CQORDNode* popup = LastPart("Hotspots");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->GetNoteId(), "fpopText"), text);
  EXPECT_EQ(Text(popup->GetNoteId(), "fpopShow"), "Click");
  // AddPopup is given no position, so the walk stays on the hotspot.
  EXPECT_EQ(Index(), 0u);
}

TEST_F(BodyPartMakers, ComputedSubforms) {
  const std::string formula = CompiledFormula("\"Address\"");
  struct Case {
    uint16_t type;
    uint32_t flags;
    std::string data;
    const char* name;
    bool computed;
  };
  // Only type 14 with flag 0x10 is computed. Without the flag the data is the subform's name, and
  // its closing zero byte is dropped. Type 13 gives an empty name even with the flag and a
  // formula.
  const Case cases[] = {
      {14, 0x10, formula, "<Computed>", true},
      {14, 0, std::string("Address") + '\0', "Address", false},
      {13, 0x10, formula, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBody({Hotspot(0xFF7E, c.type, c.flags, c.data)});
    CKRVString name;
    // hasImage starts as true so that the check below proves the call has cleared it.
    bool hasImage = true, computed = false;
    // The data follows the 12 bytes of the hotspot's fixed part. The span points into the body and
    // ends with the next MakeBody.
    const std::span<const uint8_t> data(At(0).GetData() + 12, c.data.size());
    ASSERT_EQ(element_->AddComputedSubform(At(0), data, &counter_, &name, &hasImage, &computed, nullptr), 0u);
    EXPECT_EQ(std::string(name.GetText()), c.name);
    EXPECT_EQ(computed, c.computed);
    EXPECT_FALSE(hasImage);
  }
  const CQORDNode* part = LastPart("Computed Subforms");
  ASSERT_NE(part, nullptr);
  // Of the three cases only the computed one made a part, so there is one heading and the counter
  // stands at 1.
  EXPECT_EQ(element_->GetChildCount(), 1u);
  EXPECT_EQ(Text(part->GetNoteId(), "Form"), "CMSC00");
  EXPECT_EQ(Code(part->GetNoteId(), "fmscFormula"), "\"Address\"");
  EXPECT_EQ(Text(part->GetNoteId(), "fmscTitle"), "Computed_Subform");
  EXPECT_EQ(counter_, 1);
}

TEST_F(BodyPartMakers, EveryKindOfEmbeddedElement) {
  struct Case {
    const char* what;
    Lines records;  // after the hotspot
    const char* form;
    const char* name;
    size_t endsAt;
  };
  // Every case has the same hotspot of type 19, so the element records behind it decide the kind.
  // With a view and then an outline the outline wins. endsAt counts the hotspot as 0: two view
  // records and the hotspot's end give 3.
  const Case cases[] = {
      {"view", {Element(0xFFEA, 42), Element(0xFFED, 32), HotspotEnd()}, "CEMV00", "1. View", 3},
      {"outline", {Element(0xFFEC, 270), HotspotEnd()}, "CEMM00", "1. Outline", 2},
      {"view then outline", {Element(0xFFED, 32), Element(0xFFEC, 270), HotspotEnd()}, "CEMM00", "1. Outline", 3},
      {"date picker", {Element(0xFF5D, 22), HotspotEnd()}, "CEMC00", "1. Date Picker", 2},
      {"scheduler", {Element(0xFFFD, 116), Element(0xFF69, 158), HotspotEnd()}, "CEMS00", "1. Scheduler", 3},
      {"editor", {Element(0xFFFF, 64), HotspotEnd()}, "CEME00", "1. Editor", 2},
      {"contact list", {Element(0xFF58, 26), HotspotEnd()}, "CEML00", "1. IM Contact List", 2},
      {"body ends inside", {Element(0xFFED, 32)}, "CEMV00", "1. View", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the numbering again, so that each expected name begins with "1.".
    counter_ = 0;
    Lines records = {Hotspot(0xFFAD, 19, 0, "Orders")};
    records.insert(records.end(), c.records.begin(), c.records.end());
    records.push_back(Paragraph());
    // Takes the paragraph off again, which leaves the element record at index 1 as the end of the
    // body.
    if (std::string(c.what) == "body ends inside") records.pop_back();
    const BodyPosition position = MakeBody(records);
    // 6 is the length of "Orders", the hotspot's data.
    const std::span<const uint8_t> data(At(0).GetData() + 12, 6);
    ASSERT_EQ(element_->AddEmbeddedElement(At(0), data, position, &counter_, fonts_, BodyPartContext{}, nullptr,
                                           nullptr),
              0u);
    EXPECT_EQ(Index(), c.endsAt);
    const CQORDNode* part = LastPart("Embedded Elements");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Text(part->GetNoteId(), "Form"), c.form);
    EXPECT_EQ(Text(part->GetNoteId(), "fspvName_WB"), c.name);
  }
  // The view's name from the hotspot's data.
  EXPECT_EQ(Code(LastPart("Embedded Elements")->GetNoteId(), "femvName"), "Orders");
  // A view named by formula: the formula's fields are the document's.
  const std::string formula = CompiledFormula("ViewName");
  BodyPosition computed = MakeBody({Hotspot(0xFFAD, 19, 0x10, formula), Element(0xFFED, 32), HotspotEnd()});
  // Flag 0x10 marks the data as a compiled formula, so its whole size is passed and not that of a
  // plain name.
  ASSERT_EQ(element_->AddEmbeddedElement(At(0), std::span(At(0).GetData() + 12, formula.size()), computed, &counter_,
                                         fonts_, BodyPartContext{}, nullptr, nullptr),
            0u);
  const NOTEID view = LastPart("Embedded Elements")->GetNoteId();
  EXPECT_EQ(Code(view, "femvName"), "ViewName");
  EXPECT_EQ(List(view, "fspvFieldXRef"), (Lines{"ViewName"}));
  // No element record: no part.
  const CQORDNode* last = LastPart("Embedded Elements");
  const BodyPosition position = MakeBody({Hotspot(0xFFAD, 19, 0, ""), HotspotEnd()});
  EXPECT_EQ(element_->AddEmbeddedElement(At(0), {}, position, &counter_, fonts_, BodyPartContext{}, nullptr, nullptr),
            0u);
  // The same node as before is still the last one: nothing was added, although the call returned
  // 0.
  EXPECT_EQ(LastPart("Embedded Elements"), last);
  // A navigator: its name, template flag and link.
  const std::string link = ResourceRecord(0, 2, 0, "", WordBytes(1), "S1", "db.nsf");
  MakeBody({Hotspot(0xFFAD, 21, 0x80000, "Main"), link});
  const std::span<const uint8_t> main(At(0).GetData() + 12, 4);
  // The link record is handed over directly as At(1), with no position for the walk. Flag 0x80000
  // gives the option Template, and the database name comes from the link.
  ASSERT_EQ(element_->AddEmbeddedNavigator(At(0), main, &counter_, BodyPartContext{}, nullptr, &At(1), nullptr), 0u);
  const NOTEID navigator = LastPart("Embedded Elements")->GetNoteId();
  EXPECT_EQ(Text(navigator, "Form"), "CEMN00");
  EXPECT_EQ(Code(navigator, "femnNavName"), "Main");
  EXPECT_EQ(Text(navigator, "femnNavNameDatabase"), "db.nsf");
  EXPECT_EQ(Text(navigator, "femnOptions"), "Template");
}

// Through the walk of a form's body: an image (the walk goes on with the text after it),
// embedded elements, and the folder pane and file upload that are only listed.
TEST_F(BodyPartMakers, WalkOfAFormBody) {
  const std::string graphic = LongRecord(0x0099, std::string(22, '\0'));
  // Two words of 4 after 16 zero bytes give the picture its size; the width is checked below as
  // fgraWidth.
  const std::string bitmap = LongRecord(0x0095, RecordBody().Zeros(16).Word(4).Word(4).Zeros(12).AsText());
  const std::string text = WordRecord(0xFF85, RecordBody().Dword(0).Text("After").AsText());
  const Lines records = {Paragraph(), graphic, bitmap, text, Paragraph(),
                         Hotspot(0xFFAD, 20, 0, ""), HotspotEnd(),
                         Hotspot(0xFFAD, 24, 0, ""), HotspotEnd(),
                         Hotspot(0xFFAD, 19, 0, "Orders"), Element(0xFFED, 32), HotspotEnd(), Paragraph()};
  std::string body;
  // Each record is padded to an even length, since the next one has to start at an even offset.
  for (const std::string& record : records) body += record + std::string(record.size() % 2, '\0');
  const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "Order", "");
  NOTEHANDLE design = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, id, 0, &design), NOERROR);
  ASSERT_EQ(ItemAppend(design, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
            NOERROR);
  ASSERT_EQ(NoteSave(design, 0), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  EXPECT_EQ(element_->AnalyzeBody(note, design, nullptr), 0u);
  // A new note has its id only once it is saved, so the id is read after this and used for the
  // checks on the stored document.
  EXPECT_EQ(NoteSave(note, 0), NOERROR);
  NOTEID analysis = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &analysis);
  NoteClose(note);
  NoteClose(design);

  const CQORDNode* image = LastPart("Images");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Number(image->GetNoteId(), "fgraWidth"), 4);
  EXPECT_NE(LastPart("Text"), nullptr);  // the text after the picture is the walk's
  CQORDNode* embedded = nullptr;
  ASSERT_EQ(element_->FindChildByName("Embedded Elements", &embedded), 0u);
  // The folder pane and the file upload make no part of their own, which leaves the view as the
  // only child.
  ASSERT_EQ(embedded->GetChildCount(), 1u);
  EXPECT_EQ(Text(embedded->GetChildren().front()->GetNoteId(), "Form"), "CEMV00");
  // The list has all three elements in the order of the body, the view under the name from its
  // hotspot.
  EXPECT_EQ(List(analysis, "fbdyObjectsEmbed"), (Lines{"Folder Pane", "File Upload", "Orders"}));
}

}  // namespace
}  // namespace qord_test

// The layout region, layer and resource link analyzers on records in their platform forms:
// positions in both units, options, layer lengths in their units, backgrounds, resource
// names and types, and records cut short.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// The layout region's memory form (structure type 343).
#pragma pack(push, 1)
struct LayoutRecord {
  RECORD_BYTE_HEADER Header;
  uint16_t Left, Width, Height;
  uint32_t Flags;
  uint16_t GridSize;
  uint8_t Reserved[14];
};
#pragma pack(pop)

// Fills the packed memory form and lets OdsWrite turn it into the platform's record bytes. Sizes
// are in twips, 1440 to the inch, so the fixed height of 720 is read back as 0.5 and the grid size
// of 144 as 0.1.
std::string Layout(uint16_t left, uint16_t width, uint32_t flags) {
  LayoutRecord layout{};
  layout.Header.Signature = 0xB7;
  layout.Header.Length = static_cast<uint8_t>(OdsLength(ODS_LAYOUT));
  layout.Left = left;
  layout.Width = width;
  layout.Height = 720;
  layout.Flags = flags;
  layout.GridSize = 144;
  std::string bytes(OdsLength(ODS_LAYOUT), '\0');
  void* at = bytes.data();
  OdsWrite(&at, ODS_LAYOUT, &layout, 1);
  return bytes;
}

// A length value: flags, the value, its unit.
std::string Length(uint16_t flags, double value, uint8_t unit) {
  // The double goes out as its raw bits, low half first. 1440.0 has the bits 0x4096800000000000,
  // so the first long is 0 and the second is 0x40968000. A plain conversion to an integer would
  // store the number 1440 instead.
  return RecordBody().Word(flags).Text(LongBytes(static_cast<uint32_t>(std::bit_cast<uint64_t>(value))))
      .Text(LongBytes(static_cast<uint32_t>(std::bit_cast<uint64_t>(value) >> 32))).Byte(unit).Byte(0).AsText();
}
const std::string kTwips1440 = Length(0, 1440, 1);
// The replica id of a named element of the current database.
const std::string kCurrentDatabase(8, '\0');

// The positioning record (z-index, top, left and two more lengths) and the box size (width,
// height and more), as the layer's records hold them.
std::string Position(int32_t zIndex, const std::string& top, const std::string& left) {
  // The z-index comes before both lengths, and top before left. A negative index keeps its bits
  // through the cast: -2 is written as 0xFFFFFFFE and read back as -2.
  return ByteRecord(0xA4, RecordBody().Byte(1).Byte(0).Dword(static_cast<uint32_t>(zIndex)).Text(top + left)
                              .Zeros(40).AsText());
}
std::string BoxSize(const std::string& width, const std::string& height) {
  return ByteRecord(0xA5, RecordBody().Text(width + height).Zeros(64).AsText());
}
std::string Repeat(uint8_t mode) { return ByteRecord(0xA7, RecordBody().Byte(mode).Zeros(41).AsText()); }
// The bytes of every record of a layer, and the parts that point at them.
struct LayerRecords {
  std::string position, box, colour, repeat, html, image;
  // Built from image, which is declared before it and so is already set. The initialisers in the
  // tests leave this member out, which makes the default run.
  std::unique_ptr<CKRVCDRecord> imageRecord = Record(image);

  // The parts hold spans and a plain pointer into this object, so the LayerRecords must outlive
  // the LayerParts made from it. Calling this on a temporary would leave them dangling.
  LayerParts Parts() const {
    LayerParts parts;
    parts.position = Span(position);
    parts.boxSize = Span(box);
    parts.colour = Span(colour);
    parts.backgroundRepeat = Span(repeat);
    parts.backgroundImage = imageRecord.get();
    parts.htmlAttributes = Span(html);
    return parts;
  }
};

class LayoutRegions : public PartDocuments {};

TEST_F(LayoutRegions, PositionsAndOptions) {
  // The flags split into two groups. 0x06 alone gives both grid words and no display word, while
  // 0x3F adds the four display words, so these come from the remaining bits 0x39.
  const struct {
    uint32_t flags;
    Texts display;
    Texts grid;
  } cases[] = {
      {0x3F, {"ShowBorder", "3D", "NoWrap", "RTL"}, {"ShowGrid", "SnapToGrid"}},
      {0, {"<absent>"}, {"<absent>"}},
      {0x06, {"<absent>"}, {"ShowGrid", "SnapToGrid"}},
  };
  int32_t sequence = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const auto record = Record(Layout(1440, 2835, c.flags));
    auto* layout = NewPart<CQORDLayout>(nullptr);
    ORIGINATORID oid{};
    ASSERT_EQ(layout->Analyze(sequence, &oid, *record, nullptr, nullptr), 0u);
    const NOTEID id = layout->GetNoteId();
    const std::string name = std::to_string(sequence + 1) + ". Layout region";
    EXPECT_EQ(Text(id, "fspvName_WB"), name);
    EXPECT_EQ(layout->GetKey().GetText(), name);
    EXPECT_EQ(Text(id, "Form"), "CLOR00");
    EXPECT_EQ(Number(id, "$QORDType"), 53);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 18);
    EXPECT_EQ(Number(id, "florLeft"), 1);
    EXPECT_NEAR(Number(id, "florLeft_cm"), 2.54, 0.001);
    // 2835 twips are 1.96875 inches, within 0.01 of 1.97. In centimetres that is 5.000625, so the
    // exact 5 on the next line holds only because the stored value is rounded.
    EXPECT_NEAR(Number(id, "florWidth"), 1.97, 0.01);
    EXPECT_EQ(Number(id, "florWidth_cm"), 5);
    EXPECT_EQ(Number(id, "florHeight"), 0.5);
    EXPECT_DOUBLE_EQ(Number(id, "florGridSize"), 0.1);
    EXPECT_EQ(List(id, "florDispOptions"), c.display);
    EXPECT_EQ(List(id, "florGridOptions"), c.grid);
    EXPECT_EQ(UnidText(id), UnidOf(oid));
    EXPECT_EQ(RefTarget(id), UnidText(element_->GetNoteId()));
    ++sequence;
  }
}

// A record cut short writes zeros for what it lacks.
TEST_F(LayoutRegions, RecordCutShort) {
  // Five bytes take in the two-byte header, the whole of Left and half of Width. Left is still
  // expected to be 0, so a short record is not read field by field up to the cut.
  const auto record = Record(Layout(1440, 2835, 0x3F).substr(0, 5));
  auto* layout = NewPart<CQORDLayout>(nullptr);
  ASSERT_EQ(layout->Analyze(0, nullptr, *record, nullptr, nullptr), 0u);
  EXPECT_EQ(Number(layout->GetNoteId(), "florLeft"), 0);
  EXPECT_EQ(List(layout->GetNoteId(), "florDispOptions"), Texts{"<absent>"});
}

class Layers : public PartDocuments {
 protected:
  // Puts each layer under the Layers container and returns its document for the item checks.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. Unlike a layout
  // region, a layer has an empty key.
  NOTEID Analyze(int32_t sequence, const LayerParts& parts, ORIGINATORID* oid = nullptr) {
    auto* layer = NewPart<CQORDLayer>("Layers");
    EXPECT_EQ(layer->Analyze(sequence, oid, parts), 0u);
    EXPECT_EQ(layer->GetKey().GetText(), std::string());
    return layer->GetNoteId();
  }
};

// Each length in its unit: twips as inches and centimetres, other units unchanged, automatic
// and inherited lengths by their units alone, unknown units named so.
TEST_F(Layers, LengthsInTheirUnits) {
  // The automatic and inherited rows still carry the value 50 and unit 3, so they pass only if the
  // flags 0x1 and 0x2 take precedence over value and unit. 2835 twips give 2835 / 1440 = 1.96875
  // inches, compared exactly, and 5 centimetres after rounding.
  const struct {
    const char* label;
    std::string width;
    double value;   // -1: absent
    double second;  // -1: absent
    const char* units;
  } cases[] = {
      {"twips", Length(0, 2835, 1), 2835 / 1440.0, 5, "TWIPS"},
      {"percent", Length(0, 50, 3), 50, 50, "PERCENT"},
      {"characters", Length(0, 12, 6), 12, 12, "CHARS"},
      {"automatic", Length(0x1, 50, 3), -1, -1, "AUTO"},
      {"inherited", Length(0x2, 50, 3), -1, -1, "INHERIT"},
      {"unit 7", Length(0, 50, 7), 50, 50, "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string position = Position(3, kTwips1440, kTwips1440), box = BoxSize(c.width, kTwips1440);
    LayerParts parts;
    parts.position = Span(position);
    parts.boxSize = Span(box);
    const NOTEID id = Analyze(0, parts);
    // Number gives -1 for an item that is absent, so one comparison covers written and missing
    // values. The second item holds centimetres for twips and repeats the value for other units.
    EXPECT_EQ(Number(id, "flyrWidth"), c.value);
    EXPECT_EQ(Number(id, "flyrWidth1"), c.second);
    EXPECT_EQ(Text(id, "flyrWidthUnits"), c.units);
    EXPECT_EQ(Number(id, "flyrHeight"), 1);
    EXPECT_EQ(Number(id, "flyrZindex"), 3);
  }
}

TEST_F(Layers, DocumentTopAndBackground) {
  // The top has flag 0x1 and is automatic, so its two number items stay out while its units item
  // says AUTO. The left edge is a plain inch for contrast.
  const LayerRecords records{Position(-2, Length(0x1, 0, 1), kTwips1440), BoxSize(kTwips1440, kTwips1440),
                             Colour(0, 0, 255),     Repeat(3),
                             IdNameRecord("banner"), ResourceRecord(0, 3, 4, "logo.gif", kCurrentDatabase)};
  ORIGINATORID oid{};
  const NOTEID id = Analyze(1, records.Parts(), &oid);
  EXPECT_EQ(Text(id, "fspvName_WB"), "2. Layer");
  EXPECT_EQ(Text(id, "Form"), "CLYR00");
  EXPECT_EQ(Number(id, "$QORDType"), 52);
  EXPECT_EQ(UnidText(id), UnidOf(oid));
  EXPECT_FALSE(Has(id, "flyrTop"));
  EXPECT_FALSE(Has(id, "flyrTop1"));
  EXPECT_EQ(Text(id, "flyrTopUnits"), "AUTO");
  EXPECT_EQ(Number(id, "flyrLeft"), 1);
  EXPECT_EQ(Number(id, "flyrZindex"), -2);
  EXPECT_EQ(Text(id, "flyrBGRGB"), "RGB: (0,0,255)");
  EXPECT_EQ(Text(id, "flyrBGImageDatabase"), "Current");
  EXPECT_EQ(Text(id, "flyrBGImageRepeat"), "HORIZ");
  EXPECT_EQ(Text(id, "fhtmID"), "banner");
  // The layer's parent is the container node that NewPart was given by name, not the element
  // itself, so that node is looked up to compare ids.
  CQORDNode* layers = nullptr;
  ASSERT_EQ(element_->FindChildByName("Layers", &layers), 0u);
  EXPECT_EQ(RefTarget(id), UnidText(layers->GetNoteId()));
}

TEST_F(Layers, RepeatNeedsAnImageAndAKnownMode) {
  const std::string position = Position(0, kTwips1440, kTwips1440), box = BoxSize(kTwips1440, kTwips1440);
  const auto image = Record(ResourceRecord(0, 3, 4, "logo.gif", kCurrentDatabase));
  // Mode 6 has a word of its own, while 7 writes Unknown instead of leaving the item out. In the
  // cut row the mode byte still lies within the first 10 bytes, yet no item is expected.
  const struct {
    const char* label;
    std::string repeat;
    bool withImage;
    Texts expected;
  } cases[] = {
      {"without an image", Repeat(4), false, {"<absent>"}},
      {"mode 6", Repeat(6), true, {"CENTER"}},
      {"mode 7", Repeat(7), true, {"Unknown"}},
      {"record cut short", Repeat(4).substr(0, 10), true, {"<absent>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LayerParts parts;
    parts.position = Span(position);
    parts.boxSize = Span(box);
    parts.backgroundRepeat = Span(c.repeat);
    if (c.withImage) parts.backgroundImage = image.get();
    EXPECT_EQ(List(Analyze(0, parts), "flyrBGImageRepeat"), c.expected);
  }
}

// Records cut short, or missing, write nothing for the lengths they lack.
TEST_F(Layers, RecordsCutShort) {
  // The z-index 5 and the whole top length lie before the cut, yet neither is expected: the
  // z-index reads as 0 and no top item is written. The cut record counts for nothing, rather than
  // for the part that is left.
  const std::string position = Position(5, kTwips1440, kTwips1440).substr(0, 25);
  LayerParts parts;
  parts.position = Span(position);
  const NOTEID id = Analyze(0, parts);
  for (const char* item : {"flyrTop", "flyrTopUnits", "flyrLeft", "flyrWidth", "flyrHeightUnits"})
    EXPECT_FALSE(Has(id, item)) << item;
  EXPECT_EQ(Number(id, "flyrZindex"), 0);
}

class Resources : public PartDocuments {
 protected:
  NOTEID Analyze(int32_t sequence, const std::string& resource, const std::string& type) {
    const auto record = resource.empty() ? nullptr : Record(resource);
    auto* part = NewPart<CQORDResource>("Other Resources");
    EXPECT_EQ(part->Analyze(sequence, record.get(), Span(type)), 0u);
    return part->GetNoteId();
  }
};

std::string ResourceType(uint32_t flags) { return WordRecord(0xFF6E, RecordBody().Word(0).Dword(flags).AsText()); }

TEST_F(Resources, NamesAndTypes) {
  // 30 characters against a limit of 25: the name keeps Corporate_style_sheet_for and adds three
  // dots.
  const std::string name30 = "Corporate_style_sheet_for_web_";
  // Type 0x9 contains the bit 0x8, which alone means HTML_Res, so a test of that bit by itself
  // would misname the script library. Without a type record the kind falls back to subform, while
  // an unlisted type gives Unknown. The last row claims 90 bytes for a name of 8, and the name
  // then drops its parentheses as if there were no record.
  const struct {
    const char* label;
    std::string resource;
    std::string type;
    const char* name;
    const char* kind;
  } cases[] = {
      {"no type record", ResourceRecord(0, 3, 4, "main.css", kCurrentDatabase), "", "1. Resource ( main.css )",
       "subform"},
      {"style sheet", ResourceRecord(0, 3, 4, "main.css", kCurrentDatabase), ResourceType(0x6),
       "1. Resource ( main.css )", "stylesheet"},
      {"script library", ResourceRecord(0, 3, 4, "lib.js", kCurrentDatabase), ResourceType(0x9),
       "1. Resource ( lib.js )", "JSLib"},
      {"HTML resource", ResourceRecord(0, 3, 4, "a.htm", kCurrentDatabase), ResourceType(0x8),
       "1. Resource ( a.htm )", "HTML_Res"},
      {"unknown type", ResourceRecord(0, 3, 4, "a.htm", kCurrentDatabase), ResourceType(0x10),
       "1. Resource ( a.htm )", "Unknown"},
      {"30 characters", ResourceRecord(0, 3, 4, name30, kCurrentDatabase), "",
       "1. Resource ( Corporate_style_sheet_for... )", "subform"},
      {"a name by formula", ResourceRecord(1, 3, 4, CompiledFormula("\"s\" + Theme"), kCurrentDatabase), "",
       "1. Resource ( \"s\" + Theme )", "subform"},
      {"a URL, named after its hints", ResourceRecord(0, 1, 0, "http://a/b.css", "", "S", "f.nsf"), "",
       "1. Resource ( http://a/b.css )", "subform"},
      {"no resource record", "", "", "1. Resource", "subform"},
      {"a name past the record", ResourceRecord(0, 3, 4, "main.css", kCurrentDatabase, "", "", 90), "",
       "1. Resource", "subform"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const NOTEID id = Analyze(0, c.resource, c.type);
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    EXPECT_EQ(Text(id, "frscType"), c.kind);
    EXPECT_EQ(Text(id, "Form"), "CRSC00");
    EXPECT_EQ(Number(id, "$QORDType"), 54);
    EXPECT_FALSE(Has(id, "frscClass"));
  }
}

TEST_F(Resources, LinkItems) {
  const NOTEID id = Analyze(2, ResourceRecord(0, 3, 4, "main.css", kCurrentDatabase), ResourceType(0x2));
  EXPECT_EQ(Text(id, "frscDatabase"), "Current");
  EXPECT_EQ(Number(id, "fspvSort_WB"), 2);
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Resource ( main.css )");
}

// Every record of the three cut at every length: read within its bytes, the document saved.
TEST_F(PartDocuments, LayoutLayerAndResourceRecordsCutAtEveryLength) {
  ForEveryCut(Layout(1440, 2835, 0x3F), [&](std::span<const uint8_t> cut) {
    const auto record = Record(cut);
    auto* layout = NewPart<CQORDLayout>(nullptr);
    EXPECT_EQ(layout->Analyze(0, nullptr, *record, nullptr, nullptr), 0u);
  });

  const LayerRecords records{Position(1, kTwips1440, Length(0, 50, 3)), BoxSize(kTwips1440, kTwips1440),
                             Colour(1, 2, 3), Repeat(4), IdNameRecord("banner"),
                             ResourceRecord(1, 3, 4, CompiledFormula("\"a\" + Logo"), kCurrentDatabase, "S", "f.nsf")};
  const LayerParts full = records.Parts();
  const auto layer = [&](const LayerParts& parts) {
    auto* node = NewPart<CQORDLayer>("Layers");
    EXPECT_EQ(node->Analyze(0, nullptr, parts), 0u);
  };
  // One part is cut while the others stay whole, so a failure points to a single record. The image
  // is not in this list because it is handed over as a record pointer instead of a span; it has
  // its own loop below.
  for (std::span<const uint8_t> LayerParts::*field :
       {&LayerParts::position, &LayerParts::boxSize, &LayerParts::colour, &LayerParts::backgroundRepeat,
        &LayerParts::htmlAttributes}) {
    const std::string whole(reinterpret_cast<const char*>((full.*field).data()), (full.*field).size());
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      LayerParts parts = full;
      parts.*field = cut;
      layer(parts);
    });
  }
  ForEveryCut(records.image, [&](std::span<const uint8_t> cut) {
    const auto record = Record(cut);
    LayerParts parts = full;
    parts.backgroundImage = record.get();
    layer(parts);
  });

  // A formula, a replica id, a server and a file name follow the fixed start, so the cuts reach
  // into each of these too.
  const std::string resource = ResourceRecord(1, 3, 4, CompiledFormula("\"s\" + Theme"), kCurrentDatabase, "S", "f.nsf");
  const std::string type = ResourceType(0x2);
  const auto fullResource = Record(resource);
  ForEveryCut(resource, [&](std::span<const uint8_t> cut) {
    const auto record = Record(cut);
    EXPECT_EQ(NewPart<CQORDResource>("Other Resources")->Analyze(0, record.get(), Span(type)), 0u);
  });
  ForEveryCut(type, [&](std::span<const uint8_t> cut) {
    EXPECT_EQ(NewPart<CQORDResource>("Other Resources")->Analyze(0, fullResource.get(), cut), 0u);
  });
}

}  // namespace
}  // namespace qord_test

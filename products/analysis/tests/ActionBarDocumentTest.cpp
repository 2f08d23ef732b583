// The action-bar writer on records made by hand: the extension's options, the colour
// record's items, button colours, borders, the graphics behind the bar's records, where the
// walk stops, and records too short for their fixed part.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"

namespace qord_test {
namespace {

// The extension record (byte header): the fields from its byte 6 on.
struct Extension {
  // Zero stands for a plain bar: a test names just the fields it is about, and {} gives a record
  // whose options all take their defaults.
  uint16_t style = 0, option = 0, width = 0;
  uint32_t flags = 0, font = 0;
  uint16_t height = 0, margin = 0;
};
// The body is 26 bytes long: style at 4, option at 6, width at 8, flags at 10, font at 18, height
// at 22 and margin at 24. The two header bytes move each of these up by two in the whole record.
std::string ExtensionRecord(const Extension& e) {
  return ByteRecord(0xBD, RecordBody()
                              .Zeros(4)
                              .Word(e.style)
                              .Word(e.option)
                              .Word(e.width)
                              .Dword(e.flags)
                              .Zeros(4)
                              .Dword(e.font)
                              .Word(e.height)
                              .Word(e.margin)
                              .AsText());
}
// Six bytes: the flag word, then red, green, blue and a zero. The casts are needed because a
// braced list of char does not accept a uint8_t variable.
std::string ColourValue(uint16_t flags, uint8_t red, uint8_t green, uint8_t blue) {
  return WordBytes(flags) + std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), 0};
}
// The colour record (word header) with its height unit and button-border mode.
std::string ColoursRecord(uint8_t unit, uint16_t buttonBorder = 1) {
  // The concatenation fixes the offsets: colours at 0, 6 and 18, button border at 24, applet
  // height at 26, text alignment at 31, inner margin at 34, font at 40. The last two longs, at 46
  // to 53, hold the place of the height.
  std::string body = ColourValue(0, 1, 2, 3) + ColourValue(4, 0, 0, 0) + std::string(6, '\0') +
                     ColourValue(0, 7, 8, 9) + WordBytes(buttonBorder) + WordBytes(40) + std::string(3, '\0') +
                     std::string(1, 2) + WordBytes(0) + WordBytes(5) + std::string(4, '\0') +
                     LongBytes(0x0C000000) + WordBytes(0) + LongBytes(0) + LongBytes(0);
  // The height is stored as the bits of a double, low half first. The replacement has the same
  // eight bytes as the gap, so nothing behind it moves; a field added before offset 46 means
  // changing that offset too.
  const uint64_t height = std::bit_cast<uint64_t>(1.5);
  body.replace(46, 8, LongBytes(static_cast<uint32_t>(height)) + LongBytes(static_cast<uint32_t>(height >> 32)));
  body += std::string(1, static_cast<char>(unit)) + std::string(1, '\0') + WordBytes(3);
  return WordRecord(0xFF79, body);
}
// Zeros are enough here, since the tests look only at whether a border record was met, not at what
// it holds.
std::string BorderRecord() { return WordRecord(0xFFFC, std::string(44, '\0')); }
// Serves as the record that ends the walk over the bar's own records.
std::string ActionRecord() { return WordRecord(0xFFBE, std::string(24, '\0')); }
std::string Graphic(const char* url) { return ResourceRecord(0, 1, 0, url); }

// Each Write builds a new composite and a new bar part, so one test can write several documents
// and compare them by note id.
class ActionBarDocuments : public PartDocuments {
 protected:
  // Writes the bar from the first record; the index of the record the position ends on.
  NOTEID Write(const std::string& records, size_t* stop = nullptr) {
    // The type word comes first because the composite is built from a whole item value, not from
    // bare records.
    const std::string value = WordBytes(TYPE_COMPOSITE) + records;
    KRVSTATUS status = 0;
    composite_ = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
    auto* bar = NewPart<CQORDActionBar>(nullptr);
    // WriteDocument gets the address of this iterator and moves it, which is how the stopping
    // record becomes known.
    auto position = composite_->GetRecords().cbegin();
    // Status 0 is expected for cut records as well, because the damage test also goes through
    // here.
    EXPECT_EQ(bar->WriteDocument(composite_->GetRecords(), &position), 0u);
    if (stop) *stop = static_cast<size_t>(std::distance(composite_->GetRecords().cbegin(), position));
    return bar->GetNoteId();
  }
  std::unique_ptr<CKRVItemComposite> composite_;
};

// The border record stands behind the action, so the walk must stop at index 1 and never reach it;
// that is why fHasBorderInfo has to be missing.
TEST_F(ActionBarDocuments, LeadingItemsAndTheWalksEnd) {
  size_t stop = 0;
  const NOTEID id = Write(ExtensionRecord({}) + ActionRecord() + BorderRecord(), &stop);
  EXPECT_EQ(stop, 1u);
  EXPECT_EQ(Text(id, "Form"), "CACB00");
  EXPECT_EQ(Text(id, "fspvName_WB"), "Action Bar");
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 28);
  EXPECT_EQ(Number(id, "fspvSort_WB"), 0);
  EXPECT_FALSE(Has(id, "$QORDKey"));
  EXPECT_FALSE(Has(id, "$QORDType"));
  EXPECT_FALSE(Has(id, "fHasBorderInfo"));
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order");
  EXPECT_EQ(RefTarget(id), UnidText(element_->GetNoteId()));
}

TEST_F(ActionBarDocuments, ExtensionOptions) {
  struct Case {
    const char* name;
    Extension extension;
    std::vector<std::pair<const char*, const char*>> texts;  // null: no item
    std::vector<std::pair<const char*, double>> numbers;
  };
  // Several options need flags in combination. For the height, 0x100 alone gives Minimum, with
  // 0x200 Fixed and with 0x400 Background. For the width, 0x800 with 0x1000 gives Background,
  // while 0x800 alone leaves the item out. Border option 5 has no word, so the style is dropped
  // and the width becomes 0 although the record says 6.
  const Case cases[] = {
      {"defaults", {},
       {{"facbAlign", "Left"}, {"facbBorderOptions", "None"}, {"facbBorderStyle", nullptr}, {"facbWebAccess", "HTML"},
        {"facbButtonHeightOptions", "Default"}, {"facbButtonWidthOptions", "Default"},
        {"facbButtonMarginOptions", "Default"}},
       {{"facbBorderWidth", 0}}},
      {"fixed border", {.style = 4, .option = 3, .width = 6, .flags = 0x2 | 0x80},
       {{"facbAlign", "Right"}, {"facbBorderOptions", "Fixed"}, {"facbBorderStyle", "Double"},
        {"facbWebAccess", "Java"}},
       {{"facbBorderWidth", 6}}},
      {"border option 5", {.style = 5, .option = 5, .width = 6},
       {{"facbBorderOptions", nullptr}, {"facbBorderStyle", nullptr}}, {{"facbBorderWidth", 0}}},
      {"fixed sizes", {.option = 2, .flags = 0x100 | 0x200 | 0x800 | 0x1000 | 0x40, .height = 20, .margin = 3},
       {{"facbBorderOptions", "ButtonsOnly"}, {"facbButtonHeightOptions", "Fixed"},
        {"facbButtonWidthOptions", "Background"}, {"facbButtonMarginOptions", "Fixed"}},
       {{"facbButtonHeight", 20}, {"facbButtonMargin", 3}}},
      {"background height, width set", {.flags = 0x100 | 0x400 | 0x800},
       {{"facbButtonHeightOptions", "Background"}, {"facbButtonWidthOptions", nullptr}}, {}},
      {"minimum height", {.flags = 0x100}, {{"facbButtonHeightOptions", "Minimum"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID id = Write(ExtensionRecord(c.extension));
    for (const auto& [item, text] : c.texts) {
      // Compares presence with expectation both ways, so a null text fails when the item was
      // written after all.
      EXPECT_EQ(Has(id, item), text != nullptr) << item;
      if (text) EXPECT_EQ(Text(id, item), text) << item;
    }
    for (const auto& [item, number] : c.numbers) EXPECT_EQ(Number(id, item), number) << item;
    // No case sets a font, so font 0 must give this name throughout.
    EXPECT_EQ(Text(id, "facbFontName"), "Default Sans Serif");
  }
}

TEST_F(ActionBarDocuments, ColoursAndButtonColour) {
  // With extension flags of 0 the button colour comes from the colour record, here 7, 8, 9.
  const NOTEID id = Write(ExtensionRecord({}) + ColoursRecord(2));
  EXPECT_EQ(Text(id, "facbBackgroundColor"), "RGB: (1,2,3)");
  EXPECT_EQ(Text(id, "facbBorderColor"), "none");
  EXPECT_EQ(Text(id, "facbButtonColor"), "RGB: (7,8,9)");
  EXPECT_EQ(Text(id, "facbButtonBorder"), "Always");
  EXPECT_EQ(Text(id, "facbButtonAlignText"), "Right");
  EXPECT_EQ(Number(id, "facbAppletHeight"), 40);
  EXPECT_EQ(Number(id, "facbButtonInternalMargins"), 5);
  EXPECT_EQ(Number(id, "facbFontID"), 0x0C000000);
  EXPECT_EQ(Number(id, "facbHeight"), 1.5);
  EXPECT_EQ(Text(id, "facbHeightUnits"), "PIXELS");
  EXPECT_EQ(Text(id, "facbThemeSetting"), "3");

  // Flag 0x4 alone gives "none"; with 0x8 "System"; a unit past the table names none.
  EXPECT_EQ(Text(Write(ExtensionRecord({.flags = 0x4}) + ColoursRecord(7, 9)), "facbButtonColor"), "none");
  // Button border mode 9 has no word either, so that item is left out just as the height unit is.
  const NOTEID system = Write(ExtensionRecord({.flags = 0x4 | 0x8}) + ColoursRecord(7, 9));
  EXPECT_EQ(Text(system, "facbButtonColor"), "System");
  EXPECT_FALSE(Has(system, "facbHeightUnits"));
  EXPECT_FALSE(Has(system, "facbButtonBorder"));
}

// Flag 0x10 claims a graphic for the buttons and 0x20 one for the bar, taken in that order. The
// extension is record 0, the border 1, the graphics 2 and 3, so the position ends on the action at
// 4.
TEST_F(ActionBarDocuments, BorderAndGraphics) {
  size_t stop = 0;
  const NOTEID id =
      Write(ExtensionRecord({.flags = 0x10 | 0x20}) + BorderRecord() + Graphic("Button") + Graphic("Bar") +
                ActionRecord(),
            &stop);
  EXPECT_EQ(Number(id, "fHasBorderInfo"), 1);
  EXPECT_EQ(Code(id, "facbButtonGraphicValue"), "Button");
  EXPECT_EQ(Code(id, "facbBarGraphicValue"), "Bar");
  EXPECT_EQ(stop, 4u);
  // The bar graphic alone stands where the walk stopped; a walk that ran out writes none.
  EXPECT_EQ(Code(Write(ExtensionRecord({.flags = 0x20}) + Graphic("Bar")), "facbBarGraphicValue"), "Bar");
  EXPECT_FALSE(Has(Write(ExtensionRecord({.flags = 0x20})), "facbBarGraphicType"));
}

// Records cut short write nothing of themselves; nothing past a record is read.
TEST_F(ActionBarDocuments, DamagedRecords) {
  for (const std::string& whole : {ExtensionRecord({.flags = 0x2}), ColoursRecord(1)}) {
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      // Below four bytes there is no room for the length word that is patched at offset 2.
      if (cut.size() < 4) return;
      std::string record(cut.begin(), cut.end());
      // The header's own length is set to the cut size, so the record is short but consistent. A
      // second byte of 0xFF marks the word header; in the byte header that byte is the length,
      // which stays at 28 or less here.
      if (static_cast<uint8_t>(record[1]) == 0xFF) PutWord(record, 2, static_cast<uint16_t>(record.size()));
      else record[1] = static_cast<char>(record.size());
      const NOTEID id = Write(record);
      EXPECT_FALSE(Has(id, "facbAlign"));
      EXPECT_FALSE(Has(id, "facbBackgroundColor"));
    });
  }
}

}  // namespace
}  // namespace qord_test

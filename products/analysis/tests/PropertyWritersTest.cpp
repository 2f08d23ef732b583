// The layout, colour, font and resource writers on real analysis notes, and the design
// names collected by kind from a real source database.
#include <gtest/gtest.h>

#include <array>

#include "WriterNote.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemTextList.h"
#include "writers/BorderProperties.h"
#include "writers/ColourProperty.h"
#include "writers/DesignNameMap.h"
#include "writers/FileResourceProperties.h"
#include "writers/FontProperties.h"
#include "writers/LayoutProperties.h"

namespace qord_test {
namespace {

// A new analysis note the writers write to, read back without saving.
class PropertyWriters : public WriterNote {};

// Stores the low byte first, as the records do: 1440 (0x05A0) becomes A0 05. The caller must leave
// room for two bytes at `at`.
void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Bit 0x04 of the flags word means no colour and wins over the other bits, as 0x05 shows; the
// components are then ignored. The sixth byte never matters: 99 there changes nothing.
TEST_F(PropertyWriters, ColoursAreNoneWhenMarkedSoElseTheirComponents) {
  struct Case {
    std::array<uint8_t, 6> value;
    const char* text;
  } cases[] = {
      {{0x04, 0, 10, 20, 30, 0}, "none"},
      {{0x05, 0, 10, 20, 30, 0}, "none"},
      {{0x01, 0, 10, 20, 30, 99}, "RGB: (10,20,30)"},
      {{0x00, 0, 255, 0, 128, 0}, "RGB: (255,0,128)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteColourProperty(note_, "fColor", c.value), 0u);
    EXPECT_EQ(TextOf("fColor"), c.text);
  }
  // One byte short of a colour value: the writer must refuse it and leave no item behind.
  const uint8_t shortValue[5] = {};
  EXPECT_EQ(WriteColourProperty(note_, "fShort", shortValue), MSG_ENTRY_NOT_FOUND);
  EXPECT_FALSE(Has("fShort"));
}

TEST_F(PropertyWriters, BordersWriteTheirWidthsColourAndStyleNames) {
  std::array<uint8_t, BORDER_RECORD_BYTES> border{};
  // Each width word holds ten times its own offset, so a value read back names the place it was
  // read from: 160 came from offset 16, 400 from offset 40. A writer using a wrong offset shows at
  // once.
  for (size_t at = 10; at <= 40; at += 2) PutWord(&border[at], static_cast<uint16_t>(at * 10));
  // Offset 22 is the flags word and not a width, so the 220 put there by the loop is cleared.
  PutWord(&border[22], 0);
  // The colour value starts at 42: flags word at 42, red at 44, green at 45. The 7 is therefore
  // the green part.
  border[42] = 0x01;
  border[45] = 7;
  // Style 11 has no name of its own, so only the shadow flag can give it an entry. The last case
  // has neither, and must also get rid of the list the case before it left in the note.
  struct Case {
    uint16_t style;
    uint16_t flags;
    Texts styles;
  } cases[] = {
      {3, 0, {"INSET"}},
      {10, 1, {"GRAPHIC", "DROP_SHADOW"}},
      {11, 1, {"DROP_SHADOW"}},
      {11, 0, {"<missing>"}},
  };
  for (const Case& c : cases) {
    PutWord(&border[8], c.style);
    PutWord(&border[22], c.flags);
    EXPECT_EQ(WriteBorderProperties(note_, border), 0u);
    EXPECT_EQ(List("fbdrBorderStyles"), c.styles) << c.style << " " << c.flags;
  }
  EXPECT_EQ(NumberOf("fbdrBorderWidthTop"), 100);
  EXPECT_EQ(NumberOf("fbdrBorderWidthRight"), 160);
  EXPECT_EQ(NumberOf("fbdrDropShadowWidth"), 240);
  EXPECT_EQ(NumberOf("fbdrInnerWidthTop"), 260);
  EXPECT_EQ(NumberOf("fbdrOuterWidthRight"), 400);
  EXPECT_EQ(TextOf("fbdrBorderColor"), "RGB: (0,7,0)");
  // The colour value ends at byte 48, so 47 bytes cut off its last one and the whole record is
  // refused.
  EXPECT_EQ(WriteBorderProperties(note_, std::span<const uint8_t>(border).first(47)), MSG_ENTRY_NOT_FOUND);
}

// An inch is 1440 twips and a centimetre is taken as 567. A width of 2880 gives 2 inches in "_1"
// and about 5.08 centimetres in "_2"; the plain item, "_3" and "_4" keep the twips. The fractions
// must survive, so the division cannot be a whole-number one.
TEST_F(PropertyWriters, PlacementIsStoredInTwipsInchesAndCentimetres) {
  EXPECT_EQ(WritePlacementProperties(note_, 2880, 1134), 0u);
  const struct {
    const char* item;
    double value;
  } expected[] = {{"fplaWidth", 2880},  {"fplaWidth_1", 2},  {"fplaWidth_2", 2880 / 567.0}, {"fplaWidth_3", 2880},
                  {"fplaWidth_4", 2880}, {"fplaHeight", 1134}, {"fplaHeight_1", 1134 / 1440.0},
                  {"fplaHeight_2", 2},   {"fplaHeight_3", 1134}, {"fplaHeight_4", 1134}};
  for (const auto& e : expected) EXPECT_DOUBLE_EQ(NumberOf(e.item), e.value) << e.item;
}

TEST_F(PropertyWriters, LayerPositionsAndTheBackgroundFlag) {
  // The words at 0, 2, 4 and 6 are left, top, width and height in twips. Byte 12 holds the colour
  // number, and a colour value starts at 14, which makes byte 17 its green part.
  std::array<uint8_t, LAYER_POSITION_BYTES> layer{};
  PutWord(&layer[0], 1440);
  PutWord(&layer[2], 567);
  PutWord(&layer[4], 2880);
  PutWord(&layer[6], 1134);
  layer[12] = 5;
  layer[14] = 0x01;
  layer[17] = 200;
  EXPECT_EQ(WriteLayerPosition(note_, layer, 0), 0u);
  EXPECT_DOUBLE_EQ(NumberOf("flopLeft"), 1);
  EXPECT_DOUBLE_EQ(NumberOf("flopLeft1"), 1440 / 567.0);
  EXPECT_DOUBLE_EQ(NumberOf("flopTop"), 567 / 1440.0);
  EXPECT_DOUBLE_EQ(NumberOf("flopTop1"), 1);
  EXPECT_DOUBLE_EQ(NumberOf("flopWidth"), 2);
  EXPECT_DOUBLE_EQ(NumberOf("flopHeight1"), 2);
  EXPECT_EQ(NumberOf("flopBGColor"), 5);
  EXPECT_EQ(TextOf("flopBGColorRGB"), "RGB: (0,200,0)");

  // The same record with the background flag: the colour number becomes 99 in place of the
  // record's 5, and the RGB item of the first call must be removed, not left standing.
  EXPECT_EQ(WriteLayerPosition(note_, layer, LAYER_FLAG_BACKGROUND), 0u);
  EXPECT_EQ(NumberOf("flopBGColor"), 99);
  EXPECT_FALSE(Has("flopBGColorRGB"));
  // The colour value ends at byte 20, so 19 bytes are too few. The number staying 99 proves that
  // the refused call wrote nothing, since with flags 0 it would have put 5 there.
  EXPECT_EQ(WriteLayerPosition(note_, std::span<const uint8_t>(layer).first(19), 0), MSG_ENTRY_NOT_FOUND);
  EXPECT_EQ(NumberOf("flopBGColor"), 99);
}

// A font id packs, from the top byte down, size, colour, style bits and face. 0x09110205 reads as
// size 9, colour 17 (0x11), style 2 (italic) and face 5, which the font list names "Gadget Sans".
TEST_F(PropertyWriters, FontsNameTheirFaceStyleSizeAndColour) {
  CKRVFontList fonts;
  fonts.LoadText({CKRVString("5"), CKRVString("2"), CKRVString("Gadget Sans")});
  // An id of zero as a whole names the sans serif face, yet 0x0A000000, whose face byte is also 0,
  // names the serif one. Face 9 is neither built in nor in the font list, so its name is empty
  // while the other items are still written.
  struct Case {
    uint32_t fontId;
    const char* name;
    Texts styles;
    double size;
    const char* colour;
    const char* colourName;
  } cases[] = {
      {0x00000000, "Default Sans Serif", {"Plain"}, 0, "0", "Black"},
      {0x0A000000, "Default Serif", {"Plain"}, 10, "0", "Black"},
      {0x0C020F04, "Default Monospace", {"Bold", "Italic", "Underline", "Strikethrough"}, 12, "2", "Red"},
      {0x09110205, "Gadget Sans", {"Italic"}, 9, "17", "Vanilla"},
      {0x08000009, "", {"Plain"}, 8, "0", "Black"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteFontProperties(note_, "ffld", c.fontId, fonts), 0u);
    EXPECT_EQ(TextOf("ffldName"), c.name) << std::hex << c.fontId;
    EXPECT_EQ(List("ffldStyle"), c.styles) << std::hex << c.fontId;
    EXPECT_EQ(NumberOf("ffldSize"), c.size);
    EXPECT_EQ(TextOf("ffldColor"), c.colour);
    EXPECT_EQ(TextOf("ffldColorName"), c.colourName);
  }
}

TEST_F(PropertyWriters, FileResourcesAndAnAnalysisAgainWithoutTheirItems) {
  const NOTEID resourceId = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, "logo.gif", "g$Pw");
  NOTEHANDLE resource = NULLHANDLE;
  // The items are put on the open note without saving it; the writer reads them through this same
  // handle.
  ASSERT_EQ(NoteOpenById(sourceDb_, resourceId, 0, &resource), NOERROR);
  // The first entry of $TITLE is the title and the rest are the aliases, which is why one list
  // feeds two items below.
  ASSERT_EQ(WriteTextListFromList(resource, "$TITLE", {CKRVString("logo.gif"), CKRVString("Logo"),
                                                       CKRVString("pic")}), 0u);
  ASSERT_EQ(WriteTextItem(resource, "$Comment", CKRVString("The logo")), 0u);
  ASSERT_EQ(WriteTextItem(resource, "$PublicAccess", CKRVString("1")), 0u);
  ASSERT_EQ(WriteTextItem(resource, "$FileNames", CKRVString("logo.gif")), 0u);
  ASSERT_EQ(ItemSetNumber(resource, "$FileSize", 1234), NOERROR);
  TIMEDATE modified;
  TimeConstantSet(TIME_CONSTANT_EARLIEST, &modified);
  ASSERT_EQ(ItemSetTime(resource, "$FileModDT", &modified), NOERROR);
  ASSERT_EQ(WriteTextItem(resource, "$MimeType", CKRVString("image/gif")), 0u);
  ASSERT_EQ(WriteTextItem(resource, "$MimeCharSet", CKRVString("UTF-8")), 0u);

  EXPECT_EQ(WriteFileResourceProperties(resource, note_, "ffil"), 0u);
  EXPECT_EQ(TextOf("ffilTitle"), "logo.gif");
  EXPECT_EQ(List("ffilAlias"), (Texts{"Logo", "pic"}));
  EXPECT_EQ(TextOf("ffilComment"), "The logo");
  EXPECT_EQ(List("ffilOptions"), (Texts{"Refresh", "Preserve", "HideFromWeb", "PublicAccess"}));
  EXPECT_EQ(TextOf("ffilFileName"), "logo.gif");
  EXPECT_EQ(NumberOf("ffilFileSize"), 1234);
  TIMEDATE written{};
  EXPECT_TRUE(ItemGetTime(note_, "ffilLastMod", &written));
  EXPECT_EQ(std::memcmp(&written, &modified, sizeof written), 0);
  EXPECT_EQ(TextOf("ffilMIMEType"), "image/gif");
  EXPECT_EQ(TextOf("ffilMIMEChar"), "UTF-8");

  // Takes away what the first run read, while note_ keeps what it wrote. The second run must
  // therefore delete its old items, or an analysis done again would show values the resource no
  // longer has.
  for (const char* item : {"$TITLE", "$Comment", "$Flags", "$PublicAccess", "$FileNames", "$FileSize", "$FileModDT",
                           "$MimeType", "$MimeCharSet"})
    ItemDelete(resource, item, static_cast<uint16_t>(strlen(item)));
  EXPECT_EQ(WriteFileResourceProperties(resource, note_, "ffil"), 0u);
  NoteClose(resource);
  // The comment is checked apart from the others: it has to read as empty text, whereas the items
  // in the list below must be gone.
  EXPECT_EQ(TextOf("ffilComment"), "");
  for (const char* item : {"ffilTitle", "ffilAlias", "ffilOptions", "ffilFileName", "ffilFileSize", "ffilLastMod",
                           "ffilMIMEType", "ffilMIMEChar"})
    EXPECT_FALSE(Has(item)) << item;
}

TEST_F(PropertyWriters, DesignNamesDifferingInCaseAreListedOnceSorted) {
  // The part after "|" is an alias, so the last title counts as "Orders" again.
  for (const char* title : {"Orders", "Accounts", "orders", "Orders|ord"})
    rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FORM, title);
  // One filter note has the flag "f" and the other has no flags; both must end up in the agent
  // list, with no entry made for the macro kind.
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FILTER, "Nightly", "f");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FILTER, "Old Macro");
  const NOTEID build = rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FIELD, "$TemplateBuild");
  rivov::testkit::AddDesignNote(sourceDb_, NOTE_CLASS_FIELD, "$templatebuild");

  DesignNameSearch search;
  // The callback receives `search` as its parameter and opens notes of the database named there,
  // so `db` must be set before the search starts.
  search.db = sourceDb_;
  ASSERT_EQ(DbSearch(sourceDb_, NULLHANDLE, nullptr, SEARCH_SUMMARY, 0x7FDE, nullptr, CollectDesignNamesCallback,
                     &search, nullptr),
            NOERROR);
  EXPECT_EQ(search.names[DESIGN_KIND_FORM].size(), 3u);  // the exact duplicate "Orders" once
  EXPECT_EQ(search.names.count(DESIGN_KIND_V3_MACRO), 0u);
  // The id kept is that of "$TemplateBuild"; the field differing only in case does not replace it.
  EXPECT_EQ(search.templateBuildField, build);

  WriteMappedProperty(note_, "fdbpListForms", DESIGN_KIND_FORM, search.names);
  // "orders" is still a name of its own in the map; names differing only in case are merged when
  // the list is written, which leaves two of the three.
  EXPECT_EQ(List("fdbpListForms"), (Texts{"Accounts", "Orders"}));
  WriteMappedProperty(note_, "fdbpListAgents", DESIGN_KIND_AGENT, search.names);
  EXPECT_EQ(List("fdbpListAgents"), (Texts{"Nightly", "Old Macro"}));
  // No page was collected, so writing that kind to the item must remove the list of forms it held.
  WriteMappedProperty(note_, "fdbpListForms", DESIGN_KIND_PAGE, search.names);
  EXPECT_FALSE(Has("fdbpListForms"));
}

// Whatever list the note held before (the sorted titles themselves, or not quite), the
// titles are written sorted; an earlier list differing only in case is not taken.
TEST_F(PropertyWriters, DesignListsAreTheSortedTitlesWhateverTheNoteHeldBefore) {
  DesignNameMap names;
  names[DESIGN_KIND_FORM] = {CKRVString("beta"), CKRVString("Alpha")};
  const struct {
    const char* name;
    // "twice" has the right number of entries and each of them is a wanted title, so comparing
    // counts and membership alone would wrongly keep it. "other case" would pass a comparison that
    // ignores case.
    Texts earlier;
  } cases[] = {
      {"sorted", {"Alpha", "beta"}},  {"unsorted", {"beta", "Alpha"}},  {"other case", {"alpha", "beta"}},
      {"fewer", {"Alpha"}},           {"twice", {"Alpha", "Alpha"}},    {"other titles", {"Alpha", "gamma"}},
  };
  for (const auto& c : cases) {
    std::vector<CKRVString> earlier;
    for (const std::string& text : c.earlier) earlier.emplace_back(text.c_str());
    ASSERT_EQ(WriteTextListFromList(note_, "fdbpListForms", earlier), 0u) << c.name;
    WriteMappedProperty(note_, "fdbpListForms", DESIGN_KIND_FORM, names);
    EXPECT_EQ(List("fdbpListForms"), (Texts{"Alpha", "beta"})) << c.name;
  }
  // Now the item is a single text instead of a list, and one title is left. pop_back drops "Alpha"
  // only if the writer sorted a copy; had it reordered the map's own names, "beta" would be gone
  // instead.
  ASSERT_EQ(WriteTextItem(note_, "fdbpListForms", CKRVString("Alpha")), 0u);
  names[DESIGN_KIND_FORM].pop_back();
  WriteMappedProperty(note_, "fdbpListForms", DESIGN_KIND_FORM, names);
  EXPECT_EQ(List("fdbpListForms"), (Texts{"beta"}));
}

// The callback is called directly with a made-up match whose id belongs to no note in the source.
// It must return the error, which ends a search, and add no name.
TEST_F(PropertyWriters, ADesignNoteThatCannotBeOpenedEndsTheSearch) {
  DesignNameSearch search;
  search.db = sourceDb_;
  SEARCH_MATCH match{};
  match.ID = 0x7FF0;
  EXPECT_NE(CollectDesignNamesCallback(&search, &match, nullptr), 0u);
  EXPECT_TRUE(search.names.empty());
}

}  // namespace
}  // namespace qord_test

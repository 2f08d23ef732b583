// The background and auto-launch items of forms and pages analysed from design notes made
// through the platform: colours, the picture item chosen and its source, format and options,
// and the auto-launch object's type, options, field and flag lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PictureRecords.h"
#include "WriterNote.h"
#include "core/messages/MessageText.h"

namespace qord_test {
namespace {

using Expected = std::map<std::string, Texts>;
// The text List gives for an item the document lacks. It differs from {""}, an item that is there
// but empty, as ffrlOLEWhen is for an OLE object with no when flags.
const Texts kAbsent{"<missing>"};
constexpr uint16_t kAutoLaunchFlag = 0x0100;

// The document record: colour index, flags, second flags, extended colour index and the
// colour value (flags word, red, green, blue) at their stored places.
struct Document {
  // Cases fill this struct by position, so the order of the members counts: {5, 0x80, 0, 3, 1,
  // {32, 64, 96}} is colour 5, flags 0x80, no second flags, extended colour 3, value flags 1 and
  // the three colour bytes.
  uint16_t colour = 0;
  uint16_t flags = 0;
  uint16_t flags2 = 0;
  uint16_t extended = 0;
  uint16_t valueFlags = 0;
  uint8_t rgb[3] = {0, 0, 0};
};
// Offsets count from the start of the body. The words at 4 and 8 and the bytes from 17 on are not
// set and stay zero.
std::string DocumentRecordOf(const Document& d) {
  std::string body(22, '\0');
  PutWord(body, 0, d.colour);
  PutWord(body, 2, d.flags);
  PutWord(body, 6, d.flags2);
  PutWord(body, 10, d.extended);
  PutWord(body, 12, d.valueFlags);
  for (int k = 0; k < 3; ++k) body[14 + k] = static_cast<char>(d.rgb[k]);
  return ByteRecord(0x86, body);
}

// Bitmap data after a graphic.
std::string BitmapData() { return LongRecord(0x0095, std::string(8, '\0')); }
// With flags 0 the main text is the picture's plain name, with flags 1 it is a compiled formula.
std::string ResourcePicture(uint32_t flags, const std::string& main) {
  return Graphic() + ImageHeader(2, 4, 4) + ResourceRecord(flags, 3, 0, main, std::string(8, '\0')) + ByteRecord(0xDE);
}

// The auto-launch record: object type, hide, when, OLE and copy-to-field flags, the field
// name's length (stated) and the name.
std::string AutoLaunch(uint32_t type, uint32_t hide = 0, uint32_t when = 0, uint32_t ole = 0, uint32_t copy = 0,
                       const std::string& field = "", int statedLength = -1) {
  // A negative stated length means the real one. One case states 40 for the four bytes of "Body",
  // so that the length reaches past the end of the record.
  const auto length = static_cast<uint16_t>(statedLength < 0 ? field.size() : statedLength);
  // The five flag words take 20 bytes of the body, so the name's length lies at offset 28 and the
  // name itself at offset 46.
  return WordRecord(0xFFBF, RecordBody()
                                .Dword(type)
                                .Dword(hide)
                                .Dword(when)
                                .Dword(ole)
                                .Dword(copy)
                                .Zeros(8)
                                .Word(length)
                                .Zeros(16)
                                .Text(field)
                                .AsText());
}

// Check compares just the items named in expected, so a case has to list an item with kAbsent to
// prove that it was not written.
struct Case {
  const char* label;
  Document document;
  std::map<std::string, std::string> texts;       // text items of the design note
  std::map<std::string, std::string> composites;  // rich-text items, records joined
  Expected expected;
};

class BackgroundAutoLaunch : public WriterNote {
 protected:
  // The design note is not saved, and the caller must close it. Failures are recorded with EXPECT
  // because the ASSERT macros need a function that returns void.
  NOTEHANDLE Design(const Case& c) {
    NOTEHANDLE design = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    std::map<std::string, std::string> composites = c.composites;
    composites["$Info"] = DocumentRecordOf(c.document);
    for (const auto& [name, text] : c.texts) WriteTextItem(design, name.c_str(), CKRVString(text.c_str()));
    for (auto [name, records] : composites) {
      // Composite records start at even offsets, so an odd total gets a zero byte at its end.
      if (records.size() % 2) records += '\0';
      EXPECT_EQ(ItemAppend(design, 0, name.c_str(), static_cast<uint16_t>(name.size()), TYPE_COMPOSITE,
                           records.data(), static_cast<uint32_t>(records.size())),
                NOERROR);
    }
    return design;
  }
  // Each case through a form and a page, each into a new analysis note.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      for (bool page : {false, true}) {
        SCOPED_TRACE(std::string(c.label) + (page ? " (page)" : " (form)"));
        // Each round drops the analysis note of the round before. In a reused note, items left by
        // an earlier case could satisfy a later one or break its kAbsent checks.
        NoteClose(note_);
        ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
        NOTEHANDLE design = Design(c);
        if (page)
          CQORDPage(&context_).Analyze(note_, design);
        else
          CQORDForm(&context_).Analyze(note_, design);
        NoteClose(design);
        for (const auto& [item, texts] : c.expected) EXPECT_EQ(List(item.c_str()), texts) << item;
      }
    }
  }
};

TEST_F(BackgroundAutoLaunch, BackgroundColoursPicturesAndOptions) {
  // The expected colour name is loaded from the messages, so the test does not depend on its
  // wording.
  CKRVString colourThree;
  LoadMessageString(68099, &colourThree);
  const std::string inlineGif = Graphic() + ImageHeader(1, 4, 4) + Segment("GI");
  const std::string formula = CompiledFormula("\"Lo\" + \"go\"");
  // Flag 0x80 makes the extended colour count, but only when it is not 0: with 5 and 3 the result
  // is 3, with 5 and 0 it stays 5. The colour bytes are used only when the value flags are set
  // too. Of two picture items $BackgroundR5 wins, so the format is GIF and not Bitmap. Options
  // depend on a picture: flag 0x2000 and $BackgroundRepeat give nothing without one.
  Check({
      {"without flag 0x80: the colour index alone",
       {5, 0, 0, 3, 1, {32, 64, 96}},
       {},
       {},
       {{"dfrmColor", {"5"}}, {"dfrmColorName", kAbsent}, {"fbckRGBColor", kAbsent}, {"fbckHasImage", kAbsent}}},
      {"extended colour 3 and a colour value",
       {5, 0x80, 0, 3, 1, {32, 64, 96}},
       {},
       {},
       {{"dfrmColor", {"3"}}, {"dfrmColorName", {colourThree.GetText()}}, {"fbckRGBColor", {"RGB: (32,64,96)"}}}},
      {"no extended colour, colour value without flags",
       {5, 0x80, 0, 0, 0, {32, 64, 96}},
       {},
       {},
       {{"dfrmColor", {"5"}}, {"dfrmColorName", kAbsent}, {"fbckRGBColor", kAbsent}}},
      {"the newer picture item of two",
       {},
       {},
       {{"$Background", Graphic() + BitmapData()}, {"$BackgroundR5", inlineGif}},
       {{"fbckHasImage", {"1"}}, {"fbckImageSource", {"Inline"}}, {"fbckImageFormat", {"GIF"}},
        {"fbckImage", kAbsent}, {"fbckOptions", kAbsent}}},
      {"an inline bitmap with every option",
       {0, 0x2000, 0x8000},
       {{"$BackgroundRepeat", "1"}, {"$NoBackgroundOverride", "1"}},
       {{"$Background", Graphic() + BitmapData()}},
       {{"fbckImageFormat", {"Bitmap"}}, {"fbckOptions", {"Hidden16Color", "HiddenDesign", "NoTile", "NoOverride"}}}},
      {"override kept",
       {},
       {{"$NoBackgroundOverride", "0"}},
       {{"$Background", inlineGif}},
       {{"fbckOptions", kAbsent}}},
      {"a resource picture by name",
       {},
       {},
       {{"$Background", ResourcePicture(0, "Logo")}},
       {{"fbckImageSource", {"Resource"}}, {"fbckImageName", {"Logo"}}, {"fbckImageDatabase", {"Current"}},
        {"fbckImageType", kAbsent}, {"fbckImageValue", kAbsent}, {"fbckImageFormat", {"Unknown"}}}},
      {"a resource picture by formula",
       {},
       {},
       {{"$Background", ResourcePicture(1, formula)}},
       {{"fbckImageSource", {"Resource"}}, {"fbckImageName", kAbsent}, {"fbckImageFormat", {"Formula"}}}},
      {"no picture: no picture items, no options",
       {0, 0x2000},
       {{"$BackgroundRepeat", "1"}},
       {},
       {{"fbckHasImage", kAbsent}, {"fbckImageSource", kAbsent}, {"fbckImageFormat", kAbsent},
        {"fbckOptions", kAbsent}}},
      {"a graphic alone is no picture",
       {},
       {},
       {{"$Background", Graphic()}},
       {{"fbckHasImage", kAbsent}, {"fbckImageFormat", kAbsent}}},
  });
}

// The formula is stored compiled and expected back as its source text. It is read with Code, where
// Check reads its items with List.
TEST_F(BackgroundAutoLaunch, TheResourceFormulaIsWrittenAsCode) {
  Case c{"formula", {}, {}, {{"$Background", ResourcePicture(1, CompiledFormula("\"Lo\" + \"go\""))}}, {}};
  NOTEHANDLE design = Design(c);
  CQORDPage(&context_).Analyze(note_, design);
  NoteClose(design);
  EXPECT_EQ(Code("fbckImage"), "\"Lo\" + \"go\"");
  EXPECT_EQ(TextOf("fbckImageFormat"), "Formula");
}

TEST_F(BackgroundAutoLaunch, AutoLaunchTypesAndOleItems) {
  const Document launching{0, kAutoLaunchFlag};
  // Each case has the auto-launch record as its one composite beside $Info, and the document flag
  // for auto-launch set.
  auto launch = [&](const char* label, const std::string& record, Expected expected) {
    return Case{label, launching, {}, {{"$AUTOLAUNCH", record}}, std::move(expected)};
  };
  // Only types 1 and 2 write the OLE items; the others ignore the flags they carry. Hide flags
  // 0x24 give the two Read entries and 0x1B the other four. When flags 0x5 give Creating and
  // Reading, 0x2 gives Editing. OLE flags 0x3 give In_Place alone, so that bit goes before Modal.
  // In the copy flags the named field (0x4) goes before the first field (0x2), and that before
  // none (0x1). A first record of another kind is not skipped to find the object behind it.
  Check({
      launch("type 0", AutoLaunch(0, 0x3F), {{"ffrlType", {"None"}}, {"ffrlOLEHide", kAbsent}}),
      launch("type 4", AutoLaunch(4, 0x3F, 0x7, 0x1, 0x2),
             {{"ffrlType", {"Link"}}, {"ffrlOLEOptions", kAbsent}, {"ffrlOLEField", kAbsent},
              {"ffrlOLEWhen", kAbsent}, {"ffrlOLEHide", kAbsent}}),
      launch("type 8", AutoLaunch(8), {{"ffrlType", {"Attachment"}}, {"ffrlOLEWhen", kAbsent}}),
      launch("type 16", AutoLaunch(16), {{"ffrlType", {"URL"}}}),
      launch("another type", AutoLaunch(5, 0x3F), {{"ffrlType", {"Unknown"}}, {"ffrlOLEHide", kAbsent}}),
      launch("OLE class, hide flags 0x24, modal, named field",
             AutoLaunch(1, 0x24, 0x5, 0x2, 0x4 | 0x2, "Body"),
             {{"ffrlType", {"OLE_Class"}}, {"ffrlOLEOptions", {"Modal"}}, {"ffrlOLEField", {"Body"}},
              {"ffrlOLEWhen", {"Creating", "Reading"}}, {"ffrlOLEHide", {"OpenRead", "CloseRead"}}}),
      launch("OLE in place, first field, nothing when",
             AutoLaunch(2, 0x1B, 0, 0x3, 0x3),
             {{"ffrlType", {"OLE"}}, {"ffrlOLEOptions", {"In_Place"}}, {"ffrlOLEField", {"First"}},
              {"ffrlOLEWhen", {""}}, {"ffrlOLEHide", {"OpenCreate", "OpenEdit", "CloseCreate", "CloseEdit"}}}),
      launch("OLE, no field, no options", AutoLaunch(2, 0, 0x2, 0, 0x1),
             {{"ffrlOLEOptions", kAbsent}, {"ffrlOLEField", {"None"}}, {"ffrlOLEWhen", {"Editing"}},
              {"ffrlOLEHide", {""}}}),
      launch("OLE, field name past the record", AutoLaunch(2, 0, 0, 0, 0x4, "Body", 40),
             {{"ffrlType", {"OLE"}}, {"ffrlOLEField", kAbsent}}),
      launch("first record of another kind", ResourceRecord(0, 3, 0, "x") + AutoLaunch(2),
             {{"ffrlType", kAbsent}}),
  });
}

// Analysed again after the picture was removed and the object changed, the document keeps
// none of the earlier picture, link or OLE items.
TEST_F(BackgroundAutoLaunch, AnalysedAgainKeepsNoEarlierPictureOrOleItem) {
  // Both analyses write into the same note_, unlike the rounds of Check, so the second one has to
  // remove what the first one left.
  const Document launching{0, kAutoLaunchFlag};
  // A resource picture, an option and an OLE object with hide, when, OLE and copy flags, so that
  // the first analysis has items to leave behind.
  const Case before{"before", launching, {{"$BackgroundRepeat", "1"}},
                    {{"$Background", ResourcePicture(0, "Logo")}, {"$AUTOLAUNCH", AutoLaunch(2, 0x24, 0x1, 0x1, 0x2)}}, {}};
  const Case after{"after", launching, {}, {{"$AUTOLAUNCH", AutoLaunch(4)}}, {}};
  for (const Case* c : {&before, &after}) {
    NOTEHANDLE design = Design(*c);
    CQORDPage(&context_).Analyze(note_, design);
    NoteClose(design);
  }
  // The link object of the second analysis writes none of these, so one that is found must come
  // from the first.
  for (const char* item : {"fbckHasImage", "fbckImageSource", "fbckImageFormat", "fbckImageName", "fbckImage",
                           "fbckImageDatabase", "fbckOptions", "ffrlOLEOptions", "ffrlOLEField", "ffrlOLEWhen",
                           "ffrlOLEHide"})
    EXPECT_FALSE(Has(item)) << item;
  EXPECT_EQ(TextOf("ffrlType"), "Link");
}

}  // namespace
}  // namespace qord_test

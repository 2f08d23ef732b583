// Font choices and the platform's font form, their descriptions, the colour names and the
// system character set; help topics opening through the shell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/controls/HelpTopic.h"
#include "core/fonts/ColorTable.h"
#include "core/fonts/FontDescription.h"
#include "core/fonts/FontRecord.h"
#include "core/fonts/SystemCharSet.h"
#include "core/messages/FrameworkMessages.h"
#include "shellapi.h"
#include "win/shell.h"
#include "winnls.h"

namespace {

// Texts come from the framework's English messages.
class Fonts : public ::testing::Test {
 protected:
  // Descriptions and colour names are compared as literal English texts, so the language is set
  // before each test. The aliases Colors and HelpTopics get the same setup.
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
};
using Colors = Fonts;
using HelpTopics = Fonts;

// Fields not set here stay zero: no italic, underline or strike out unless a test adds them.
LOGFONTW Font(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW font{};
  std::memcpy(font.lfFaceName, face, std::char_traits<char16_t>::length(face) * sizeof(char16_t));
  font.lfHeight = height;
  font.lfWeight = weight;
  return font;
}

// A description runs face, size, styles, colour, and ends in a full stop. An empty face, a zero
// height and an unknown colour each have a substitute: the default font's name, 10 points and
// Black.
TEST_F(Fonts, DescriptionsNameFaceSizeStylesAndColour) {
  const struct {
    LOGFONTW font;
    COLORREF color;
    const char16_t* expected;
  } cases[] = {
      {Font(u"Face", -13, FW_BOLD), 0x0000FF, u"Face, 10 Pt, Bold, Red."},  // 13 x 72 / 96 = 9.75
      {Font(u"Arial", 12, 600), 0x287F7F, u"Arial, 12 Pt, Gold."},          // 600 is not bold
      {Font(u"", 0), 0x123456, u"Default System Font, 10 Pt, Black."},
  };
  for (const auto& c : cases) {
    std::u16string text;
    FormatFontDescription(c.font, c.color, &text);
    EXPECT_EQ(text, c.expected);
  }
  LOGFONTW all = Font(u"Courier", -16, FW_BOLD);
  // With all the styles on, the expected text fixes their order as well as their names.
  all.lfItalic = all.lfUnderline = all.lfStrikeOut = 1;
  std::u16string text;
  FormatFontDescription(all, 0x808080, &text);
  EXPECT_EQ(text, u"Courier, 12 Pt, Bold, Italic, Underline, Strike out, Dark Gray.");
}

// A positive height is taken as points already. A negative one is pixels at 96 to the inch, so -12
// gives 12 x 72 / 96 = 9 and -13 gives 9.75, rounded to 10. Zero means the default of 10.
TEST_F(Fonts, PointSizesAndHeights) {
  EXPECT_EQ(PointsFromFontHeight(0), 10);
  EXPECT_EQ(PointsFromFontHeight(12), 12);
  EXPECT_EQ(PointsFromFontHeight(-12), 9);
  EXPECT_EQ(PointsFromFontHeight(-13), 10);
  // Points must survive the trip through whole pixels. 8 points is 10.67 pixels, which no whole
  // height matches, so the way back has to round to 8 again.
  for (uint8_t points : {8, 10, 12, 24}) {
    const RivovFontId id{3, 0, 0, points};
    FontFaceEntry face{};
    LOGFONTW font{};
    COLORREF color = 1;
    RivovFontToLogFont(face, id, &font, &color);
    // Checked apart from the size, because a positive height equal to the points would also
    // convert back to the same number.
    EXPECT_LT(font.lfHeight, 0);
    EXPECT_EQ(PointsFromFontHeight(font.lfHeight), points);
  }
}

// Takes a font to the platform's form and back, and checks which fields each direction writes and
// which it leaves to the caller.
TEST_F(Fonts, ScreenFontToPlatformFontAndBack) {
  LOGFONTW font = Font(u"Times New Roman", -16, FW_BOLD);
  font.lfItalic = 1;
  font.lfPitchAndFamily = 0x12;
  FontFaceEntry face{};
  face.Face = 7;
  // The id's face number differs from the entry's 7, so a conversion that copied one into the
  // other would show.
  RivovFontId id{9, 0, 0, 0};
  FontToRivovFont(font, 0x800000, &face, &id);
  EXPECT_EQ(face.Face, 7);  // face numbers are the caller's
  EXPECT_EQ(id.face, 9);
  EXPECT_EQ(id.attributes, FONT_ATTRIB_BOLD | FONT_ATTRIB_ITALIC);
  // 0x800000 is Dark Blue, index 10 of the colour table; the platform's form keeps the index, not
  // the colour value.
  EXPECT_EQ(id.color, 10);
  // 16 pixels x 72 / 96 = 12 points; the way back gives 12 x 96 / 72 = 16, stored as a negative
  // height.
  EXPECT_EQ(id.points, 12);
  EXPECT_EQ(face.Family, 0x12);
  EXPECT_STREQ(face.Name, "Times New Roman");

  LOGFONTW back{};
  back.lfCharSet = 77;  // not touched
  COLORREF color = 0;
  RivovFontToLogFont(face, id, &back, &color);
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_EQ(back.lfUnderline, 0);
  EXPECT_EQ(back.lfPitchAndFamily, 0x12);
  EXPECT_EQ(back.lfCharSet, 77);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Times New Roman");
  EXPECT_EQ(color, 0x800000u);
}

TEST_F(Fonts, WeightsOtherThanBoldAndUnknownColoursAndLongNames) {
  FontFaceEntry face{};
  RivovFontId id{};
  LOGFONTW font = Font(u"A face name longer than thirty-one", 10, 600);
  FontToRivovFont(font, 0x123456, &face, &id);
  // Weight 600 sets no attribute; the bold attribute stands for FW_BOLD and does not cover this
  // lighter weight.
  EXPECT_EQ(id.attributes, 0);
  EXPECT_EQ(id.color, 0);
  EXPECT_EQ(std::strlen(face.Name), 31u);
  EXPECT_EQ(face.Name[31], '\0');

  // A stored face name without its NUL and a colour index past the table.
  std::memset(face.Name, 'x', sizeof face.Name);
  LOGFONTW back{};
  // Starts at a value other than black, so the zero expected below proves that the colour was
  // written.
  COLORREF color = 5;
  // Index 40 lies past the last colour, 16, and falls back to black.
  RivovFontToLogFont(face, RivovFontId{0, FONT_ATTRIB_BOLD, 40, 10}, &back, &color);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(color, 0u);
  // The copy has to stop by itself at 31 characters, since the source holds no terminator to stop
  // it.
  EXPECT_EQ(std::u16string(back.lfFaceName).size(), 31u);
}

TEST_F(Fonts, DefaultChoice) {
  FontRecord record;
  // Filled with a non-zero pattern first, so a checked field that InitFontRecord failed to set
  // would not pass as zero.
  std::memset(&record, 0xAB, sizeof record);
  InitFontRecord(&record);
  EXPECT_EQ(record.LogFont.lfHeight, -12);
  EXPECT_EQ(record.LogFont.lfWeight, 400);
  EXPECT_EQ(record.LogFont.lfPitchAndFamily, 0x30);
  // Compared with the live value, not a constant, because the character set depends on the
  // machine's code page.
  EXPECT_EQ(record.LogFont.lfCharSet, GetSystemCharSet());
  EXPECT_EQ(record.LogFont.lfQuality, 0);
  EXPECT_EQ(std::u16string(record.LogFont.lfFaceName), u"Helv");
  EXPECT_EQ(record.Color, 0u);
}

// A COLORREF holds red in its lowest byte, so 0x0000FF is Red and 0xFF0000 is Blue. Each row is
// checked from colour to index, from index to colour, and from colour to name.
TEST_F(Colors, TheSeventeenColoursAndTheirNames) {
  const struct {
    COLORREF color;
    uint8_t index;
    const char16_t* name;
  } table[] = {{0x000000, 0, u"Black"},      {0xFFFFFF, 1, u"White"},         {0x0000FF, 2, u"Red"},
               {0x00FF00, 3, u"Green"},      {0xFF0000, 4, u"Blue"},          {0xFF00FF, 5, u"Magenta"},
               {0x00FFFF, 6, u"Yellow"},     {0xFFFF00, 7, u"Cyan"},          {0x000080, 8, u"Dark Red"},
               {0x008000, 9, u"Dark Green"}, {0x800000, 10, u"Dark Blue"},    {0x800080, 11, u"Dark Magenta"},
               {0x008080, 12, u"Dark Yellow"}, {0x808000, 13, u"Dark Cyan"}, {0x808080, 14, u"Dark Gray"},
               {0xC0C0C0, 15, u"Light Gray"}, {0x287F7F, 16, u"Gold"}};
  for (const auto& row : table) {
    EXPECT_EQ(FontColorIndex(row.color), row.index);
    EXPECT_EQ(FontColorOfIndex(row.index), row.color);
    std::u16string name;
    ColorName(row.color, &name);
    EXPECT_EQ(name, row.name);
  }
  std::u16string name;
  ColorName(0x123456, &name);
  EXPECT_EQ(name, u"Black");
  // An unknown colour shares index 0 with real black, so the index alone cannot tell the two
  // apart.
  EXPECT_EQ(FontColorIndex(0x123456), 0);
  // 17 is the first index past the table.
  EXPECT_EQ(FontColorOfIndex(17), 0u);
}

TEST_F(Fonts, SystemCharacterSetFollowsTheAnsiCodePage) {
  // The code page outlives this test, so it is saved here and put back at the end; otherwise later
  // tests would run under the last case.
  const UINT before = GetACP();
  const struct {
    UINT codePage;
    uint8_t charSet;
  } cases[] = {{874, 222}, {932, 128}, {1250, 238}, {1257, 186}, {1252, 1}, {65001, 1}};
  // Code pages 1252 and 65001 both give 1, the default character set, while the others map to a
  // set of their own.
  for (const auto& c : cases) {
    win::SetAnsiCodePage(c.codePage);
    EXPECT_EQ(GetSystemCharSet(), c.charSet) << c.codePage;
  }
  win::SetAnsiCodePage(before);
}

TEST_F(HelpTopics, OpenThePageOfTheTopicInTheBrowser) {
  // The shell's request list is shared between tests, so it is emptied before and after; a
  // leftover entry would upset the count.
  win::shell::ClearRequests();
  OpenHelpTopic(CKRVString("varix/using"));
  const auto requests = win::shell::Requests();
  // Stops the test here if nothing was recorded, since the first request is read next.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].verb, u"open");
  EXPECT_EQ(requests[0].file, u"https://help.korvane.example/35.0/varix/using");
  EXPECT_TRUE(requests[0].parameters.empty());
  EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);
  win::shell::ClearRequests();
}

}  // namespace

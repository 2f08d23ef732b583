// Compare options in korvane.ini: the four "Varix" keys round trip, and every fallback of
// a missing or malformed key; the expert mode read once for a run.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "compare/diff/LineDiff.h"
#include "compare/options/CompareOptions.h"
#include "compare/options/ExpertMode.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "rivov/environment.h"

namespace {

class CompareOptionsTest : public rivov::testkit::PlatformTest {
 protected:
  // A settings file holding only the given "Varix" lines.
  void WriteIni(const std::string& lines) const {
    // Opening the file truncates it, so a second call replaces the earlier settings. The stream is
    // a temporary that closes at the end of the statement, which puts the text on disk before the
    // next Load.
    std::ofstream(data_dir_.File(SUITE_INI_FILE_NAME)) << "[Varix]\n" << lines;
  }
  // Options with every field set away from its reset value.
  static CompareOptions Marked() {
    // The marks show what Load did with a field: one it leaves alone still holds its mark, as
    // "old!!report.nsf" does in several rows below, while one it resets shows the default.
    CompareOptions options;
    options.m_displayFlags = 0x77;
    options.m_reportOptions = 0x1234567;
    options.m_reportDatabase = CKRVString("old!!report.nsf");
    options.m_whitespace = 99;
    options.m_toolTips = false;
    return options;
  }
};

TEST_F(CompareOptionsTest, SavedOptionsLoadBack) {
  CompareOptions saved;
  saved.Reset();
  saved.m_displayFlags = DISPLAY_SMART_FILTER | DISPLAY_HIDE_UNIQUE_NOTES;
  // The user-fonts option goes with the font key written below; m_userFontsLoaded is expected to
  // be true after loading.
  saved.m_reportOptions = REPORT_OPTIONS_DEFAULT | REPORT_USER_FONTS;
  saved.m_reportDatabase = CKRVString("Server/Acme!!reports\\diff.nsf");
  saved.m_whitespace = WHITESPACE_SETTING_ALL;
  saved.m_toolTips = false;
  // The empty middle name checks that a blank token keeps its place; if it were dropped, the
  // values of the later fonts would shift.
  const char* faces[] = {"Arial", "", "Courier New"};
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) {
    saved.m_fontFaces[font].Family = static_cast<uint8_t>(0x20 + font);
    std::strcpy(saved.m_fontFaces[font].Name, faces[font]);
    // Attributes and color differ from font to font (0, 1, 2 and 4, 5, 6), so swapped fields or
    // fonts would show up in the comparison.
    saved.m_fontStyles[font] = {0, static_cast<uint8_t>(font), static_cast<uint8_t>(4 + font), 10};
  }
  ASSERT_EQ(saved.Save(), NOERROR);

  // A second object, so the values compared below can come from the settings file alone.
  CompareOptions loaded;
  loaded.Load();
  EXPECT_EQ(loaded.m_displayFlags, saved.m_displayFlags);
  EXPECT_EQ(loaded.m_reportOptions, saved.m_reportOptions);
  EXPECT_STREQ(loaded.m_reportDatabase, saved.m_reportDatabase);
  EXPECT_EQ(loaded.m_whitespace, saved.m_whitespace);
  EXPECT_EQ(loaded.GetWhitespaceMode(), WHITESPACE_COLLAPSE);
  EXPECT_FALSE(loaded.m_toolTips);
  EXPECT_TRUE(loaded.m_userFontsLoaded);
  for (int font = 0; font < REPORT_FONT_COUNT; ++font) {
    EXPECT_EQ(loaded.m_fontFaces[font].Family, saved.m_fontFaces[font].Family);
    EXPECT_STREQ(loaded.m_fontFaces[font].Name, faces[font]);
    EXPECT_EQ(loaded.m_fontStyles[font].attributes, font);
    EXPECT_EQ(loaded.m_fontStyles[font].color, 4 + font);
    EXPECT_EQ(loaded.m_fontStyles[font].points, 10);
  }
}

TEST_F(CompareOptionsTest, FallbacksOfEachKey) {
  // Three fonts of five tokens: family, name, attributes, color, points. The empty name of font 2
  // counts as a token, and the closing semicolon ends the fifteenth without starting another.
  const std::string fonts15 = "1;A;0;0;10;2;;0;0;10;3;C;0;0;10;";
  // With fewer than two tokens in VarixOptions everything falls back, the database to empty. From
  // two tokens on, the numbers are taken, text that is no number giving 0, and a missing or empty
  // third token leaves the database as it was. A font key without exactly 15 tokens also clears
  // bit 0x80000 (524288) from the report options.
  const struct {
    const char* name;
    std::string ini;
    uint32_t displayFlags;
    uint32_t reportOptions;
    const char* reportDatabase;
    bool userFonts;
    // The stored number and the mode derived from it are checked separately: 48 is kept as 48 yet
    // gives mode 0, while 32 gives mode 1. A missing key or one with two tokens gives 16.
    uint32_t whitespace;
    int mode;
    bool toolTips;
  } cases[] = {
      {"no keys at all", "", 2, 0x60007, "", false, 16, 0, true},
      {"one token", "VarixOptions=5\n", 2, 0x60007, "", false, 16, 0, true},
      {"trailing comma keeps the database", "VarixOptions=5,6,\n", 5, 6, "old!!report.nsf", false, 16, 0, true},
      {"comma in the database path", "VarixOptions=5,6,a,b.nsf\n", 5, 6, "a", false, 16, 0, true},
      {"15 font tokens", "VarixOptions=5,524288\nVarixFonts=" + fonts15 + "\n", 5, 0x80000, "old!!report.nsf", true,
       16, 0, true},
      {"14 font tokens", "VarixOptions=5,524288\nVarixFonts=1;A;0;0;10;2;;0;0;10;3;C;0;0;\n", 5, 0, "old!!report.nsf",
       false, 16, 0, true},
      {"16 font tokens", "VarixOptions=5,524288\nVarixFonts=" + fonts15 + "x;\n", 5, 0, "old!!report.nsf", false, 16, 0,
       true},
      {"white space 32", "VarixOptions=5,6\nVarixWhitespace=32\n", 5, 6, "old!!report.nsf", false, 32, 1, true},
      {"white space 48", "VarixOptions=5,6\nVarixWhitespace=48\n", 5, 6, "old!!report.nsf", false, 48, 0, true},
      {"white space of two tokens", "VarixOptions=5,6\nVarixWhitespace=32;64\n", 5, 6, "old!!report.nsf", false, 16,
       0, true},
      {"tool tips off", "VarixOptions=5,6\nVarixToolTips=0\n", 5, 6, "old!!report.nsf", false, 16, 0, false},
      {"numbers that are not numbers", "VarixOptions=x,y\n", 0, 0, "old!!report.nsf", false, 16, 0, true},
  };
  for (const auto& c : cases) {
    WriteIni(c.ini);
    // Marked afresh for each row, so a value left by the row before cannot pass for one that Load
    // kept.
    CompareOptions options = Marked();
    options.Load();
    EXPECT_EQ(options.m_displayFlags, c.displayFlags) << c.name;
    EXPECT_EQ(options.m_reportOptions, c.reportOptions) << c.name;
    EXPECT_STREQ(options.m_reportDatabase, c.reportDatabase) << c.name;
    EXPECT_EQ(options.m_userFontsLoaded, c.userFonts) << c.name;
    EXPECT_EQ(options.m_whitespace, c.whitespace) << c.name;
    EXPECT_EQ(options.GetWhitespaceMode(), c.mode) << c.name;
    EXPECT_EQ(options.m_toolTips, c.toolTips) << c.name;
  }
}

TEST_F(CompareOptionsTest, WithoutSettingsFileToolTipsAreOff) {
  CompareOptions options = Marked();
  // Marked() already turns tool tips off, so they are switched on first; otherwise the check would
  // hold even if Load did nothing. A settings file that merely lacks the key gives true instead.
  options.m_toolTips = true;
  options.Load();
  EXPECT_FALSE(options.m_toolTips);
  EXPECT_EQ(options.m_displayFlags, DISPLAY_FLAGS_DEFAULT);
}

TEST_F(CompareOptionsTest, KeyFromRivovIniIsReadAndCopied) {
  // The settings file exists but lacks the key, so the value has to come from the platform's own
  // settings.
  WriteIni("");
  EnvironmentSetText(COMPARE_OPTIONS_KEY, "9,17,srv!!r.nsf");
  CompareOptions options = Marked();
  options.Load();
  EXPECT_EQ(options.m_displayFlags, 9u);
  EXPECT_EQ(options.m_reportOptions, 17u);
  EXPECT_STREQ(options.m_reportDatabase, "srv!!r.nsf");
  CKRVString copied;
  // Reads the suite's settings file directly, to show that Load wrote the value there as well as
  // using it.
  ASSERT_TRUE(ReadIniString(COMPARE_SETTINGS_SECTION, COMPARE_OPTIONS_KEY, &copied));
  EXPECT_STREQ(copied, "9,17,srv!!r.nsf");
}

TEST_F(CompareOptionsTest, LongFaceNamesAndDatabasesAreCutOrLeftOut) {
  // The 40-letter name is cut to leave room for the terminating zero. The other two fonts are
  // complete, because the key needs its 15 tokens to be accepted.
  WriteIni("VarixFonts=1;" + std::string(40, 'F') + ";0;0;10;2;B;0;0;10;3;C;0;0;10;\n");
  CompareOptions options;
  options.Load();
  EXPECT_EQ(std::string(options.m_fontFaces[0].Name), std::string(FONT_FACE_NAME_SIZE - 1, 'F'));

  options.m_reportDatabase = CKRVString(std::string(300, 'd').c_str());
  ASSERT_EQ(options.Save(), NOERROR);
  CKRVString written;
  ASSERT_TRUE(ReadIniString(COMPARE_SETTINGS_SECTION, COMPARE_OPTIONS_KEY, &written));
  // An overlong database path is left out whole, not shortened: a cut path would still contain a
  // 'd', and Save succeeds either way.
  EXPECT_EQ(std::string(written.GetText()).find('d'), std::string::npos);
}

// Outside a run every call reads the file; a run keeps what its outermost level read.
TEST_F(CompareOptionsTest, ExpertModeIsReadOnceForARun) {
  WriteIni("DIFFExpertMode=1\n");
  EXPECT_TRUE(IsExpertMode());
  {
    // The run lasts as long as this object, so it needs a name; an unnamed temporary would end the
    // run on the same line.
    const ExpertModeRun run;
    WriteIni("DIFFExpertMode=2\n");
    EXPECT_TRUE(IsExpertMode());
    {
      // The inner level neither rereads the file, which now says 2, nor ends the outer run when it
      // goes: the value is still 1 after its block.
      const ExpertModeRun inner;
      EXPECT_EQ(ReadCompareExpertMode(), 1);
    }
    EXPECT_EQ(ReadCompareExpertMode(), 1);
  }
  EXPECT_EQ(ReadCompareExpertMode(), 2);
  // Mode 2 is read back as 2 but does not count as expert mode, while 1 does.
  EXPECT_FALSE(IsExpertMode());
}

}  // namespace

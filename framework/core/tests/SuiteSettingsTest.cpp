// korvane.ini: escaping, decoding, missing markers, taking keys over from rivov.ini, and
// the comma lists and tokenizer kept in settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/CommaList.h"
#include "core/settings/IniValueCodec.h"
#include "core/settings/KRVTokenizer.h"
#include "core/settings/SuiteSettingKeys.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "data_dir.h"
#include "rivov/environment.h"

namespace {

// Copies by the stored length rather than up to a terminating zero, so comparisons cover the
// string's full contents.
std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }

// IniText and WriteIni go straight to the file on disk, so a test can check the stored form
// separately from what ReadIniString decodes.
class SuiteSettings : public rivov::testkit::PlatformTest {
 protected:
  std::string IniPath() const { return data_dir_.File(SUITE_INI_FILE_NAME); }
  // A missing or unreadable file gives an empty string here, the same as an empty file.
  std::string IniText() const {
    std::ostringstream text;
    text << std::ifstream(IniPath()).rdbuf();
    return text.str();
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the next settings call.
  void WriteIni(const std::string& text) const { std::ofstream(IniPath()) << text; }
  // "<absent>" marks a failed lookup, which keeps it apart from a variable that exists but has
  // been emptied; the takeover tests depend on that difference.
  std::string Environment(const char* name) const {
    char value[256] = {};
    return EnvironmentGetText(name, value, sizeof value) ? value : "<absent>";
  }
};

TEST_F(SuiteSettings, ValuesRoundTripThroughTheEscapes) {
  std::string every;
  for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
  const struct {
    std::string value, stored;
  } cases[] = {
      {"A&B", "A&$26;B"},
      {"a b", "a&$20;b"},
      {"\xE9", "&$e9;"},
      {"'quoted'", "&$27;quoted'"},  // the profile reader would drop quotes around a value
      {every, ""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(WriteIniString("Varix", "Key", CKRVString(c.value.data(), c.value.size())), NOERROR);
    // An empty stored form means that only the round trip is checked, as for the value holding
    // bytes 1 to 255.
    if (!c.stored.empty()) {
      // The comparison covers the whole file: each case rewrites the same key, so its line must be
      // replaced and not appended.
      EXPECT_EQ(IniText(), "[Varix]\nKey=" + c.stored + "\n");
    }
    CKRVString read;
    ASSERT_TRUE(ReadIniString("Varix", "Key", &read));
    // The LMBCS string keeps whole characters: compare against the same construction.
    EXPECT_EQ(Str(read), Str(CKRVString(c.value.data(), c.value.size())));
  }
}

TEST_F(SuiteSettings, NativeEscapeReadsAsLmbcs) {
  // "&#e9;" is a byte in the native character set and is translated on reading, whereas "&$e9;"
  // stands for the LMBCS byte itself.
  WriteIni("[Varix]\nKey=caf&#e9;\n");
  CKRVString read;
  ASSERT_TRUE(ReadIniString("Varix", "Key", &read));
  std::vector<uint8_t> lmbcs;
  TranslateText("caf\xE9", 4, TRANSLATE_NATIVE_TO_LMBCS, lmbcs);
  EXPECT_EQ(Str(read), std::string(lmbcs.begin(), lmbcs.end()));
  // Shows that the expected text really differs from the native byte; without this, the check
  // above would also pass if no translation took place.
  EXPECT_NE(Str(read), "caf\xE9");
}

TEST_F(SuiteSettings, DecodingTakesOnlyWholeEscapes) {
  // One hex digit is enough, so "&$4;x" gives byte 4 and then "x". An escape without valid digits
  // or its semicolon stays as literal text. A unit above 0xFF keeps its low byte: U+0141 becomes
  // 0x41. Only the "&#" form sets native.
  const struct {
    const char16_t* written;
    std::string bytes;
    bool native;
  } cases[] = {
      {u"a&b", "a&b", false},          {u"&$4;x", "\x04x", false},   {u"&$zz;", "&$zz;", false},
      {u"&$41", "&$41", false},        {u"&#41;", "A", true},       {u"\u0141", "\x41", false},
      {u"&", "&", false},              {u"&$", "&$", false},
  };
  for (const auto& c : cases) {
    const DecodedIniValue decoded = DecodeIniValue(c.written);
    EXPECT_EQ(decoded.bytes, c.bytes);
    EXPECT_EQ(decoded.native, c.native);
  }
}

TEST_F(SuiteSettings, EncodingEndsAtAWholeByte) {
  // Each "x" takes one unit, so the three surplus characters are cut and the limit is filled
  // exactly.
  const std::u16string plain = EncodeIniValue(std::string(INI_VALUE_MAX_UNITS + 3, 'x'));
  EXPECT_EQ(plain.size(), INI_VALUE_MAX_UNITS);
  // Each space becomes the five units "&$20;", 100000 in all. The limit is rounded down to a
  // multiple of five, so the cut never leaves half an escape.
  const std::u16string escaped = EncodeIniValue(std::string(20000, ' '));
  EXPECT_EQ(escaped.size(), INI_VALUE_MAX_UNITS / INI_ESCAPE_UNITS * INI_ESCAPE_UNITS);
  EXPECT_EQ(escaped.substr(escaped.size() - INI_ESCAPE_UNITS), u"&$20;");
}

TEST_F(SuiteSettings, MissingFileReadsNothingAndWritingCreatesIt) {
  EnvironmentSetText("DIFFHelpDatabase", "help.nsf");
  CKRVString read("untouched");
  // Without a file the output string is left alone, and the integer read gives 0; once a file
  // exists, a missing key clears the string and gives INI_MISSING_INT instead.
  EXPECT_FALSE(ReadIniString("Varix", "DIFFHelpDatabase", &read));
  EXPECT_EQ(Str(read), "untouched");
  EXPECT_EQ(ReadIniInt("Varix", "DIFFExpertMode"), 0);
  EXPECT_EQ(Environment("DIFFHelpDatabase"), "help.nsf");  // nothing moved without the file
  ASSERT_EQ(WriteIniInt("Varix", "DIFFExpertMode", -12), NOERROR);
  EXPECT_EQ(ReadIniInt("Varix", "DIFFExpertMode"), -12);
}

TEST_F(SuiteSettings, MissingMarkersAndDeletion) {
  // An empty value and the text "NoKey" both count as missing, just like a key that isn't there.
  WriteIni("[Varix]\nEmpty=\nMarker=NoKey\n");
  CKRVString read("stale");
  for (const char* key : {"Empty", "Marker", "Absent"}) {
    EXPECT_FALSE(ReadIniString("Varix", key, &read)) << key;
    EXPECT_TRUE(read.IsEmpty()) << key;
  }
  EXPECT_EQ(ReadIniInt("Varix", "Absent"), INI_MISSING_INT);
  ASSERT_EQ(WriteIniString("Varix", "Gone", CKRVString("v")), NOERROR);
  // Writing an empty string removes the key's whole line, not just its value.
  ASSERT_EQ(WriteIniString("Varix", "Gone", CKRVString()), NOERROR);
  EXPECT_FALSE(ReadIniString("Varix", "Gone", &read));
  EXPECT_EQ(IniText().find("Gone"), std::string::npos);
}

TEST_F(SuiteSettings, SuiteKeysMoveOverOnceWhenTheFileExists) {
  WriteIni("[Varix]\nMarker=NoKey\n");
  // The space shows that a value taken over passes through the encoder: it is stored as
  // "help&$20;nsf".
  EnvironmentSetText("DIFFHelpDatabase", "help nsf");
  EnvironmentSetText("DIFFExpertMode", "1");
  EnvironmentSetText("HolbrineLib3", "lib.ntf");
  CKRVString read;
  // The read itself triggers the takeover: it returns the variable's value, writes it to the ini
  // file and empties the variable.
  ASSERT_TRUE(ReadIniString("Varix", "DIFFHelpDatabase", &read));
  EXPECT_EQ(Str(read), "help nsf");
  EXPECT_EQ(ReadIniInt("Varix", "DIFFExpertMode"), 1);
  ASSERT_TRUE(ReadIniString("Holbrine", "HolbrineLib3", &read));
  EXPECT_NE(IniText().find("DIFFHelpDatabase=help&$20;nsf"), std::string::npos);
  EXPECT_NE(IniText().find("DIFFExpertMode=1"), std::string::npos);
  // The variables still exist but are empty, hence "" and not "<absent>".
  for (const char* name : {"DIFFHelpDatabase", "DIFFExpertMode", "HolbrineLib3"}) EXPECT_EQ(Environment(name), "");
  // An emptied variable has nothing more to give.
  ASSERT_EQ(WriteIniString("Varix", "DIFFHelpDatabase", CKRVString()), NOERROR);
  EXPECT_FALSE(ReadIniString("Varix", "DIFFHelpDatabase", &read));
}

TEST_F(SuiteSettings, PlatformSettingsAreNeverMovedOrEmptied) {
  WriteIni("[NOLVA]\n");
  EnvironmentSetText("KitType", "2");
  EnvironmentSetText("Location", "Office,1");
  EnvironmentSetText("NOLVATreeUI", "1");
  CKRVString read;
  EXPECT_FALSE(ReadIniString("NOLVA", "Location", &read));
  EXPECT_EQ(ReadIniInt("NOLVA", "KitType"), INI_MISSING_INT);
  EXPECT_EQ(ReadIniInt("Varix", "NOLVATreeUI"), INI_MISSING_INT);  // a suite key, but not of this section
  EXPECT_EQ(Environment("KitType"), "2");
  EXPECT_EQ(Environment("Location"), "Office,1");
  EXPECT_EQ(Environment("NOLVATreeUI"), "1");
  // Failed lookups leave the file as it was, with no section or marker added.
  EXPECT_EQ(IniText(), "[NOLVA]\n");
}

TEST_F(SuiteSettings, FailedWritesAreReportedAndKeepTheVariable) {
  // The directory makes writes fail while the path still exists, so the read below tries the
  // takeover, unlike the case with no file at all.
  std::filesystem::create_directory(IniPath());  // a file name that cannot be written
  EXPECT_EQ(WriteIniString("Varix", "Key", CKRVString("v")), STATUS_ENVIRONMENT_WRITE);
  EXPECT_EQ(WriteIniInt("Varix", "Key", 1), STATUS_ENVIRONMENT_WRITE);
  EnvironmentSetText("DIFFLastView", "All");
  CKRVString read;
  ASSERT_TRUE(ReadIniString("Varix", "DIFFLastView", &read));
  EXPECT_EQ(Str(read), "All");
  EXPECT_EQ(Environment("DIFFLastView"), "All");  // not emptied: the value lives nowhere else
}

TEST(SuiteSettingKeys, KnownKeysByNameOrPrefix) {
  // Section and key are compared without regard to case.
  EXPECT_TRUE(IsSuiteSettingKey("nolva", "nolvatreeui"));
  EXPECT_TRUE(IsSuiteSettingKey("NOLVA", "NOLVAConfigDbOffice"));
  // The bare prefix is no key; something must follow it, as "Office" does above.
  EXPECT_FALSE(IsSuiteSettingKey("NOLVA", "NOLVAConfigDb"));
  EXPECT_TRUE(IsSuiteSettingKey("Pendax", "DAXRFindText6"));
  EXPECT_FALSE(IsSuiteSettingKey("Pendax", "Directory"));
  EXPECT_FALSE(IsSuiteSettingKey(nullptr, "WindowInfo"));
}

TEST(CommaList, SplitSkipsEmptyPieces) {
  // Text without any non-empty piece comes back whole as a single entry: "" gives one empty entry
  // and ",," gives ",,".
  const struct {
    const char* text;
    std::vector<std::string> entries;
  } cases[] = {
      {"a,,b", {"a", "b"}}, {"", {""}}, {",,", {",,"}}, {",a,", {"a"}}, {"one", {"one"}},
  };
  for (const auto& c : cases) {
    // Entries are appended to what the list already holds, and the result is the list's total
    // size, hence the + 1.
    std::vector<CKRVString> list{CKRVString("kept")};
    EXPECT_EQ(SplitCommaList(c.text, list), static_cast<int32_t>(c.entries.size() + 1)) << c.text;
    std::vector<std::string> entries;
    for (size_t i = 1; i < list.size(); ++i) entries.push_back(Str(list[i]));
    EXPECT_EQ(entries, c.entries) << c.text;
  }
  std::vector<int32_t> numbers;
  // The empty piece is skipped, "x" reads as 0 and "12abc" as its leading 12, which makes four
  // numbers.
  EXPECT_EQ(SplitCommaIntList("3,,-4,x,12abc", numbers), 4);
  EXPECT_EQ(numbers, (std::vector<int32_t>{3, -4, 0, 12}));
  numbers.clear();
  // A lone comma is kept as one entry, and that entry reads as 0.
  EXPECT_EQ(SplitCommaIntList(",", numbers), 1);
  EXPECT_EQ(numbers, std::vector<int32_t>{0});
}

TEST(CommaList, JoinAndFind) {
  CKRVString joined("old");
  // The old content is replaced. An empty entry between others leaves two commas, which
  // SplitCommaList would skip, so joining and splitting don't always round-trip.
  JoinListWithCommas(&joined, {CKRVString("a"), CKRVString(""), CKRVString("b")});
  EXPECT_EQ(Str(joined), "a,,b");
  // An empty first entry adds no comma, so the result is "b" and not ",b".
  JoinListWithCommas(&joined, {CKRVString(""), CKRVString("b")});
  EXPECT_EQ(Str(joined), "b");
  JoinIntListWithCommas(&joined, {1, -2, 30});
  EXPECT_EQ(Str(joined), "1,-2,30");
  JoinIntListWithCommas(&joined, {});
  EXPECT_TRUE(joined.IsEmpty());
  const std::vector<CKRVString> list{CKRVString("Alpha"), CKRVString("beta")};
  EXPECT_TRUE(FindInList(list, "beta"));
  EXPECT_FALSE(FindInList(list, "alpha"));  // exact
  EXPECT_FALSE(FindInList({}, "beta"));
}

TEST(KRVTokenizer, TokensCountsAndPosition) {
  // The separator is matched as a whole string: ", " splits "1, 2, 3" into three tokens. Leading
  // and inner separators give empty tokens, a trailing one doesn't, and an empty separator gives
  // no tokens at all.
  const struct {
    const char* text;
    const char* separator;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a;b", ";", {"a", "b"}},          {"a;b;", ";", {"a", "b"}}, {"a;;b", ";", {"a", "", "b"}},
      {"", ";", {}},                     {"a;b", "", {}},           {"1, 2, 3", ", ", {"1", "2", "3"}},
      {";a", ";", {"", "a"}},
  };
  for (const auto& c : cases) {
    CKRVTokenizer tokenizer{CKRVString(c.text), CKRVString(c.separator)};
    EXPECT_EQ(tokenizer.Count(), static_cast<int32_t>(c.tokens.size())) << c.text;
    std::vector<std::string> tokens;
    for (size_t i = 0; i < c.tokens.size(); ++i) tokens.push_back(Str(tokenizer.Next()));
    EXPECT_EQ(tokens, c.tokens) << c.text;
    // Past the end Next returns an empty string, which looks like an empty token; Count tells them
    // apart.
    EXPECT_TRUE(tokenizer.Next().IsEmpty()) << c.text;
  }
  CKRVTokenizer tokenizer{CKRVString("x,y,z"), CKRVString(",")};
  EXPECT_EQ(Str(tokenizer.Next()), "x");
  EXPECT_EQ(tokenizer.Count(), 3);
  EXPECT_EQ(Str(tokenizer.Next()), "y");  // counting keeps the position
}

}  // namespace

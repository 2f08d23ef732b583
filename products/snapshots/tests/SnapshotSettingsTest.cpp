// The pieces the hook and the browser share that decide what is snapshotted: the wildcard
// match, the coverage rule, the patterns read from the settings and the buffer depth.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/MatchWildcard.h"
#include "common/SnapshotFilePatterns.h"
#include "common/SnapshotSettings.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"

namespace {

// Plain strings let EXPECT_EQ compare a whole list at once, order and length included, and print
// it on a mismatch.
std::vector<std::string> Texts(const std::vector<CKRVString>& list) {
  std::vector<std::string> texts;
  for (const CKRVString& text : list) texts.emplace_back(text.GetText());
  return texts;
}

// List({}) gives a list with no patterns, which is not the same as List({","}), a list with one
// pattern.
std::vector<CKRVString> List(std::initializer_list<const char*> texts) {
  std::vector<CKRVString> list;
  for (const char* text : texts) list.emplace_back(text);
  return list;
}

// A pattern has to cover the whole text: "*.ntf" fails on "x.ntfx", and "big*.ntf" fails on
// "apps/big1.ntf" because nothing takes up "apps/". A star may stand for no characters and also
// crosses "/". "*ab" on "aab" needs the star to take the first "a" after a start at position 0 has
// failed. Case is ignored for ASCII letters only, so the bytes E9 and C9 stay different.
TEST(MatchWildcard, StarsQuestionMarksAndCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"", "", true},          {"*", "", true},           {"?", "", false},        {"a*", "A", true},
      {"*x*", "abc", false},   {"a?c", "abc", true},      {"*.ntf", "x.ntfx", false}, {"*.NTF", "apps/X.ntf", true},
      {"", "a", false},        {"a", "", false},          {"abc", "ab", false},    {"***", "abc", true},
      {"a*c*e", "abcxcxe", true}, {"a*b*c", "aXbYb", false}, {"*ab", "aab", true},  {"?*", "", false},
      {"\xE9*", "\xC9t", false},  {"\xE9*", "\xE9t", true},   {"big*.ntf", "apps/big1.ntf", false},
      {"*/big*.ntf", "apps/big1.ntf", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

// An empty include list covers every path that is not excluded, but a list holding just "," is not
// empty and covers nothing here. Blanks count at the end of a pattern though not at its start, so
// "*.ntf " misses "x.ntf". Backslashes are not turned into slashes at this stage.
TEST(SnapshotCoverage, AnExcludeWinsOverAnInclude) {
  const struct {
    std::vector<CKRVString> include, exclude;
    const char* path;
    bool covered;
  } cases[] = {
      {List({"*.ntf"}), List({"big*.ntf"}), "big1.ntf", false},
      {List({"*.ntf"}), List({"big*.ntf"}), "small.ntf", true},
      {List({"*.ntf"}), List({" big*.ntf"}), "big1.ntf", false},  // blanks before a pattern are dropped
      {List({}), List({}), "any.nsf", true},
      {List({}), List({"*.nsf"}), "any.nsf", false},
      {List({","}), List({}), "x.ntf", false},
      {List({" *.NTF"}), List({}), "x.ntf", true},
      {List({"*.ntf "}), List({}), "x.ntf", false},
      {List({"apps\\*.ntf"}), List({}), "apps/x.ntf", false},
      {List({"*.nsf", "apps/*"}), List({}), "apps/x.ntf", true},
  };
  for (const auto& c : cases) {
    SnapshotFilePatterns patterns{c.include, c.exclude};
    EXPECT_EQ(IsDatabaseCovered(patterns, c.path), c.covered) << c.path;
  }
}

class SnapshotSettings : public rivov::testkit::PlatformTest {
 protected:
  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // text is written out before the next read.
  void WriteIni(const std::string& text) const { std::ofstream(data_dir_.File(SUITE_INI_FILE_NAME)) << text; }
  static SnapshotFilePatterns Read(SnapshotPatternForm form) {
    SnapshotFilePatterns patterns;
    ReadIncludeExcludePatterns(patterns, form);
    return patterns;
  }
};

// A missing or empty IncludeFiles gives "*.ntf", while ExcludeFiles has no default. Lists are
// split at commas and empty pieces dropped, yet a lone "," survives as a pattern. From "a.nsf,,
// *.NTF ," the include list keeps "*.NTF " without its leading blank; an exclude pattern keeps
// both blanks, and the coverage check drops the leading one later.
TEST_F(SnapshotSettings, PatternsAsTheHookAndTheBrowserReadThem) {
  const struct {
    const char* ini;
    SnapshotPatternForm form;
    std::vector<std::string> include, exclude;
  } cases[] = {
      {"[Tolmek]\n", SnapshotPatternForm::AsRead, {"*.ntf"}, {}},
      {"[Tolmek]\nIncludeFiles=\nExcludeFiles=\n", SnapshotPatternForm::AsRead, {"*.ntf"}, {}},
      {"[Tolmek]\nIncludeFiles=,\n", SnapshotPatternForm::AsRead, {","}, {}},
      {"[Tolmek]\nIncludeFiles=a.nsf,, *.NTF ,\nExcludeFiles=a.nsf, big*.ntf ,c\n", SnapshotPatternForm::AsRead,
       {"a.nsf", "*.NTF "}, {"a.nsf", " big*.ntf ", "c"}},
      {"[Tolmek]\nIncludeFiles=apps\\*.ntf\nExcludeFiles=old\\*\n", SnapshotPatternForm::AsRead, {"apps\\*.ntf"},
       {"old\\*"}},
      {"[Tolmek]\nIncludeFiles=apps\\*.ntf\nExcludeFiles=old\\*\n", SnapshotPatternForm::Normalised, {"apps/*.ntf"},
       {"old/*"}},
  };
  for (const auto& c : cases) {
    // Written anew for each row, since reading a file without an include list adds one to it.
    WriteIni(c.ini);
    const SnapshotFilePatterns patterns = Read(c.form);
    EXPECT_EQ(Texts(patterns.include), c.include) << c.ini;
    EXPECT_EQ(Texts(patterns.exclude), c.exclude) << c.ini;
  }
}

TEST_F(SnapshotSettings, AMissingIncludeListIsWrittenBack) {
  WriteIni("[Tolmek]\nExcludeFiles=big*.ntf\n");
  // Called for its side effect on the settings file; the patterns returned are not needed.
  Read(SnapshotPatternForm::AsRead);
  CKRVString include;
  ASSERT_TRUE(ReadIniString(TOLMEK_SECTION, TOLMEK_KEY_INCLUDE, &include));
  EXPECT_STREQ(include.GetText(), "*.ntf");
}

TEST_F(SnapshotSettings, BackslashedPatternsMatchOnlyInTheBrowsersForm) {
  WriteIni("[Tolmek]\nIncludeFiles=apps\\*.ntf\n");
  EXPECT_FALSE(IsDatabaseCovered(Read(SnapshotPatternForm::AsRead), "apps/x.ntf"));
  EXPECT_TRUE(IsDatabaseCovered(Read(SnapshotPatternForm::Normalised), "apps/x.ntf"));
}

TEST_F(SnapshotSettings, BufferDepthBelowOneKeepsTen) {
  const struct {
    const char* ini;
    int32_t depth;
  } cases[] = {
      {"[Tolmek]\n", 10}, {"[Tolmek]\nBufferDepth=0\n", 10}, {"[Tolmek]\nBufferDepth=-1\n", 10},
      {"[Tolmek]\nBufferDepth=1\n", 1}, {"[Tolmek]\nBufferDepth=25\n", 25},
  };
  // Has to come before the loop, whose first WriteIni creates the file.
  EXPECT_EQ(ReadSnapshotBufferDepth(), 10);  // no settings file at all
  for (const auto& c : cases) {
    WriteIni(c.ini);
    EXPECT_EQ(ReadSnapshotBufferDepth(), c.depth) << c.ini;
  }
}

}  // namespace

// The "Options" value read into the switches and written back.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "engine/options/HolbrineOptions.h"

namespace {

using OptionsTest = rivov::testkit::PlatformTest;

// Each row takes one stored "Options" text through HolbrineOptions: it is put in the settings,
// loaded into the switches, compared, saved and read back. The text written may differ from the
// one read, because Save puts it in a normal form. A separate test covers the longest text that
// WriteText accepts.
struct OptionsCase {
  const char* stored;  // nullptr: no key
  bool inherit;
  bool products[HOLB_PRODUCT_CODE_COUNT];
  bool alias, saveList, systemActions;
  const char* written;
};

// The fields are inherit, product codes of four letters run together, alias, save list and system
// actions. Codes are written in index order, so DIFFDAXR returns as DAXRDIFF. The unknown xyzw and
// the incomplete DIF are dropped, a leading 5 counts as on and is written as 1, and missing
// trailing fields end up as 0.
const OptionsCase kCases[] = {
    {nullptr, true, {}, false, false, false, "1,,0,0,0"},
    {"0", false, {}, false, false, false, "0,,0,0,0"},
    {"1,DIFFDAXR,1,0,1", true, {false, true, false, true}, true, false, true, "1,DAXRDIFF,1,0,1"},
    {"1,DAXRxyzwNOLV,0,1", true, {true, true, false, false}, false, true, false, "1,NOLVDAXR,0,1,0"},
    {"5,QORDDIF,0", true, {false, false, true, false}, false, false, false, "1,QORD,0,0,0"},
};

TEST_F(OptionsTest, ReadAndWrittenBack) {
  for (const OptionsCase& c : kCases) {
    SCOPED_TRACE(c.stored ? c.stored : "<missing>");
    WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, CKRVString(c.stored ? c.stored : ""));
    HolbrineOptions options;
    // Cleared first, so that the false expected for absent fields does not hang on the
    // constructor's defaults.
    options.showAlias = options.saveDbListOnExit = options.showSystemActions = false;
    options.Load();
    EXPECT_EQ(options.inheritOnCopy, c.inherit);
    for (int code = 0; code < HOLB_PRODUCT_CODE_COUNT; ++code)
      EXPECT_EQ(options.productPresent[code], c.products[code]);
    EXPECT_EQ(options.showAlias, c.alias);
    EXPECT_EQ(options.saveDbListOnExit, c.saveList);
    EXPECT_EQ(options.showSystemActions, c.systemActions);
    ASSERT_EQ(options.Save(), NOERROR);
    CKRVString written;
    ASSERT_TRUE(ReadIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, &written));
    EXPECT_STREQ(written, c.written);
  }
}

// The limit lies between 255 characters, which are stored whole, and 256, which are refused with
// an error.
TEST_F(OptionsTest, ValueOf256CharactersIsNotWritten) {
  WriteIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, CKRVString("0,,0,0,0"));
  EXPECT_NE(HolbrineOptions::WriteText(CKRVString(std::string(256, '1').c_str())), NOERROR);
  EXPECT_EQ(HolbrineOptions::WriteText(CKRVString(std::string(255, '1').c_str())), NOERROR);
  CKRVString written;
  ASSERT_TRUE(ReadIniString(HOLB_SETTINGS_SECTION, HOLB_KEY_OPTIONS, &written));
  EXPECT_EQ(written.GetLength(), 255u);
}

}  // namespace

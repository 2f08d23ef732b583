// The checks of the Rivov folders on an install session: trailing backslashes, the client
// framework, the platform library's word size and the product libraries of older versions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientChecks.h"
#include "InstallFolder.h"
#include "library_header_bytes.h"
#include "win/installer_session.h"
#include "win/text.h"

namespace {

// The limit these cases pin is 1023 characters: a value of 1022 still gains its backslash and
// reaches 1023, while one of 1023 has no room left and must come back unchanged, not cut short. An
// empty value stays empty, because a lone backslash would name the root of the drive.
TEST(AppendBackslashToProperty, EndsAFolderInOneBackslashUnlessEmptyOrFull) {
  const std::u16string full(1023, u'a');
  const std::u16string almostFull(1022, u'a');
  struct Case {
    std::u16string value;
    std::u16string after;
  } cases[] = {
      {u"", u""},
      {u"C:\\Rivov\\Data\\", u"C:\\Rivov\\Data\\"},
      {u"C:\\Rivov", u"C:\\Rivov\\"},
      {almostFull, almostFull + u"\\"},
      {full, full},
  };
  for (const Case& c : cases) {
    win::InstallerSession session;
    session.SetProperty(u"RIVOV_DATA_DIR", c.value);
    instova::AppendBackslashToProperty(session.handle(), u"RIVOV_DATA_DIR");
    // The length tells the cases apart in a failure (0, 14, 8, 1022 or 1023) without printing a
    // thousand letters.
    EXPECT_EQ(session.Property(u"RIVOV_DATA_DIR"), c.after) << c.value.size();
  }
}

TEST(FormatRivovPaths, EndsEachOfTheThreeFolders) {
  win::InstallerSession session;
  session.SetProperty(u"RIVOV_EXE_DIR", u"C:\\Rivov");
  // Already ended, so a second backslash here would show up as a failure.
  session.SetProperty(u"RIVOV_DATA_DIR", u"C:\\Rivov\\Data\\");
  session.SetProperty(u"RIVOV_INI_DIR", u"C:\\Rivov\\Ini");
  EXPECT_EQ(instova::FormatRivovPaths(session.handle()), 0u);
  EXPECT_EQ(session.Property(u"RIVOV_EXE_DIR"), u"C:\\Rivov\\");
  EXPECT_EQ(session.Property(u"RIVOV_DATA_DIR"), u"C:\\Rivov\\Data\\");
  EXPECT_EQ(session.Property(u"RIVOV_INI_DIR"), u"C:\\Rivov\\Ini\\");
}

TEST(SetRivovExeDirHasFramework, SaysYesOnlyWhenTheFrameworkLauncherIsThere) {
  InstallFolder folder;
  win::InstallerSession session;
  session.SetProperty(u"RIVOV_EXE_DIR", folder.AsProperty());
  // Preset to YES so that the empty result below proves the action clears an old answer when the
  // launcher is absent.
  session.SetProperty(u"RIVOV_EXE_DIR_HAS_FRAMEWORK", u"YES");
  EXPECT_EQ(instova::SetRivovExeDirHasFramework(session.handle()), 0u);
  EXPECT_EQ(session.Property(u"RIVOV_EXE_DIR_HAS_FRAMEWORK"), u"");
  // Written without bytes: the file's presence alone has to turn the answer to YES.
  folder.Write("framework/rcp/rcplauncher.exe");
  EXPECT_EQ(instova::SetRivovExeDirHasFramework(session.handle()), 0u);
  EXPECT_EQ(session.Property(u"RIVOV_EXE_DIR_HAS_FRAMEWORK"), u"YES");
}

TEST(SetNRivovDllBits, ReadsTheWordSizeOfThePlatformLibraryInTheProgramFolder) {
  // The PE machine word 0x014C is x86 and 0x8664 is x64; ELF class 2 is 64-bit. A PE signature at
  // 0x1FC (508) takes four bytes, so the machine word after it would start at 512. Files that give
  // no word size expect an empty property, not an error.
  struct Case {
    const char* what;
    const char* file;  // "" for none
    std::vector<uint8_t> bytes;
    const char16_t* bits;
  } cases[] = {
      {"no library", "", {}, u""},
      {"two bytes MZ", "nrivov.dll", {'M', 'Z'}, u""},
      {"PE 32-bit", "nrivov.dll", PeHeader(0x014C), u"32"},
      {"PE 64-bit", "nrivov.dll", PeHeader(0x8664), u"64"},
      {"PE offset past the bytes read", "nrivov.dll", PeHeader(0x014C, 0x1FC), u""},
      {"ELF 64-bit under the shared-library name", "libnrivov.so", ElfHeader(2), u"64"},
  };
  for (const Case& c : cases) {
    InstallFolder folder;
    if (*c.file) folder.Write(c.file, c.bytes);
    win::InstallerSession session;
    session.SetProperty(u"RIVOV_EXE_DIR", folder.AsProperty());
    // A leftover value makes the cases that expect an empty property meaningful: the action has to
    // overwrite it even when it finds no library.
    session.SetProperty(u"NRIVOV_DLL_BITS", u"stale");
    EXPECT_EQ(instova::SetNRivovDllBits(session.handle()), 0u);
    EXPECT_EQ(session.Property(u"NRIVOV_DLL_BITS"), c.bits) << c.what;
  }
}

TEST(SetPre32ProductsInstalled, FlagsEachOlderProductWhoseLibraryIsThere) {
  InstallFolder folder;
  folder.Write("ndbqord.dll");       // as written
  folder.Write("libndbvarix.so");    // as this system names the library
  win::InstallerSession session;
  session.SetProperty(u"RIVOV_EXE_DIR", folder.AsProperty());
  // Tolmek's library is not in the folder, so this old YES must be emptied by the action.
  session.SetProperty(u"PRE32_TOLMEK_INSTALLED", u"YES");
  EXPECT_EQ(instova::SetPre32ProductsInstalled(session.handle()), 0u);
  struct Flag {
    const char16_t* property;
    const char16_t* value;
  } flags[] = {
      {u"PRE32_ORIMEX_INSTALLED", u"YES"}, {u"PRE32_NOLVA_INSTALLED", u""},  {u"PRE32_PENDAX_INSTALLED", u""},
      {u"PRE32_VARIX_INSTALLED", u"YES"},  {u"PRE32_STAVEL_INSTALLED", u""}, {u"PRE32_SAMREL_INSTALLED", u""},
      {u"PRE32_TOLMEK_INSTALLED", u""},    {u"PRE32_QUESSEL_INSTALLED", u""},
  };
  for (const Flag& flag : flags) EXPECT_EQ(session.Property(flag.property), flag.value) << win::ToUtf8(flag.property);
}

}  // namespace

// The About box with stand-in suite libraries beside the test program and a stand-in
// source-control hook loaded by the platform: the listed libraries, the hooks' load state,
// the advanced view and the links; the platform version it reports; the hook ping.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/about/DesignSystemInfo.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/messages/FrameworkMessages.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "screenshots.h"
#include "win/module.h"
#include "win/shell.h"

namespace {

constexpr char16_t EDITION[] = u" Edition 35 (35.0.3) Build cc0ec6da";

// The catalogue's libraries as the stand-ins that play them ("" = not installed).
const struct {
  const char16_t* name;
  // The file loaded in place of the name. Names mapped to libkrvcorefix-absent.so appear in
  // neither expected listing.
  const char* file;
} kInstalled[] = {
    {u"ndbqord.dll", "libkrvcorefixqord.so"},       {u"ndbnolva.dll", "libkrvcorefix-absent.so"},
    {u"ndbdaxr.dll", "libkrvcorefix-absent.so"},    {u"ndbvarix.dll", "libkrvcorefixvarix.so"},
    {u"ndbholb.dll", "libkrvcorefix-absent.so"},    {u"ndbquessel.dll", "libkrvcorefix-absent.so"},
    {u"ndbsamrel.dll", "libkrvcorefix-absent.so"},  {u"ndbtolmek.dll", "libkrvcorefix-absent.so"},
    {u"nhknolva.dll", "libkrvcorefixhook.so"},      {u"nhktolmek.dll", "libkrvcorefixtolmekhook.so"},
    {u"nhksamrel.dll", "libkrvcorefix-absent.so"},  {u"ndbkrv.dll", "libkrvcorefixdriver.so"},
};

// Taken from the running program's own path, so the result does not depend on the working
// directory.
std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

class AboutBox : public rivov::testkit::PlatformTest {
 protected:
  // The order matters: the library names and the hook variable must be in place before RivovInit,
  // and the hook can only be looked up after it.
  void SetUp() override {
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    for (const auto& library : kInstalled) win::SetSharedLibraryName(library.name, library.file);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    RuntimeTerminate();  // a start reads the hook list afresh
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "krvcorefixhook"), 0);
    ASSERT_EQ(RivovInit(), 0);
    // RTLD_NOLOAD gives a handle only if the library is already in the process. That proves the
    // platform loaded it, and makes SetHookReply act on the same instance the platform calls. The
    // handle holds a reference, which TearDown gives back.
    m_hook = dlopen((ProgramFolder() + "/libkrvcorefixhook.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(m_hook, nullptr) << "the platform did not load the hook";
  }
  void TearDown() override {
    // The reply is set back while the handle is still held, since SetHookReply looks its function
    // up through it.
    SetHookReply(HOOK_REPLY_DONE);
    dlclose(m_hook);
    EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
    RuntimeTerminate();
    // The dialog test expects exactly two requests, so none may stay behind for a later test.
    win::shell::ClearRequests();
  }
  void SetHookReply(uint32_t reply, STATUS answerFlags = 0) {
    reinterpret_cast<void (*)(uint32_t, STATUS)>(dlsym(m_hook, "FakeHookSetReply"))(reply, answerFlags);
  }

  void* m_hook = nullptr;
};

// The Tolmek hook is installed but not named in the hook variable, hence "(not loaded)". The
// database driver is installed too, yet belongs only to the advanced text.
const std::u16string kListed = std::u16string(u"Korvane Qord!") + EDITION + u"\r\n" + u"Korvane Varix!" + EDITION +
                               u"\r\n" + u"Korvane Nolva! Hook" + EDITION + u" (loaded)\r\n" +
                               u"Korvane Tolmek! Hook" + EDITION + u" (not loaded)\r\n";

// Beyond the plain listing this marks debug libraries, adds the database driver and ends with the
// platform's release after a blank line.
const std::u16string kAdvanced = std::u16string(u"Korvane Qord!") + EDITION + u"\r\n" + u"Korvane Varix!" + EDITION +
                                 u" Debug\r\n" + u"Korvane Nolva! Hook" + EDITION + u" (loaded)\r\n" +
                                 u"Korvane Tolmek! Hook" + EDITION + u" (not loaded)\r\n" +
                                 u"Korvane Database Driver" + EDITION + u" Debug\r\n" +
                                 u"\r\nRivov Version: Release 9.0.1\r\n";

TEST_F(AboutBox, ListsTheInstalledLibrariesAndTheHooksLoadState) {
  const std::string shot = ScreenshotPath("krv_about_advanced.png");
  // A picture left by an earlier run would satisfy the existence check at the end.
  std::filesystem::remove(shot);

  CScriptedDriver driver;
  // The script is registered before ShowAboutBox brings the dialog up, and runs against the open
  // dialog; its last click closes it.
  driver.ExpectDialog(IDD_KRV_ABOUT, [&](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_KRV_ABOUT_SYSTEM_INFO), kListed);
    EXPECT_EQ(d.CheckState(IDC_KRV_ABOUT_ADVANCED), 0);
    d.Check(IDC_KRV_ABOUT_ADVANCED, 1);
    EXPECT_EQ(d.Text(IDC_KRV_ABOUT_SYSTEM_INFO), kAdvanced);
    EXPECT_TRUE(d.Screenshot(shot));
    // Clearing the box must bring back the first text exactly, so the advanced lines may not
    // linger.
    d.Check(IDC_KRV_ABOUT_ADVANCED, 0);
    EXPECT_EQ(d.Text(IDC_KRV_ABOUT_SYSTEM_INFO), kListed);
    d.Click(IDC_KRV_ABOUT_SUPPORT);
    d.Click(IDC_KRV_ABOUT_WEBSITE);
    d.Click(IDOK);
  });
  ShowAboutBox(nullptr);
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_TRUE(std::filesystem::exists(shot));
  const auto requests = win::shell::Requests();
  // Fatal on failure, because the lines below index both entries. They stand in the order of the
  // clicks, support before website.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].file, u"mailto:support@korvane.example");
  EXPECT_EQ(requests[0].verb, u"");
  EXPECT_EQ(requests[1].file, u"https://www.korvane.example/");
}

// The library stays in the process throughout, so the listed state must come from the hook's reply
// and not from the library's presence.
TEST_F(AboutBox, AHookReplyingWithAnErrorIsNotLoaded) {
  SetHookReply(MSG_HOOK_UNKNOWN_REQUEST);
  const std::u16string text = CKRVNDialogsAbout::SystemInfoText(false);
  EXPECT_NE(text.find(u"Korvane Nolva! Hook Edition 35 (35.0.3) Build cc0ec6da (not loaded)\r\n"), std::u16string::npos)
      << std::string(text.begin(), text.end());
}

TEST_F(AboutBox, OnlyLibrariesInTheSuitesOwnFolderAreListed) {
  for (const auto& library : kInstalled) {
    // Compared as a string, since comparing the two char16_t pointers would compare addresses.
    if (std::u16string(library.name) != u"ndbqord.dll") win::SetSharedLibraryName(library.name, "libkrvcorefix-absent.so");
  }
  EXPECT_EQ(CKRVNDialogsAbout::SystemInfoText(false), std::u16string(u"Korvane Qord!") + EDITION + u"\r\n");

  // A library of a listed name found only through a search folder is not read.
  std::filesystem::copy_file(ProgramFolder() + "/libkrvcorefixvarix.so", data_dir_.File("libkrvcorefixelsewhere.so"));
  win::SetSharedLibraryName(u"ndbnolva.dll", "libkrvcorefixelsewhere.so");
  // The search folders outlast this test's changes, so they are saved here and put back at the
  // end.
  const std::vector<std::string> folders = win::ModuleSearchFolders();
  win::SetModuleSearchFolders({data_dir_.path()});
  // Shows that the copy can be found and loaded by its listed name. Its absence from the text
  // below is then due to its folder, not to a failed load.
  HMODULE found = LoadLibraryW(u"ndbnolva.dll");
  EXPECT_NE(found, nullptr);
  if (found) FreeLibrary(found);
  EXPECT_EQ(CKRVNDialogsAbout::SystemInfoText(false), std::u16string(u"Korvane Qord!") + EDITION + u"\r\n");
  win::SetModuleSearchFolders(folders);
}

TEST_F(AboutBox, HookPingAnswersOnlyForTheHooksOwnMarker) {
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE);
  // Request 7 reaches the hook, which answers that it does not know it; the markers below have no
  // hook to answer at all.
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL, 7), MSG_HOOK_UNKNOWN_REQUEST);
  EXPECT_EQ(PingHook(HOOK_MARKER_PROFILER), MSG_HOOK_NOT_LOADED);
  EXPECT_EQ(PingHook(HOOK_MARKER_SNAPSHOT), MSG_HOOK_NOT_LOADED);
  // 0x4000 and 0x8000 are bits 14 and 15, just above the mask 0x3FFF, so neither may change the
  // reply seen by the caller.
  for (STATUS flags : {0x4000, 0x8000}) {  // only the low 14 bits of the answer count
    SetHookReply(HOOK_REPLY_DONE, flags);
    EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE) << flags;
  }
}

// A loaded hook is listed as loaded in a data directory without an address book too.
TEST_F(AboutBox, WithoutAnAddressBookTheLoadedHookIsListedAsLoaded) {
  // Removed only after SetUp has started the platform, so the hook is already loaded when the
  // address book disappears.
  std::filesystem::remove(data_dir_.File("names.nsf"));
  EXPECT_EQ(PingHook(HOOK_MARKER_SOURCE_CONTROL), HOOK_REPLY_DONE);
  EXPECT_NE(CKRVNDialogsAbout::SystemInfoText(false).find(u"Korvane Nolva! Hook" + std::u16string(EDITION) +
                                                          u" (loaded)"),
            std::u16string::npos);
}

// The platform version: its numbers, and the release text of the platform's string library.
class PlatformVersion : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    DefinePlatformStringLibrary();
    m_strings = win::DefineBuiltinModule(u"nstrings.dll");
  }
  // Puts a usable release text back, since the module's string outlives the test and the advanced
  // About text shows the release.
  void TearDown() override { DefinePlatformReleaseText(u"Release 9.0.1|Build 450"); }
  void DefinePlatformReleaseText(const char16_t* text) { win::SetBuiltinString(m_strings, 1, text); }

  HMODULE m_strings = nullptr;
};

// Blanks are trimmed from the whole text before it is cut at the bar. In the first case the space
// before the bar is inside the text at that moment and stays, giving "Release 9.0.1 "; in the
// second the trailing blanks are at the end and go. A bar alone still counts as an available
// release.
TEST_F(PlatformVersion, NumbersAndReleaseTextUpToTheFirstBar) {
  const struct {
    const char16_t* stringOne;
    const char* release;
  } cases[] = {{u"  Release 9.0.1 |Build 450 | more \r\n", "Release 9.0.1 "},
               {u"\tRelease 9.0.1 FP2  ", "Release 9.0.1 FP2"},
               {u"|", ""}};
  for (const auto& c : cases) {
    DefinePlatformReleaseText(c.stringOne);
    PlatformVersionRecord record{};
    // Starts as the opposite of the expected answer, so a call that leaves it untouched fails the
    // test.
    bool available = false;
    CDesignSystemInfo::ReadPlatformVersion(&record, &available);
    EXPECT_TRUE(available);
    EXPECT_STREQ(record.release, c.release);
    // The numbers are the same in each case: they do not come from the release text.
    EXPECT_EQ(record.major, RIVOV_RELEASE_MAJOR);
    EXPECT_EQ(record.minor, RIVOV_RELEASE_MINOR);
    EXPECT_EQ(record.third, RIVOV_RELEASE_THIRD);
    EXPECT_EQ(record.build, RIVOV_BUILD_VERSION);
    EXPECT_EQ(record.zero, 0u);
  }
}

TEST_F(PlatformVersion, WithoutAReleaseTextTheVersionIsUnavailable) {
  DefinePlatformReleaseText(u"");
  PlatformVersionRecord record{};
  bool available = true;
  CDesignSystemInfo::ReadPlatformVersion(&record, &available);
  EXPECT_FALSE(available);
}

// The cases sit at the steps between releases: 81 is still 1.0 and 82 is 2.0, 136 is 4.0 and 138
// is 4.1, while 137 between them is unknown, as is 0.
TEST(PlatformReleases, BuildNumbersOfReleasesWithoutAVersionCall) {
  const struct {
    uint16_t build;
    bool known;
    uint16_t major, minor;
  } cases[] = {{0, false, 0, 0},    {1, true, 1, 0},    {81, true, 1, 0},  {82, true, 2, 0},  {118, true, 3, 0},
               {119, true, 4, 0},   {136, true, 4, 0},  {137, false, 0, 0}, {138, true, 4, 1}, {139, true, 4, 1},
               {140, true, 4, 5},   {146, true, 4, 5},  {147, true, 4, 6}, {148, true, 5, 0}, {450, true, 5, 0}};
  for (const auto& c : cases) {
    uint16_t major = 0, minor = 0;
    EXPECT_EQ(PlatformReleaseOfBuild(c.build, &major, &minor), c.known) << c.build;
    // Joins both numbers into one, 4 and 6 into 46, which is unambiguous while minor numbers have
    // a single digit. Unknown builds are not compared.
    if (c.known) EXPECT_EQ(major * 10 + minor, c.major * 10 + c.minor) << c.build;
  }
}

}  // namespace

// Module loading: the About-box lookup order over decorated and plain exports, hidden
// exports, "is it loaded" without loading, and the current folder never searched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "libloaderapi.h"
#include "sysinfoapi.h"
#include "win/fileversion.h"
#include "win/module.h"
#include "win/resources.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// The About box's lookup: decorated name first, then the plain one.
FARPROC FindVersionEntry(HMODULE module) {
  if (FARPROC entry = GetProcAddress(module, "_GetFileVersion@4")) return entry;
  return GetProcAddress(module, "GetFileVersion");
}

struct VersionCase {
  const char16_t* library;
  const char* product;
  const char* name;
};

class VersionLookupTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionLookupTest, FindsTheVersionExportAndFillsTheRecord) {
  HMODULE module = LoadLibraryW(GetParam().library);
  ASSERT_NE(module, nullptr);
  auto entry = reinterpret_cast<GetFileVersionProc>(FindVersionEntry(module));
  ASSERT_NE(entry, nullptr);
  FileVersionRecord record;
  std::memset(&record, 0x7E, sizeof record);
  EXPECT_EQ(entry(&record), 0);
  EXPECT_EQ(record.edition, 35u);
  EXPECT_EQ(record.patch, 3u);
  EXPECT_STREQ(record.product, GetParam().product);
  EXPECT_STREQ(record.editionText, "Edition 35 (35.0.3)");
  // Bytes past each text's NUL keep what the caller had.
  EXPECT_EQ(record.product[std::strlen(GetParam().product) + 1], 0x7E);
  EXPECT_EQ(record.last, 0);
  EXPECT_TRUE(FreeLibrary(module));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VersionLookupTest,
                         ::testing::Values(VersionCase{u"winfix_plain.dll", "Fixture Plain", "PlainExport"},
                                           VersionCase{u"WINFIX_DECORATED.DLL", "Fixture Decorated", "DecoratedExport"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleLoader, MissingLibraryAndMissingExportSetTheirErrors) {
  EXPECT_EQ(LoadLibraryW(u"ndbnotthere.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE module = LoadLibraryW(u"winfix_plain.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Symbols of the modules it depends on are not its exports.
  EXPECT_EQ(GetProcAddress(module, "LoadLibraryW"), nullptr);
  FreeLibrary(module);
}

TEST(ModuleLoader, TestSwitchHidesEntriesByName) {
  HMODULE module = LoadLibraryW(u"winfix_plain.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "VisibleEntry"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "HiddenEntry"), nullptr);
  FreeLibrary(module);
}

TEST(ModuleLoader, ModuleHandleNeverLoads) {
  EXPECT_EQ(GetModuleHandleW(u"winfix_plain.dll"), nullptr);
  HMODULE module = LoadLibraryW(u"winfix_plain.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"winfix_plain"), module);  // no extension: ".dll" is implied
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(u"winfix_plain.dll"), nullptr);
}

TEST(ModuleLoader, ModuleHandleFindsLibrariesLoadedAsDependencies) {
  HMODULE substitute = GetModuleHandleW(u"win.dll");  // the program links libwin.so
  ASSERT_NE(substitute, nullptr);
  EXPECT_NE(GetProcAddress(substitute, "GetProcAddress"), nullptr);
}

TEST(ModuleLoader, LoadedOverrideAnswersWithoutLoading) {
  win::SetLoadedOverride(u"NRIVOVWS.DLL", GetModuleHandleW(nullptr));
  EXPECT_EQ(GetModuleHandleW(u"nrivovws.dll"), GetModuleHandleW(nullptr));
  win::SetLoadedOverride(u"winfix_plain.dll", nullptr);
  HMODULE module = LoadLibraryW(u"winfix_plain.dll");
  EXPECT_EQ(GetModuleHandleW(u"winfix_plain.dll"), nullptr);
  FreeLibrary(module);
  win::ResetLoadedOverrides();
  EXPECT_EQ(GetModuleHandleW(u"nrivovws.dll"), nullptr);
}

TEST(ModuleLoader, CurrentFolderIsNeverSearched) {
  const fs::path folder = fs::temp_directory_path() / ("win_cwd_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string fixture = fs::path(win::ModuleFilePath(nullptr)).parent_path() / "libwinfix_plain.so";
  fs::copy_file(fixture, folder / "libcwdonly.so", fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  EXPECT_EQ(LoadLibraryW(u"cwdonly.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"cwdonly"), nullptr);
  EXPECT_EQ(LoadLibraryW(u".\\libcwdonly.so"), nullptr);  // relative paths resolve nowhere
  // A full path names its file exactly.
  HMODULE module = LoadLibraryW(win::ToUtf16((folder / "cwdonly.dll").string()).c_str());
  EXPECT_NE(module, nullptr);
  if (module) FreeLibrary(module);
  fs::current_path(previous);
  fs::remove_all(folder);
}

TEST(ModuleLoader, ModuleFileNamesAndAddresses) {
  HMODULE module = LoadLibraryW(u"winfix_plain.dll");
  ASSERT_NE(module, nullptr);
  char16_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_TRUE(win::ToUtf8(std::u16string_view(path, n)).ends_with("/libwinfix_plain.so"));
  char small[4];
  EXPECT_EQ(GetModuleFileNameA(module, small, sizeof small), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[3], '\0');
  EXPECT_EQ(win::ModuleFromAddress(reinterpret_cast<void*>(GetProcAddress(module, "VisibleEntry"))), module);
  EXPECT_EQ(win::ThisModule(), GetModuleHandleW(nullptr));
  FreeLibrary(module);
}

TEST(ModuleLoader, CommandLineIsInjectable) {
  win::SetCommandLine(u"nsamrel.exe -e \"a b.qvf\"");
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"nsamrel.exe -e \"a b.qvf\"");
  EXPECT_STREQ(GetCommandLineA(), "nsamrel.exe -e \"a b.qvf\"");
  EXPECT_EQ(win::CommandLineArguments(), u"-e \"a b.qvf\"");
  win::SetCommandLine(u"\"C:\\Program Files\\nvarix.exe\"   names.nsf");
  EXPECT_EQ(win::CommandLineArguments(), u"names.nsf");
  win::SetCommandLine(u"nvarix");
  EXPECT_EQ(win::CommandLineArguments(), u"");
}

TEST(ModuleNames, DllNamesMapToSharedLibraries) {
  EXPECT_EQ(win::SharedLibraryName(u"ndbvarix.dll"), "libndbvarix.so");
  EXPECT_EQ(win::SharedLibraryName(u"NRIVOVWS.DLL"), "libnrivovws.so");
  EXPECT_EQ(win::SharedLibraryName(u"nrivov"), "libnrivov.so");
  EXPECT_EQ(win::SharedLibraryName(u"C:\\Windows\\winhlp32.exe"), "libwinhlp32.so");
  win::SetSharedLibraryName(u"Special.DLL", "libother.so");
  EXPECT_EQ(win::SharedLibraryName(u"special.dll"), "libother.so");
}

}  // namespace

namespace {

TEST(BuiltinModules, HelpProgramServesTheHandCursor) {
  char16_t folder[MAX_PATH];
  GetWindowsDirectoryW(folder, MAX_PATH);
  const std::u16string path = std::u16string(folder) + u"\\winhlp32.exe";
  EXPECT_EQ(GetModuleHandleW(u"winhlp32.exe"), nullptr);
  HMODULE help = LoadLibraryW(path.c_str());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"WINHLP32.EXE"), help);
  const auto* cursor = win::res::FindImage(help, win::res::ImageKind::Cursor, 106);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->width, 32);
  EXPECT_TRUE(win::ModuleFilePath(help).ends_with("/winhlp32.exe"));
  EXPECT_TRUE(FreeLibrary(help));
  EXPECT_EQ(GetModuleHandleW(u"winhlp32.exe"), nullptr);
}

int ReleaseText() { return 7; }

TEST(BuiltinModules, StringsAndExportsGivenAtRunTime) {
  EXPECT_EQ(LoadLibraryW(u"nstrings_test.dll"), nullptr);
  HMODULE defined = win::DefineBuiltinModule(u"nstrings_test.dll");
  win::SetBuiltinString(defined, 1, u" Release 9.0.1 | FP1 ");
  win::SetBuiltinString(defined, 1, u" Release 9.0.2 | FP1 ");  // replaces
  win::SetBuiltinExport(defined, "Entry", reinterpret_cast<void (*)()>(&ReleaseText));
  HMODULE module = LoadLibraryW(u"NSTRINGS_TEST");
  ASSERT_EQ(module, defined);
  char16_t text[260];
  const int n = LoadStringW(module, 1, text, 260);
  EXPECT_EQ(std::u16string(text, static_cast<size_t>(n)), u" Release 9.0.2 | FP1 ");
  auto entry = reinterpret_cast<int (*)()>(GetProcAddress(module, "Entry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), 7);
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));  // not loaded any more
}

}  // namespace

// Files by Windows path with last-error codes, temporary names, listings and the C
// runtime's descriptor calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "io.h"
#include "test_folder.h"
#include "win/text.h"
#include "windows.h"

namespace {

std::u16string W(const std::string& path) { return win::ToUtf16(path); }

TEST(Files, CopyMoveDeleteWithLastErrors) {
  TestFolder folder;
  // The folder "sub" does not exist yet, which the first move to c depends on.
  const auto a = W(folder / "a.txt"), b = W(folder / "b.txt"), c = W(folder / "sub\\c.txt");
  std::ofstream(folder / "a.txt") << "alpha";
  // INVALID_FILE_ATTRIBUTES has every bit set, so this check also fails if the file is missing.
  EXPECT_EQ(GetFileAttributesW(a.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesW(W(folder.path().string()).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  // The last argument means "fail if the target exists": TRUE works once, while b is absent, then
  // fails, and FALSE overwrites.
  EXPECT_TRUE(CopyFileW(a.c_str(), b.c_str(), TRUE));
  EXPECT_FALSE(CopyFileW(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileW(a.c_str(), b.c_str(), FALSE));

  EXPECT_FALSE(MoveFileW(a.c_str(), c.c_str()));  // no such folder
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(CreateDirectoryW(W(folder / "sub").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(W(folder / "sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // From here a is gone and c exists, so moving b onto c fails with ERROR_ALREADY_EXISTS, where
  // the copy above gave ERROR_FILE_EXISTS.
  EXPECT_TRUE(MoveFileW(a.c_str(), c.c_str()));
  EXPECT_FALSE(MoveFileW(b.c_str(), c.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // With the replace flag the same move succeeds and leaves c as the only file in "sub"; deleting
  // it empties the folder for RemoveDirectoryW.
  EXPECT_TRUE(MoveFileExW(b.c_str(), c.c_str(), MOVEFILE_REPLACE_EXISTING));

  EXPECT_TRUE(DeleteFileW(c.c_str()));
  EXPECT_FALSE(DeleteFileW(c.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(c.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(RemoveDirectoryW(W(folder / "sub").c_str()));
}

TEST(Files, FolderWithSecurityAttributesIsTheOwnersAlone) {
  TestFolder folder;
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  // A fixed mask makes the shared folder's mode predictable: 0777 without 022 is 0755, whatever
  // mask the test run inherited.
  const mode_t mask = umask(022);
  const bool madePrivate = CreateDirectoryW(W(folder / "private").c_str(), &security);
  const bool madeShared = CreateDirectoryW(W(folder / "shared").c_str(), nullptr);
  // The mask belongs to the whole process, so it is restored before an ASSERT can leave the test.
  umask(mask);
  ASSERT_TRUE(madePrivate && madeShared);
  struct stat info {};
  ASSERT_EQ(stat((folder / "private").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder / "shared").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(Files, TempFileNamesAreUniqueAndCreated) {
  TestFolder folder;
  char16_t first[MAX_PATH], second[MAX_PATH];
  const auto base = W(folder.path().string());
  // Only the first three characters of the prefix count, so "CPLX" and "CPL" give the same start
  // and the names must differ in their number. Passing 0 asks for a free number and creates the
  // file.
  const UINT n1 = GetTempFileNameW(base.c_str(), u"CPLX", 0, first);
  const UINT n2 = GetTempFileNameW(base.c_str(), u"CPL", 0, second);
  ASSERT_NE(n1, 0u);
  ASSERT_NE(n2, 0u);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  const std::string name = win::NativePath(win::WideView(first));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_TRUE(std::filesystem::path(name).filename().string().starts_with("CPL"));
  EXPECT_TRUE(name.ends_with(".tmp"));
  // A given number only names the file.
  EXPECT_EQ(GetTempFileNameW(base.c_str(), u"CPL", 0x1234, first), 0x1234u);
  EXPECT_TRUE(win::ToUtf8(win::WideView(first)).ends_with("CPL1234.tmp"));
  EXPECT_FALSE(std::filesystem::exists(win::NativePath(win::WideView(first))));

  char16_t temp[MAX_PATH];
  // The length leaves out the closing zero, so temp[length - 1] is the last character, which must
  // be a separator.
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(temp[length - 1], u'/');
}

TEST(Files, FindListsMatchesWithoutCase) {
  TestFolder folder;
  for (const char* name : {"one.NSF", "two.nsf", "three.ntf"}) std::ofstream(folder / name) << "x";
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(W(folder / "*.nsf").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // FindFirstFileW already delivers the first match, so it is taken before the loop asks for the
  // next.
  std::vector<std::u16string> names{data.cFileName};
  while (FindNextFileW(find, &data)) names.emplace_back(data.cFileName);
  // Read before FindClose can change it; this code tells the end of the listing from a real
  // failure.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  // The comparison is ordered, so the listing must give "one" before "two".
  EXPECT_EQ(names, (std::vector<std::u16string>{u"one.NSF", u"two.nsf"}));
  // The FindNextFileW call that ended the loop must leave the last match's size in place; each
  // file holds the single byte "x".
  EXPECT_EQ(data.nFileSizeLow, 1u);
  // A search without a first match gives no handle, so there is nothing to close, and its code
  // differs from the one at a listing's end.
  EXPECT_EQ(FindFirstFileW(W(folder / "*.xyz").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, RuntimeDescriptorCallsUseWindowsFlags) {
  TestFolder folder;
  const auto path = W(folder / "data.bin");
  // Without _O_CREAT a missing file is an error, and the test expects the Windows last-error code
  // to be set too.
  int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY, 0);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  fd = _wsopen(path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(_write(fd, "abcdef", 6), 6);
  EXPECT_EQ(_filelength(fd), 6);
  EXPECT_EQ(_lseek(fd, 2, SEEK_SET), 2);
  char buffer[4] = {};
  // Three bytes from offset 2 of "abcdef" are "cde"; buffer[3] stays zero and ends the string.
  EXPECT_EQ(_read(fd, buffer, 3), 3);
  EXPECT_STREQ(buffer, "cde");
  EXPECT_EQ(_close(fd), 0);
  EXPECT_EQ(_wrename(path.c_str(), W(folder / "moved.bin").c_str()), 0);
  EXPECT_EQ(_wremove(W(folder / "moved.bin").c_str()), 0);
  EXPECT_EQ(_wremove(W(folder / "moved.bin").c_str()), -1);
}

}  // namespace

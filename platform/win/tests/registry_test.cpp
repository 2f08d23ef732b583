// The file-backed registry: values written by one process are read by another, and the
// key and value calls answer with Windows error codes.
#include <gtest/gtest.h>

#include <cstdio>

#include "test_folder.h"
#include "win/text.h"
#include "windows.h"

namespace {

// Runs win_helper through a shell, so callers must quote backslashes and double quotes inside the
// arguments. Standard output is gathered in pieces of up to 255 characters. The status is what
// pclose returns, so 0 means a clean exit, and -1 is stored when the pipe could not be opened.
std::string RunHelper(const std::string& arguments, int* status) {
  const std::string command = ProgramBeside("win_helper") + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
  *status = pipe ? pclose(pipe) : -1;
  return out;
}

TEST(Registry, ValueWrittenHereIsReadByAnotherProcess) {
  // Must exist before the first registry call: it points XDG_CONFIG_HOME at a fresh folder, and
  // the helper process inherits that variable and so finds the same registry file.
  TestFolder folder;
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\classes\\.qvf\\DefaultIcon", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const std::u16string value = u"/opt/suite/libndbsamrel.so,-3";
  // The size is in bytes and includes the terminating NUL, hence (length + 1) * 2.
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  int status = 0;
  // The path differs in case from the one created above, so this also checks that key lookup
  // ignores case.
  EXPECT_EQ(RunHelper("reg-get 'Software\\Classes\\.qvf\\DefaultIcon' ''", &status), "/opt/suite/libndbsamrel.so,-3");
  EXPECT_EQ(status, 0);
}

TEST(Registry, ValueWrittenByAnotherProcessIsReadHere) {
  TestFolder folder;
  int status = 0;
  RunHelper("reg-set 'SOFTWARE\\classes\\.qvf\\shell\\open\\command' '' '/opt/suite/nsamrel \"%1\"'", &status);
  ASSERT_EQ(status, 0);
  HKEY key;
  // The key was written under SOFTWARE\classes and is found here through HKEY_CLASSES_ROOT without
  // that prefix.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".qvf\\shell\\open\\command", 0, KEY_READ, &key), ERROR_SUCCESS);
  char16_t buffer[64];
  DWORD size = sizeof buffer, type = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::u16string(buffer), u"/opt/suite/nsamrel \"%1\"");
  // The text has 23 characters; with the NUL that makes 24 UTF-16 units, or 48 bytes.
  EXPECT_EQ(size, 2u * 24u);
  RegCloseKey(key);
}

TEST(Registry, ErrorsSizesAndDeletion) {
  TestFolder folder;
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  const DWORD number = 42;
  // The name holds spaces, an equals sign and brackets, and has to come back from storage
  // unchanged.
  ASSERT_EQ(RegSetValueExW(key, u"n = [x]", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  DWORD read = 0, size = 2;
  // Two bytes cannot hold a DWORD, so the call fails but stores the needed 4 in size. The next
  // query relies on that and passes size on without resetting it.
  EXPECT_EQ(RegQueryValueExW(key, u"N = [X]", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueExW(key, u"n = [x]", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, 42u);
  EXPECT_EQ(RegDeleteValueW(key, u"n = [x]"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"n = [x]"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegSetValueExW(key, u"", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);  // closed handle
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A"), ERROR_ACCESS_DENIED);               // has a subkey
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"A\\B"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace

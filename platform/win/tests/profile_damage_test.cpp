// Damaged profile files: the registry file and an ini profile written through their calls,
// cut at every length and with bytes changed by a fixed-seed generator, then read back
// through the same calls. Every read answers an error code or a value inside the caller's
// buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "test_folder.h"
#include "win/text.h"
#include "windows.h"

namespace {

constexpr int kMutations = 600;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Calls `take` with every cut of `valid` and with copies with a few bytes changed; bytes
// that mean something to an ini line are likelier, so the changes reach the parser.
template <typename Take>
void ForEachDamage(const std::string& valid, Take&& take) {
  for (size_t length = 0; length < valid.size(); ++length) take(valid.substr(0, length));
  std::mt19937 random(0x5EED);
  constexpr char kMeaningful[] = {'[', ']', '=', '"', ':', '\n', '\r', ';', '%', '\\', '\0', '\xFF', '0', 'f'};
  for (int i = 0; i < kMutations; ++i) {
    std::string copy = valid;
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
      char& target = copy[random() % copy.size()];
      target = random() % 2 ? kMeaningful[random() % sizeof kMeaningful] : static_cast<char>(random());
    }
    take(copy);
  }
}

const char16_t* const kValueNames[] = {u"", u"Text", u"Number", u"Bytes", u"Empty"};

// Reads every value of the key with no buffer, a short buffer and a long one.
void ReadKey(const char16_t* path) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (const char16_t* name : kValueNames) {
    DWORD type = 0, size = 0;
    RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    BYTE small[3], large[256];
    for (BYTE* buffer : {small, large}) {
      const DWORD capacity = buffer == small ? sizeof small : sizeof large;
      size = capacity;
      if (RegQueryValueExW(key, name, nullptr, &type, buffer, &size) == ERROR_SUCCESS) {
        EXPECT_LE(size, capacity);
      }
    }
  }
  RegCloseKey(key);
}

TEST(ProfileDamage, EmptyRegistryValueReadsBackEmpty) {
  TestFolder folder;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Suite", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  BYTE buffer[4] = {1, 2, 3, 4};
  DWORD size = sizeof buffer, type = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"Empty", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(buffer[0], 1);  // nothing written
  RegCloseKey(key);
}

TEST(ProfileDamage, DamagedRegistryFilesReadWithinTheCallersBuffers) {
  TestFolder folder;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Suite\\Settings", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::u16string text = u"/opt/suite/tool \"%1\"";
  const DWORD number = 0x01020304;
  const BYTE bytes[] = {0x00, 0xFF, 0x5A, 0x0A, 0x0D};
  ASSERT_EQ(RegSetValueExW(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"default"), 16), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * 2)),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  RegCloseKey(key);

  const std::string file = folder.path().string() + "/korvane/registry.ini";
  const std::string valid = ReadAll(file);
  ASSERT_FALSE(valid.empty());
  ForEachDamage(valid, [&](const std::string& damaged) {
    WriteAll(file, damaged);
    ReadKey(u"Suite\\Settings");
    ReadKey(u"Suite");
  });
}

TEST(ProfileDamage, DamagedProfilesReadWithinTheCallersBuffers) {
  TestFolder folder;
  const std::string path = folder.path().string() + "/suite.ini";
  const std::u16string wide = win::ToUtf16(path);
  ASSERT_TRUE(WritePrivateProfileStringW(u"Paths", u"Data", u"/srv/data dir", wide.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"Paths", u"Count", u"0x1F", wide.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"Window", u"Size", u"-640", wide.c_str()));
  const std::string valid = ReadAll(path);
  ASSERT_FALSE(valid.empty());
  ForEachDamage(valid, [&](const std::string& damaged) {
    WriteAll(path, damaged);
    char16_t small[4], large[128];
    for (char16_t* buffer : {small, large}) {
      const DWORD capacity = buffer == small ? 4 : 128;
      EXPECT_LT(GetPrivateProfileStringW(nullptr, nullptr, u"", buffer, capacity, wide.c_str()), capacity);
      EXPECT_LT(GetPrivateProfileStringW(u"Paths", nullptr, u"", buffer, capacity, wide.c_str()), capacity);
      EXPECT_LT(GetPrivateProfileStringW(u"Paths", u"Data", u"none", buffer, capacity, wide.c_str()), capacity);
    }
    GetPrivateProfileIntW(u"Paths", u"Count", 7, wide.c_str());
    GetPrivateProfileIntW(u"Window", u"Size", 7, wide.c_str());
  });
}

}  // namespace

// The profile calls: write, delete and read round trips with the Windows semantics.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

#include "test_folder.h"
#include "win/text.h"
#include "windows.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  std::u16string File() const { return win::ToUtf16(folder_ / "korvane.ini"); }
  std::string Contents() const {
    std::ifstream in(folder_ / "korvane.ini");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::u16string Read(const char16_t* section, const char16_t* key, const char16_t* fallback = u"NoKey") {
    std::u16string buffer(64, u'\0');
    const DWORD n = GetPrivateProfileStringW(section, key, fallback, buffer.data(), 64, File().c_str());
    return buffer.substr(0, n);
  }
  BOOL Write(const char16_t* section, const char16_t* key, const char16_t* value) {
    return WritePrivateProfileStringW(section, key, value, File().c_str());
  }

  TestFolder folder_;
};

TEST_F(ProfileTest, WriteDeleteReadRoundTrip) {
  EXPECT_EQ(GetFileAttributesW(File().c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(Read(u"Varix", u"LastDb"), u"NoKey");
  EXPECT_EQ(GetPrivateProfileIntW(u"Varix", u"Count", -9999, File().c_str()), static_cast<UINT>(-9999));

  ASSERT_TRUE(Write(u"Varix", u"LastDb", u"names&$2e;nsf"));  // creates the file and the section
  ASSERT_TRUE(Write(u"Varix", u"Count", u"-12"));
  ASSERT_TRUE(Write(u"Holb", u"Width", u"0x20"));
  EXPECT_EQ(Contents(), "[Varix]\nLastDb=names&$2e;nsf\nCount=-12\n[Holb]\nWidth=0x20\n");
  EXPECT_EQ(Read(u"varix", u"LASTDB"), u"names&$2e;nsf");
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(u"Varix", u"Count", 0, File().c_str())), -12);
  EXPECT_EQ(GetPrivateProfileIntW(u"Holb", u"Width", 0, File().c_str()), 32u);

  ASSERT_TRUE(Write(u"Varix", u"Count", u"7"));  // the last write wins, in place
  EXPECT_EQ(Read(u"Varix", u"Count"), u"7");
  ASSERT_TRUE(Write(u"Varix", u"Count", nullptr));  // a null value deletes the key
  EXPECT_EQ(Read(u"Varix", u"Count"), u"NoKey");
  ASSERT_TRUE(Write(u"Holb", nullptr, nullptr));  // a null key deletes the section
  EXPECT_EQ(Contents(), "[Varix]\nLastDb=names&$2e;nsf\n");
}

TEST_F(ProfileTest, ValuesListsAndBuffers) {
  std::ofstream(folder_ / "korvane.ini") << "; comment\r\n[A]\r\n key = \" padded \" \r\nplain =  v  \r\n\r\n[B]\r\nx=1\r\n";
  EXPECT_EQ(Read(u"A", u"key"), u" padded ");  // quotes keep the blanks
  EXPECT_EQ(Read(u"A", u"plain"), u"v");
  EXPECT_EQ(Read(u"A", u"none", u"dflt  "), u"dflt");
  EXPECT_EQ(Read(nullptr, nullptr), std::u16string(u"A\0B\0", 4));
  EXPECT_EQ(Read(u"A", nullptr), std::u16string(u"key\0plain\0", 10));
  char16_t small[4];
  EXPECT_EQ(GetPrivateProfileStringW(u"A", u"plain", u"", small, 2, File().c_str()), 1u);
  EXPECT_EQ(GetPrivateProfileStringW(u"A", u"key", u"", small, 4, File().c_str()), 3u);
  EXPECT_EQ(std::u16string(small), u" pa");
  EXPECT_EQ(GetPrivateProfileIntW(u"A", u"plain", 5, File().c_str()), 0u);  // no digits
  // A new key goes to the end of its section, before the blank line; CR LF is kept.
  ASSERT_TRUE(Write(u"A", u"added", u"line\nbreak"));
  EXPECT_EQ(Contents(), "; comment\r\n[A]\r\n key = \" padded \" \r\nplain =  v  \r\nadded=line\r\n\r\n[B]\r\nx=1\r\n");
}

TEST_F(ProfileTest, DeletingFromAMissingFileCreatesNothing) {
  EXPECT_TRUE(Write(u"A", u"k", nullptr));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "korvane.ini"));
  EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"k", u"v", win::ToUtf16(folder_ / "missing/x.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, WindowsPathsAndBareNames) {
  const std::u16string backslashed = win::ToUtf16(folder_.path().string()) + u"\\korvane.ini";
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", backslashed.c_str()));
  EXPECT_EQ(Read(u"S", u"k"), u"v");
  // A bare name lives in the Windows folder.
  std::filesystem::create_directories(win::WindowsFolder());
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"w", u"bare.ini"));
  EXPECT_TRUE(std::filesystem::exists(win::WindowsFolder() + "/bare.ini"));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoKey) {
  // Each write replaces the file; a writer that waited must not write back a stale copy.
  constexpr int kThreads = 4, kKeys = 25;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([this, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::u16string key = win::ToUtf16("K" + std::to_string(t) + "_" + std::to_string(k));
        Write(u"Load", key.c_str(), u"v");
      }
    });
  }
  for (auto& writer : writers) writer.join();
  std::u16string list(8192, u'\0');
  const DWORD n = GetPrivateProfileStringW(u"Load", nullptr, u"", list.data(), 8192, File().c_str());
  EXPECT_EQ(std::count(list.begin(), list.begin() + n, u'\0'), kThreads * kKeys);
}

// The file rewritten in place behind the calls, to the same size: at once (under the same
// time stamp, perhaps) and after it settled.
TEST_F(ProfileTest, ChangesBehindTheCallsAreSeen) {
  for (int settle : {0, 150}) {
    std::ofstream(folder_ / "korvane.ini") << "[S]\nKey=1\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    EXPECT_EQ(Read(u"S", u"Key"), u"1") << settle;
    std::ofstream(folder_ / "korvane.ini") << "[S]\nKey=2\n";
    EXPECT_EQ(Read(u"S", u"Key"), u"2") << settle;
  }
}

TEST_F(ProfileTest, WritesFromAnotherProcessAreSeen) {
  const std::string command = ProgramBeside("win_helper") + " ini-set '" + (folder_ / "korvane.ini") + "' Other Key Value";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(u"Other", u"Key"), u"Value");
}

}  // namespace

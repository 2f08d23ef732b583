// Shell requests are recorded, and the clipboard keeps text in both text formats.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "win/shell.h"
#include "windows.h"

namespace {

TEST(Shell, RequestsAreRecordedWithoutOpening) {
  // Recorded requests outlast a single call, so the list is emptied first; the count and indices
  // below depend on it.
  win::shell::ClearRequests();
  HINSTANCE result = ShellExecuteW(nullptr, u"open", u"https://example.invalid/help/varix/using", nullptr, nullptr,
                                   SW_SHOWNORMAL);
  // ShellExecute reports success as a value above 32 disguised as a handle, and errors as 32 or
  // less.
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  ShellExecuteW(nullptr, nullptr, u"mailto:support@example.invalid", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_LE(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", u"", nullptr, nullptr, SW_SHOW)), 32);
  const auto requests = win::shell::Requests();
  // Three calls were made, but the one with an empty file name failed and left no record.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].verb, u"open");
  EXPECT_EQ(requests[0].file, u"https://example.invalid/help/varix/using");
  EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);
  // A null verb is recorded as an empty string.
  EXPECT_EQ(requests[1].verb, u"");
  EXPECT_EQ(requests[1].file, u"mailto:support@example.invalid");
}

// Copies the text with its NUL into a movable block, the form SetClipboardData expects. Once that
// call succeeds the clipboard owns the block, so the caller must not free it.
HGLOBAL TextBlock(const std::u16string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (text.size() + 1) * sizeof(char16_t));
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(block);
  return block;
}

TEST(Clipboard, UnicodeTextReadsBackInBothFormats) {
  std::u16string forwarded;
  win::SetClipboardTextSink([&](const std::u16string& text) { forwarded = text; });
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, TextBlock(u"x")), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"Form, caf\u00e9\r\n")), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(forwarded, u"Form, caf\u00e9\r\n");
  // Just the Unicode format was stored; the narrow one is offered by conversion.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  ASSERT_TRUE(OpenClipboard(nullptr));
  // Joined at once, so the attempt happens while this thread still has the clipboard open.
  std::thread([] { EXPECT_FALSE(OpenClipboard(nullptr)); }).join();  // held by this thread
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))), u"Form, caf\u00e9\r\n");
  HANDLE narrow = GetClipboardData(CF_TEXT);
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "Form, caf\xE9\r\n");
  EXPECT_TRUE(EmptyClipboard());
  // Emptying must drop the converted narrow text too, not just the stored Unicode block.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  // The sink refers to the local string above, so it is removed before that string goes out of
  // scope.
  win::SetClipboardTextSink(nullptr);
}

}  // namespace

// System services: messages, memory blocks, private heaps, COM counters, clocks, version.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "windows.h"

namespace {

// Passes its variable arguments on by address, since FormatMessageW takes a pointer to a va_list.
// A failed call returns 0 and so gives an empty string, and the error code can still be read
// afterwards.
std::u16string Format(DWORD flags, LPCVOID source, DWORD id, ...) {
  va_list args;
  va_start(args, id);
  char16_t buffer[512];
  const DWORD n = FormatMessageW(flags, source, id, 0, buffer, 512, &args);
  va_end(args);
  return std::u16string(buffer, n);
}

TEST(FormatMessage, SystemTableAndInserts) {
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND),
            u"The system cannot find the file specified.\r\n");
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INTERNET_CANNOT_CONNECT),
            u"A connection with the server could not be established.\r\n");
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999), u"");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  // Inserts are chosen by number, not by order: %2 gives "seven" and %1!d! gives 7. Then %n
  // becomes a line break, %% a percent sign, and %0 ends the message, which drops " ignored".
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_STRING, u"%2 of %1!d!%n100%% done%0 ignored", 0, 7, u"seven"),
            u"seven of 7\r\n100% done");
  // Conversions printf could misread are never passed on.
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_STRING, u"%1!*d!|%2!n!|%3!I64x!", 0, 5, 6, 255LL), u"5|6|ff");
  // With inserts ignored, the sequences stay as text and no arguments are read, so none need to be
  // passed.
  EXPECT_EQ(Format(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, u"keep %1 and %2!x!", 0),
            u"keep %1 and %2!x!");
  // In array form each insert is one pointer-sized value, with strings passed as pointers. The
  // array travels through the va_list parameter by a cast, and the flag tells the call how to read
  // it.
  const DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>(u"a"), 255};
  char16_t out[32];
  ASSERT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, u"%1-%2!X!", 0, 0, out, 32,
                           reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(array))),
            4u);
  EXPECT_EQ(std::u16string(out), u"a-FF");
  // With ALLOCATE_BUFFER the buffer argument is really the address of this pointer. The call
  // allocates the text, and the caller releases it with LocalFree, which returns null on success.
  LPWSTR allocated = nullptr;
  ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_ACCESS_DENIED, 0,
                           reinterpret_cast<LPWSTR>(&allocated), 0, nullptr),
            0u);
  EXPECT_EQ(std::u16string(allocated), u"Access is denied.\r\n");
  EXPECT_EQ(LocalFree(allocated), nullptr);
}

TEST(Memory, GlobalBlocks) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 10);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 10u);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(bytes[9], 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalLock(block), nullptr);  // no longer a block
  int notABlock = 0;
  // GlobalFree returns null on success and the handle itself on failure, so getting the same
  // address back means it was refused.
  EXPECT_EQ(GlobalFree(&notABlock), &notABlock);
}

TEST(Heap, GrowingInPlaceFailsAndKeepsTheBlock) {
  HANDLE heap = HeapCreate(HEAP_NO_SERIALIZE, 16 << 20, 0);
  ASSERT_NE(heap, nullptr);
  auto* block = static_cast<char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 64));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "kept", 5);
  // A refused resize must leave the old block valid, with its content and its size of 64, because
  // the caller goes on using it.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 128), nullptr);
  EXPECT_STREQ(block, "kept");
  EXPECT_EQ(HeapSize(heap, 0, block), 64u);
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 32), block);  // shrinking stays
  // Without the in-place flag the block may move, so from here on the old pointer must not be
  // used.
  auto* moved = static_cast<char*>(HeapReAlloc(heap, 0, block, 4096));
  ASSERT_NE(moved, nullptr);
  EXPECT_STREQ(moved, "kept");
  EXPECT_TRUE(HeapFree(heap, 0, moved));
  // The second free of the same block has to be noticed and reported as FALSE.
  EXPECT_FALSE(HeapFree(heap, 0, moved));
  EXPECT_TRUE(HeapDestroy(heap));
  EXPECT_EQ(HeapAlloc(heap, 0, 8), nullptr);
}

TEST(Heap, MaximumSizeLimitsTheHeap) {
  // The third argument caps the heap at 100 bytes. After 60 are taken, another 60 is refused, and
  // so is growing to 120, which leaves the block at 60. A further 40 fits exactly, so the limit
  // counts requested bytes without overhead.
  HANDLE heap = HeapCreate(0, 0, 100);
  void* a = HeapAlloc(heap, 0, 60);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapAlloc(heap, 0, 60), nullptr);
  EXPECT_EQ(HeapReAlloc(heap, 0, a, 120), nullptr);
  EXPECT_EQ(HeapSize(heap, 0, a), 60u);
  EXPECT_NE(HeapAlloc(heap, 0, 40), nullptr);
  HeapDestroy(heap);  // frees the blocks still held
}

TEST(Com, InitialisationCountsPerThread) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  // S_FALSE means already initialised but still adds to the count, so this call needs its own
  // OleUninitialize.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  EXPECT_EQ(win::ComInitCount(), 2);
  // OleInitialize made this thread single-threaded for COM, and the mode cannot be changed while
  // that holds.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  std::thread([] {
    // A new thread starts at zero although the test's own thread stands at two, and its first
    // initialisation gives S_OK, not S_FALSE.
    EXPECT_EQ(win::ComInitCount(), 0);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
  }).join();
  OleUninitialize();
  OleUninitialize();
  OleUninitialize();  // one too many is harmless
  EXPECT_EQ(win::ComInitCount(), 0);
  EXPECT_EQ(win::OleInitCount(), 0);
}

TEST(Clock, CountersAdvanceAndVersionIsSix) {
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  const ULONGLONG ticks = GetTickCount64();
  Sleep(20);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  // Multiplying by 1000 before dividing keeps the milliseconds that integer division would lose.
  // The limit of 19 leaves one millisecond of slack below the 20 slept.
  EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 19);
  EXPECT_GE(GetTickCount64() - ticks, 19u);
  // The major version is in the lowest byte of the returned value.
  EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 6);
  char16_t folder[MAX_PATH];
  EXPECT_GT(GetWindowsDirectoryW(folder, MAX_PATH), 0u);
}

}  // namespace

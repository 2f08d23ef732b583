// Named mutexes between processes: a name held by a child is seen by the parent until the
// child lets go, whether it exits or is killed.
#include <gtest/gtest.h>

#include "child_process.h"
#include "test_folder.h"
#include "windows.h"

namespace {

// The child gets the same name as a narrow string on its command line, so the two spellings must
// stay equal.
constexpr const char16_t* kProfilerMutex = u"QXPROFILER_MUTEX";

// The probe closes its handle at once, or it would itself keep the name alive. After a false
// result the last error is still the one from OpenMutexW, which the first test reads.
bool MutexExists(const char16_t* name) {
  HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (!handle) return false;
  CloseHandle(handle);
  return true;
}

class NamedMutexTest : public ::testing::Test {
 protected:
  TestFolder folder_{"XDG_RUNTIME_DIR"};
};

TEST_F(NamedMutexTest, ChildHoldingTheNameIsSeenUntilItExitsOrIsKilled) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "exits");
    ChildProcess child({ProgramBeside("host_helper"), "hold-mutex", "QXPROFILER_MUTEX"});
    // The child prints this line once it holds the mutex. Probing earlier would race with its
    // start.
    ASSERT_EQ(child.ReadLine(), "ready");
    EXPECT_TRUE(MutexExists(kProfilerMutex));

    // A create in this process opens the child's name and says so.
    HANDLE second = CreateMutexW(nullptr, TRUE, kProfilerMutex);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Needed before the last checks: this handle would keep the name in existence after the child
    // has gone.
    CloseHandle(second);

    if (killed) child.Kill();
    else EXPECT_EQ(child.Finish(), 0);
    EXPECT_FALSE(MutexExists(kProfilerMutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(NamedMutexTest, NameExistsWhileAnyHandleIsOpen) {
  HANDLE first = CreateMutexW(nullptr, TRUE, u"Pendax");
  ASSERT_NE(first, nullptr);
  // A create returns a handle whether the name is new or not, so only the last error tells the two
  // cases apart.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateMutexW(nullptr, TRUE, u"Pendax");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  CloseHandle(first);
  EXPECT_TRUE(MutexExists(u"Pendax"));
  CloseHandle(second);
  EXPECT_FALSE(MutexExists(u"Pendax"));

  // Gone everywhere: a create is new again.
  HANDLE again = CreateMutexW(nullptr, FALSE, u"Pendax");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

TEST_F(NamedMutexTest, NameOfAnEventIsNotAMutex) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Shared name");
  // Events and mutexes share one set of names, so a name taken by one kind cannot be created or
  // opened as the other.
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Shared name"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Shared name"), nullptr);
  CloseHandle(event);
}

TEST_F(NamedMutexTest, OddNamesMeetAcrossProcesses) {
  // The bytes C3 A9 are the UTF-8 form of U+00E9, which the parent writes in UTF-16. The slashes
  // and dots must not be treated as a path, and the last letter must not be reduced to a plain e.
  ChildProcess child({ProgramBeside("host_helper"), "hold-mutex", "Local\\a/../b \xC3\xA9"});
  ASSERT_EQ(child.ReadLine(), "ready");
  EXPECT_TRUE(MutexExists(u"Local\\a/../b \u00E9"));
  EXPECT_FALSE(MutexExists(u"Local\\a/../b e"));
  EXPECT_EQ(child.Finish(), 0);
}

}  // namespace

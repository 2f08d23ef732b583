// Threads, events, mutex ownership and critical sections within one process, and waits on
// other processes.
#include <signal.h>

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include "child_process.h"
#include "test_folder.h"
#include "windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot upset a measured wait.
long ElapsedMs(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Waits for the thread, closes its handle and returns its exit code.
DWORD Join(HANDLE thread) {
  // The handle is closed below, so each thread can be joined only once and its handle must not be
  // used afterwards.
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_TRUE(CloseHandle(thread));
  return code;
}

// Runs the callable on a new thread and returns the thread's handle.
template <class Body>
HANDLE StartThread(Body& body, DWORD flags = 0, DWORD* id = nullptr) {
  // A lambda without captures converts to the plain function pointer that CreateThread takes, and
  // the body travels through the void pointer. Only its address is passed, so the callable must
  // outlive the thread. The tests keep it in a local variable and wait for the thread before
  // leaving.
  return CreateThread(nullptr, 0, [](LPVOID self) -> DWORD { return (*static_cast<Body*>(self))(); }, &body, flags, id);
}

TEST(Threads, JoinedThroughTheirHandlesWithExitCodesAndIds) {
  std::atomic<DWORD> seenIds[3] = {};
  struct Work {
    std::atomic<DWORD>* seen;
    DWORD code;
    DWORD operator()() {
      *seen = GetCurrentThreadId();
      return code;
    }
  } work[3] = {{&seenIds[0], 10}, {&seenIds[1], 11}, {&seenIds[2], 12}};
  HANDLE threads[3];
  DWORD ids[3];
  for (int i = 0; i < 3; ++i) ASSERT_NE(threads[i] = StartThread(work[i], 0, &ids[i]), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Join(threads[i]), 10u + i);
    // Read after Join, when the thread has certainly stored its id. The id from CreateThread must
    // equal the one the thread sees itself.
    EXPECT_EQ(ids[i], seenIds[i].load());
    EXPECT_NE(ids[i], GetCurrentThreadId());
  }
  // A closed handle is refused.
  EXPECT_FALSE(CloseHandle(threads[0]));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // With a timeout of 0 the call would return at once even for a live handle, so this cannot hang.
  EXPECT_EQ(WaitForSingleObject(threads[0], 0), WAIT_FAILED);
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  std::atomic<bool> ran{false};
  auto body = [&]() -> DWORD {
    ran = true;
    return 0;
  };
  HANDLE thread = StartThread(body, CREATE_SUSPENDED);
  // A running thread would finish well within 50 ms, so the timeout shows that the body has not
  // started.
  EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_FALSE(ran);
  // ResumeThread returns the suspend count from before the call. 1 means that this single call
  // lets the thread run.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(ran);
  CloseHandle(thread);
}

// The profiler's worker: waits on the event 100 ms at a time until another thread sets it.
TEST(Events, SetFromAnotherThreadWakesTheHundredMillisecondWait) {
  // Manual reset and initially unset: the first wait has to time out, and once set the event stays
  // set.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"PROFILER_RUNNING");
  ASSERT_NE(event, nullptr);
  const auto start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(event, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_GE(ElapsedMs(start), 100);

  auto disable = []() -> DWORD {
    // Longer than one 100 ms wait, so the loop below normally times out at least once before the
    // event is set.
    Sleep(150);
    // Opens the event by name, not through the handle above, as unrelated code would. Closing this
    // second handle does not undo the set.
    HANDLE opened = OpenEventW(EVENT_MODIFY_STATE, FALSE, u"PROFILER_RUNNING");
    const BOOL set = opened && SetEvent(opened);
    if (opened) CloseHandle(opened);
    return set ? 0 : 1;
  };
  HANDLE thread = StartThread(disable);
  // The cap of 50 waits, about 5 seconds, turns a lost wake-up into a failed test where it would
  // otherwise loop forever.
  int timeouts = 0;
  while (WaitForSingleObject(event, 100) == WAIT_TIMEOUT && timeouts < 50) ++timeouts;
  EXPECT_LT(timeouts, 50);
  EXPECT_EQ(Join(thread), 0u);
  CloseHandle(event);
  // The last handle is closed, so the name is gone and cannot be opened.
  EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, u"PROFILER_RUNNING"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Events, ManualResetStaysSetAutomaticResetWakesOnce) {
  struct Case {
    BOOL manualReset;
    // Each event starts set, so the first wait succeeds for both kinds. That wait resets the
    // automatic one, and its second wait times out, while the manual one stays set until
    // ResetEvent.
    DWORD secondWait;
  } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
  for (const auto& c : cases) {
    HANDLE event = CreateEventW(nullptr, c.manualReset, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
  }
}

TEST(Mutexes, OwnedByOneThreadRecursivelyAndReleasedOnlyByIt) {
  // Created already owned, which counts as one acquisition. The wait below makes two, so two
  // releases succeed later and a third fails.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // owner re-enters
  HANDLE checked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto other = [&]() -> DWORD {
    const DWORD early = WaitForSingleObject(mutex, 20);
    const BOOL released = ReleaseMutex(mutex);
    // The error is saved before SetEvent, since a later call may overwrite it.
    const DWORD error = GetLastError();
    SetEvent(checked);
    const DWORD late = WaitForSingleObject(mutex, 10000);
    ReleaseMutex(mutex);
    return early == WAIT_TIMEOUT && !released && error == ERROR_NOT_OWNER && late == WAIT_OBJECT_0 ? 0 : 1;
  };
  HANDLE thread = StartThread(other);
  // The owner keeps the mutex until the other thread has made its early attempts. Releasing sooner
  // would let the 20 ms wait succeed.
  ASSERT_EQ(WaitForSingleObject(checked, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(checked);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(Join(thread), 0u);
  CloseHandle(mutex);
}

TEST(Mutexes, OwnerThatEndsWithoutReleasingAbandonsTheMutex) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  // Returns the wait's result as the exit code and ends while still owning the mutex.
  auto takeAndEnd = [&]() -> DWORD { return WaitForSingleObject(mutex, 0); };
  EXPECT_EQ(Join(StartThread(takeAndEnd)), static_cast<DWORD>(WAIT_OBJECT_0));
  // WAIT_ABANDONED still grants ownership. With the wait that follows, this thread holds the mutex
  // twice, which is why two releases come next.
  EXPECT_EQ(WaitForSingleObject(mutex, 5000), static_cast<DWORD>(WAIT_ABANDONED));  // and now owned here
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Released properly, nothing is abandoned.
  auto takeAndRelease = [&]() -> DWORD { return WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0 && ReleaseMutex(mutex); };
  EXPECT_EQ(Join(StartThread(takeAndRelease)), 1u);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST(CriticalSections, EnteredTwiceOnOneThreadAndHeldAgainstOthers) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  auto tryOther = [&]() -> DWORD {
    if (!TryEnterCriticalSection(&section)) return 0;
    LeaveCriticalSection(&section);
    return 1;
  };
  // The section was entered twice. The first try fails and one level is left, the second still
  // fails and the last level is left, and the third gets in.
  for (const DWORD expected : {0u, 0u, 1u}) {
    EXPECT_EQ(Join(StartThread(tryOther)), expected);
    if (expected == 0) LeaveCriticalSection(&section);
  }
  DeleteCriticalSection(&section);
}

TEST(Processes, WaitEndsWhenTheProcessEnds) {
  TestFolder folder{"XDG_RUNTIME_DIR"};
  ChildProcess child({ProgramBeside("host_helper"), "hold-mutex", "waited"});
  ASSERT_EQ(child.ReadLine(), "ready");
  // Opened while the child is known to run, so the handle refers to it before the signal ends it.
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(child.pid()));
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(WaitForSingleObject(process, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(process);

  // Process id 0 is refused as an invalid parameter, not reported as a process that was not found.
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace

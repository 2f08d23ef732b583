// The client's workspace library: a process is the client's once the library is loaded
// (by the platform's call or by name), and no longer once the runtime that loaded it
// ends; outside the client the message routine writes questions to the console and
// answers them as boxes closed unanswered.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "fixture_library.h"
#include "rivov/runtime.h"
#include "runtime_data_dir.h"

namespace {

class WorkspaceLibraryTest : public DataDirTest {
 protected:
  void TearDown() override {
    RuntimeTerminate();
    DataDirTest::TearDown();
  }
};

TEST_F(WorkspaceLibraryTest, LoadedUntilTheRuntimeEnds) {
  ASSERT_EQ(WorkspaceLibraryLoaded(), 0);
  ASSERT_EQ(WorkspaceLibraryLoad(), NOERROR);
  EXPECT_EQ(WorkspaceLibraryLoaded(), 1);
  EXPECT_EQ(WorkspaceLibraryLoad(), NOERROR);  // once is enough
  RuntimeTerminate();
  EXPECT_EQ(WorkspaceLibraryLoaded(), 0);
}

// The launchers load it by its file name, as any library.
TEST_F(WorkspaceLibraryTest, LoadedByNameCountsToo) {
  void* module = dlopen((ProgramFolder() + "/libnrivovws.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_EQ(WorkspaceLibraryLoaded(), 1);
  dlclose(module);
  EXPECT_EQ(WorkspaceLibraryLoaded(), 0);
}

TEST_F(WorkspaceLibraryTest, WithoutTheClientQuestionsAreLoggedAndLeftUnanswered) {
  auto message = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message("Save changes?", 5), MESSAGE_ANSWER_NO_USER);
  EXPECT_EQ(ReadFile("console.log"), "MESSAGE: Save changes?\n");
}

}  // namespace

// The client's workspace library: a process is the client's once the library is loaded
// (by the platform's call or by name), and no longer once the runtime that loaded it
// ends; a watch learns when it loads; outside the client the message routine writes
// questions to the console and answers them as boxes closed unanswered.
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

int g_watched = 0;
void Watched() { ++g_watched; }

// A hook started before the library learns of it as it loads, however it is loaded; one
// watching once it is loaded learns at once; an ended watch hears nothing.
TEST_F(WorkspaceLibraryTest, AWatchLearnsWhenTheLibraryLoads) {
  g_watched = 0;
  WorkspaceLibraryWatch(&Watched);
  EXPECT_EQ(g_watched, 0);
  void* module = dlopen((ProgramFolder() + "/libnrivovws.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_EQ(g_watched, 1);
  WorkspaceLibraryUnwatch(&Watched);
  WorkspaceLibraryWatch(&Watched);
  EXPECT_EQ(g_watched, 2);
  dlclose(module);
  WorkspaceLibraryUnwatch(&Watched);
  ASSERT_EQ(WorkspaceLibraryLoad(), NOERROR);
  EXPECT_EQ(g_watched, 2);
}

TEST_F(WorkspaceLibraryTest, WithoutTheClientQuestionsAreLoggedAndLeftUnanswered) {
  auto message = reinterpret_cast<MessageRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_MESSAGE));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message("Save changes?", 5), MESSAGE_ANSWER_NO_USER);
  EXPECT_EQ(ReadFile("console.log"), "MESSAGE: Save changes?\n");
}

}  // namespace

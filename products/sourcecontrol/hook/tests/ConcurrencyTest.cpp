// Handlings on several threads at once, as a server runs them: each acts for the user
// its update names, whatever the others do meanwhile.
#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "engine/log/LogItems.h"
#include "HookFixture.h"
#include "SourceControlHook.h"

namespace {

constexpr int THREADS = 8;
constexpr int ROUNDS = 6;

using Concurrency = HookFixture;

// Looks the entry up in the copy of the library the platform has already loaded: with RTLD_NOLOAD,
// dlopen loads nothing and gives null when the library is absent, and the answer is then null. The
// dlclose only gives back the reference this dlopen took, so the pointer is good only while the
// platform keeps the library loaded.
EMNOTEUPDATEPROC LoadedUpdateHook() {
  const std::string path =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libnhknolva.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EMNOTEUPDATEPROC proc = library ? reinterpret_cast<EMNOTEUPDATEPROC>(dlsym(library, "HookNoteUpdate")) : nullptr;
  if (library) dlclose(library);
  return proc;
}

TEST_F(Concurrency, EightThreadsOfTwoUsersEachActForTheirOwnUser) {
  // Only Ann may add elements, so the same new form separates the two users by status.
  Start(KIT_TYPE_SERVER, {{NOLVA_AUTH_ITEMS[NOLVA_ACTION_ADD], std::vector<std::string>{ANN}}});
  const EMNOTEUPDATEPROC update = LoadedUpdateHook();
  ASSERT_NE(update, nullptr);
  std::map<std::string, std::vector<NOTEID>> held;
  // Each user's four threads take six elements each: 8 / 2 * 6 = 24.
  for (const char* user : {ANN, BOB})
    for (int i = 0; i < THREADS / 2 * ROUNDS; ++i) held[user].push_back(HeldBy(user, "Form" + std::to_string(i)));

  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      ThreadInit();
      // Even threads act for Ann, odd ones for Bob; the name goes to the hook as an argument.
      const char* user = t % 2 ? BOB : ANN;
      const char* other = t % 2 ? ANN : BOB;
      for (int round = 0; round < ROUNDS; ++round) {
        // A new element: checked out to this thread's user, or refused for Bob.
        NOTEHANDLE note = NULLHANDLE;
        NoteCreate(m_orders, &note);
        const uint16_t formClass = NOTE_CLASS_FORM;
        NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
        ItemSetText(note, FIELD_TITLE, "New", 3);
        uint16_t flags = 0;
        const STATUS status = update(nullptr, user, nullptr, m_orders, 0, note, &flags);
        CKRVString owner;
        ReadTextItem(note, CHECK_OUT_OWNER_ITEM, owner);
        const bool expected = user == ANN ? status == NOERROR && std::string(owner.GetText()) == ANN : status == HOOK_REFUSED;
        faults += !expected;
        NoteClose(note);
        // Deleting one's own element is logged; another's is refused.
        const NOTEID own = held[user][t / 2 * ROUNDS + round], others = held[other][t / 2 * ROUNDS + round];
        // Threads 4 and 5 both use indexes 12 to 17, so one's own element is also the other's
        // refused one, possibly at the same moment.
        for (const auto& [id, wanted] : {std::pair<NOTEID, STATUS>{own, NOERROR}, std::pair<NOTEID, STATUS>{others, HOOK_REFUSED}}) {
          NOTEHANDLE stored = NULLHANDLE;
          NoteOpenById(m_orders, id, 0, &stored);
          uint16_t deleting = UPDATE_DELETED;
          faults += update(nullptr, user, nullptr, m_orders, id, stored, &deleting) != wanted;
          NoteClose(stored);
        }
      }
      ThreadTerminate();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
  std::map<std::string, int> loggedBy;
  for (NOTEID entry : LogEntries(NOLVA_LOG_DELETE)) ++loggedBy[LogText(entry, LOG_ITEM_USER)];
  // Four threads of six rounds make 24 entries per user; a logged refusal or an entry under the
  // wrong name would change the map.
  EXPECT_EQ(loggedBy, (std::map<std::string, int>{{ANN, THREADS / 2 * ROUNDS}, {BOB, THREADS / 2 * ROUNDS}}));
}

}  // namespace

#include "extension/hook_calls.h"

#include <string>
#include <string_view>
#include <vector>

#include "directory/name_spaces.h"
#include "extension/hook_libraries.h"
#include "item/text_list_value.h"
#include "rivov/runtime.h"

namespace rivov {
namespace {

// Who a callback is told is calling: the canonical user name and the user's groups as a
// text list without its type word.
struct Caller {
  std::string user;
  std::vector<uint8_t> groups;

  Caller() {
    char name[256] = {};
    user.assign(name, UserNameGet(name, sizeof name));
    const std::vector<std::string> names = CurrentUserGroups();
    std::vector<std::string_view> entries(names.begin(), names.end());
    std::vector<uint8_t> value;
    if (MakeTextListValue(entries, &value) != NOERROR) MakeTextListValue({}, &value);
    groups.assign(value.begin() + 2, value.end());
  }
};

// The caller of the hook call running on this thread. A call a hook causes from inside
// its own handling (opening the stored note while deciding a save) has the same caller,
// so it is not looked up again in the address book.
thread_local const Caller* running_caller = nullptr;

class RunningCaller {
 public:
  explicit RunningCaller(const Caller* caller) : outer_(running_caller) { running_caller = caller; }
  ~RunningCaller() { running_caller = outer_; }
  RunningCaller(const RunningCaller&) = delete;
  RunningCaller& operator=(const RunningCaller&) = delete;

 private:
  const Caller* outer_;
};

// Calls `call(library, caller)` for every library whose slot `Slot` is filled, until one
// answers non-zero.
template <class Slot, class Call>
STATUS RunSlot(Slot slot, Call call) {
  const HookSnapshot hooks = LoadedHooks();
  std::unique_ptr<Caller> own;
  const Caller* caller = running_caller;
  for (const auto& library : hooks) {
    if (!(library->vector.*slot)) continue;
    if (!caller) {
      own = std::make_unique<Caller>();
      caller = own.get();
    }
    const RunningCaller running(caller);
    if (STATUS status = call(*library, *caller)) return status;
  }
  return NOERROR;
}

}  // namespace

bool HasNoteOpenHooks() {
  for (const auto& library : LoadedHooks())
    if (library->vector.note_open) return true;
  return false;
}

void RunNoteOpenHooks(DBHANDLE db, NOTEID id, NOTEHANDLE note, uint32_t open_flags) {
  RunSlot(&EMHOOKVECTOR::note_open, [&](HookLibrary& library, const Caller& caller) {
    library.vector.note_open(&library.vector, caller.user.c_str(), caller.groups.data(), db, id, note, open_flags);
    return NOERROR;  // a note-open hook never refuses
  });
}

STATUS RunNoteUpdateHooks(DBHANDLE db, NOTEID id, NOTEHANDLE note, uint16_t* update_flags) {
  return RunSlot(&EMHOOKVECTOR::note_update, [&](HookLibrary& library, const Caller& caller) {
    return library.vector.note_update(&library.vector, caller.user.c_str(), caller.groups.data(), db, id, note,
                                      update_flags);
  });
}

STATUS RunStampHooks(DBHANDLE db, DHANDLE id_table, const char* item_name, uint16_t name_length, void* value,
                     uint32_t value_length) {
  return RunSlot(&EMHOOKVECTOR::stamp_notes, [&](HookLibrary& library, const Caller& caller) {
    return library.vector.stamp_notes(&library.vector, caller.user.c_str(), caller.groups.data(), db, id_table,
                                      item_name, name_length, value, value_length);
  });
}

}  // namespace rivov

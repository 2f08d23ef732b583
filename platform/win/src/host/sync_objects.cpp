// Mutexes and events, and the process's table of named objects (mutexes and events share
// one namespace, as on Windows). A named mutex also joins the name's presence among the
// user's processes, so creates and opens in other processes see it.
#include <map>
#include <string>
#include <vector>

#include "host/kernel_object.h"
#include "host/name_presence.h"
#include "processthreadsapi.h"
#include "win/text.h"

namespace {

using win::detail::KernelObject;

// A mutex is owned by one thread at a time, recursively. A thread that ends while it owns
// mutexes abandons them: the next wait gets the mutex with WAIT_ABANDONED.
class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  // The presence is null for an unnamed mutex. Otherwise this object owns it, so this process's
  // lock on the name goes when the last share of the mutex does.
  explicit MutexObject(std::unique_ptr<win::detail::NamePresence> presence) : presence_(std::move(presence)) {}

  DWORD Wait(DWORD milliseconds) override;
  bool Release();

  // Called from the ending thread's list of owned mutexes. The recursion count is dropped whole,
  // however many waits were not released, and the flag is set before the wake-up so the next owner
  // sees it. If the mutex is no longer the thread's, nothing changes.
  void Abandon(DWORD thread) {
    std::lock_guard lock(mutex_);
    if (owner_ != thread) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
    changed_.notify_one();
  }

 private:
  std::unique_ptr<win::detail::NamePresence> presence_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Zero means free, which works because a kernel thread id is never 0.
  DWORD owner_ = 0;
  // Waits granted to the owner and not yet released; it is zero exactly while owner_ is zero.
  unsigned count_ = 0;
  bool abandoned_ = false;
};

// The mutexes the thread owns, abandoned when the thread ends still owning them.
struct OwnedMutexes {
  // Weak, so a thread's list does not keep a mutex alive after its handles are closed. A mutex is
  // listed once, however often its owner has waited on it.
  std::vector<std::weak_ptr<MutexObject>> mutexes;

  // Also sweeps out entries whose mutex is already gone, so the list does not grow with dead ones.
  void Forget(const MutexObject* mutex) {
    std::erase_if(mutexes, [&](const std::weak_ptr<MutexObject>& owned) {
      const auto locked = owned.lock();
      return !locked || locked.get() == mutex;
    });
  }
  ~OwnedMutexes() {
    const DWORD self = GetCurrentThreadId();
    for (const auto& owned : mutexes)
      if (const auto mutex = owned.lock()) mutex->Abandon(self);
  }
};

// Each thread reads and changes just its own list, so the list needs no lock. Its destructor at
// thread exit is what abandons the mutexes.
thread_local OwnedMutexes t_owned;

// Takes the mutex, or takes it once more for its owner. Two waits by one thread leave count_ at 2
// and one entry in t_owned, so two releases are needed before another thread gets in.
DWORD MutexObject::Wait(DWORD milliseconds) {
  const DWORD self = GetCurrentThreadId();
  std::unique_lock lock(mutex_);
  // The owner passes this test at once, so a recursive wait cannot block on itself. A time-out
  // leaves owner, count and the abandoned flag untouched.
  if (!win::detail::WaitUntil(changed_, lock, milliseconds, [&] { return owner_ == 0 || owner_ == self; }))
    return WAIT_TIMEOUT;
  // Must come before owner_ is set, since a free mutex is how a first acquisition is told from a
  // recursive one. weak_from_this needs the object to be held by a shared_ptr, as make_shared
  // ensures.
  if (owner_ == 0) t_owned.mutexes.push_back(weak_from_this());
  owner_ = self;
  ++count_;
  const bool abandoned = abandoned_;
  // Cleared on the first grant, so one waiter alone learns of the abandonment. That waiter owns
  // the mutex all the same and must release it.
  abandoned_ = false;
  return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

// Refuses a thread that is not the owner, which ReleaseMutex reports as ERROR_NOT_OWNER. Only the
// release that brings the count to zero frees the mutex and takes it off the thread's list.
bool MutexObject::Release() {
  std::lock_guard lock(mutex_);
  if (owner_ != GetCurrentThreadId()) return false;
  if (--count_ == 0) {
    owner_ = 0;
    t_owned.Forget(this);
    // One wake-up is enough, because only one waiter can become the owner.
    changed_.notify_one();
  }
  return true;
}

// A flag under a lock. A manual-reset event stays signalled until Set(false); an auto-reset one is
// consumed by the wait it lets through.
class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex_);
    if (!win::detail::WaitUntil(changed_, lock, milliseconds, [&] { return signalled_; })) return WAIT_TIMEOUT;
    // Done under the same lock as the test, so two waiters cannot both take one signal. Signals do
    // not add up: two Set(true) calls before a wait let one waiter through.
    if (!manualReset_) signalled_ = false;
    return WAIT_OBJECT_0;
  }

  void Set(bool signalled) {
    std::lock_guard lock(mutex_);
    signalled_ = signalled;
    if (!signalled) return;
    // A manual-reset signal is for every waiter. An auto-reset signal serves one, so waking the
    // others would be wasted.
    if (manualReset_) changed_.notify_all();
    else changed_.notify_one();
  }

 private:
  const bool manualReset_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_;
};

// Maps names to weak references, so the table does not keep an object alive: the handles do, and a
// name is free again once they are closed.
struct NamedObjects {
  std::mutex lock;
  std::map<std::u16string, std::weak_ptr<KernelObject>> byName;
};

// Allocated once and not destroyed, so threads still running at exit can use it.
NamedObjects& TheNamedObjects() {
  static auto* objects = new NamedObjects;
  return *objects;
}

// The live object of the name in this process (the caller holds the table's lock).
std::shared_ptr<KernelObject> FindNamed(NamedObjects& objects, const std::u16string& name) {
  const auto it = objects.byName.find(name);
  if (it == objects.byName.end()) return nullptr;
  auto object = it->second.lock();
  // A dead entry is removed on lookup, so the name can be given to a new object, even one of the
  // other kind.
  if (!object) objects.byName.erase(it);
  return object;
}

// An existing object of the name must be of the asked kind: a handle to it with
// ERROR_ALREADY_EXISTS, or NULL with ERROR_INVALID_HANDLE for another kind.
template <class Kind>
HANDLE HandleToExisting(const std::shared_ptr<KernelObject>& object) {
  if (!std::dynamic_pointer_cast<Kind>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HANDLE handle = win::detail::NewKernelHandle(object);
  // The open functions share this helper and replace the error with ERROR_SUCCESS when they get a
  // handle.
  SetLastError(ERROR_ALREADY_EXISTS);
  return handle;
}

std::unique_ptr<win::detail::NamePresence> JoinName(const std::u16string& name, bool& existed) {
  DWORD error = ERROR_SUCCESS;
  auto presence = win::detail::NamePresence::Join(name, existed, error);
  if (!presence) SetLastError(error);
  return presence;
}

HANDLE NewMutex(std::shared_ptr<MutexObject> mutex, bool initialOwner) {
  // The mutex is fresh and unowned, so a zero time-out is granted at once and makes the calling
  // thread the owner. For a named mutex the caller still holds the table's lock, so no other
  // thread can find the mutex and take it first.
  if (initialOwner) mutex->Wait(0);
  return win::detail::NewKernelHandle(std::move(mutex));
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return NewMutex(std::make_shared<MutexObject>(nullptr), initialOwner);
  }
  const std::u16string key(win::WideView(name));
  auto& objects = TheNamedObjects();
  // Held from the lookup to the insertion, so two threads creating the same name end up with one
  // object.
  std::lock_guard guard(objects.lock);
  // A name already live in this process is not joined again, and initialOwner is ignored for it.
  if (const auto existing = FindNamed(objects, key)) return HandleToExisting<MutexObject>(existing);
  bool existed = false;
  auto presence = JoinName(key, existed);
  if (!presence) return nullptr;
  auto mutex = std::make_shared<MutexObject>(std::move(presence));
  objects.byName[key] = mutex;
  // Ownership is granted at creation only if no process had the name before. Otherwise the caller
  // gets an unowned mutex and ERROR_ALREADY_EXISTS.
  HANDLE handle = NewMutex(std::move(mutex), initialOwner && !existed);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string key(win::WideView(name));
  auto& objects = TheNamedObjects();
  std::lock_guard guard(objects.lock);
  if (const auto existing = FindNamed(objects, key)) {
    HANDLE handle = HandleToExisting<MutexObject>(existing);
    if (handle) SetLastError(ERROR_SUCCESS);
    return handle;
  }
  // Tested before joining because a join creates the name's file and takes a share, which would
  // make an unused name look present.
  if (!win::detail::NamePresence::Held(key)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  bool existed = false;
  auto presence = JoinName(key, existed);
  if (!presence) return nullptr;
  auto mutex = std::make_shared<MutexObject>(std::move(presence));
  objects.byName[key] = mutex;
  SetLastError(ERROR_SUCCESS);
  return win::detail::NewKernelHandle(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE handle) {
  const auto mutex = win::detail::KernelObjectAs<MutexObject>(handle);
  if (!mutex) return FALSE;
  if (!mutex->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  auto event = std::make_shared<EventObject>(manualReset, initialState);
  if (!name || !*name) {
    SetLastError(ERROR_SUCCESS);
    return win::detail::NewKernelHandle(std::move(event));
  }
  const std::u16string key(win::WideView(name));
  auto& objects = TheNamedObjects();
  std::lock_guard guard(objects.lock);
  // The event built above is dropped here, and the arguments for reset mode and first state have
  // no effect on the existing one.
  if (const auto existing = FindNamed(objects, key)) return HandleToExisting<EventObject>(existing);
  objects.byName[key] = event;
  SetLastError(ERROR_SUCCESS);
  return win::detail::NewKernelHandle(std::move(event));
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  const std::u16string key(win::WideView(name));
  auto& objects = TheNamedObjects();
  std::lock_guard guard(objects.lock);
  // An empty name is not looked up, and the error below tells it from a name that was not found.
  const auto existing = key.empty() ? nullptr : FindNamed(objects, key);
  if (!existing) {
    SetLastError(key.empty() ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HANDLE handle = HandleToExisting<EventObject>(existing);
  if (handle) SetLastError(ERROR_SUCCESS);
  return handle;
}

// A handle of another kind, such as a mutex, fails the cast in KernelObjectAs, which has already
// set ERROR_INVALID_HANDLE.
BOOL SetEvent(HANDLE handle) {
  const auto event = win::detail::KernelObjectAs<EventObject>(handle);
  if (event) event->Set(true);
  return event != nullptr;
}

BOOL ResetEvent(HANDLE handle) {
  const auto event = win::detail::KernelObjectAs<EventObject>(handle);
  if (event) event->Set(false);
  return event != nullptr;
}

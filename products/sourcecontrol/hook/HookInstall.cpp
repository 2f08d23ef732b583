/*
 * Makes the hook object when the extension manager starts the hook, and hands it to the callbacks.
 * The start replaces the object under g_lock and publishes its address in an atomic, which
 * InstalledHook reads without taking the lock. WatchingHook prefers that object and otherwise
 * makes a second one under the same lock. Stamps go to AnswerHookPing, with ToggleSuspended as the
 * handler for requests.
 */
#include "HookInstall.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/HookAnswer.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"
#include "HookStartup.h"
#include "SourceControlHook.h"

namespace {

std::mutex g_lock;
std::unique_ptr<SourceControlHook> g_installed, g_watching;
// A plain copy of g_installed's address; the object belongs to g_installed.
std::atomic<SourceControlHook*> g_installedHook{nullptr};

uint32_t ToggleSuspended(uint32_t request) {
  SourceControlHook* hook = InstalledHook();
  // A known request without an installed hook gets the same answer as an unknown one.
  if (request != HOOK_REQUEST_TOGGLE_SUSPEND || !hook) return MSG_HOOK_UNKNOWN_REQUEST;
  hook->ToggleSuspended();
  return HOOK_REPLY_DONE;
}

}  // namespace

STATUS InstallSourceControlHook(EMHOOKVECTOR* vector, EMNOTEOPENPROC noteOpen, EMNOTEUPDATEPROC noteUpdate,
                                EMSTAMPPROC stamp) {
  vector->termination = nullptr;
  vector->note_open = nullptr;
  vector->note_update = nullptr;
  vector->stamp_notes = nullptr;
  // Every start belongs to a new runtime (a server restarting its tasks, a process starting
  // the platform again): nothing the previous one read, its configurations above all, is kept.
  const CKRVString task = CurrentTaskName();
  const bool excluded = IsTaskExcluded(task, ReadExcludedTasks());
  {
    std::lock_guard hold(g_lock);
    // Nulled before the next statement destroys the previous object, so that a later InstalledHook
    // call cannot fetch its address.
    g_installedHook = nullptr;
    g_installed = excluded ? nullptr : std::make_unique<SourceControlHook>();
    g_installedHook = g_installed.get();
  }
  if (excluded) return NOERROR;
  vector->note_open = noteOpen;
  vector->note_update = noteUpdate;
  vector->stamp_notes = stamp;
  WriteStartupLines(task);
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  ClearHostUICallback();
  InstallHostUICallback(DefaultHostUICallback);
  return NOERROR;
}

SourceControlHook* InstalledHook() { return g_installedHook.load(); }

SourceControlHook& WatchingHook() {
  if (SourceControlHook* hook = InstalledHook()) return *hook;
  std::lock_guard hold(g_lock);
  if (!g_watching) g_watching = std::make_unique<SourceControlHook>();
  return *g_watching;
}

STATUS AnswerSourceControlStamp(const char* item, uint16_t length, void* value, uint32_t valueLength) {
  return AnswerHookPing(HOOK_MARKER_SOURCE_CONTROL, item, length, value, valueLength, ToggleSuspended);
}

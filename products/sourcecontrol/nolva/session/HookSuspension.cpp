/*
 * Sends one and the same toggle request to suspend and to resume, so the two must pair up.
 */
#include "nolva/session/HookSuspension.h"

#include "core/about/SuiteLibraryProtocol.h"

namespace {

bool Toggle() {
  return PingHook(HOOK_MARKER_SOURCE_CONTROL, HOOK_REQUEST_TOGGLE_SUSPEND) == HOOK_REPLY_DONE;
}

}  // namespace

HookSuspension::HookSuspension() : m_suspended(Toggle()) {}

HookSuspension::~HookSuspension() {
  if (m_suspended) Toggle();
}

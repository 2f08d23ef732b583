// The rule every database hook of the suite follows when its stamp-notes callback sees a
// ping: only its own marker is answered, a ping gets reply 0, other requests go to the
// hook's own handler (or are unknown), and the answer stops the stamp.
#pragma once
#include <cstdint>

#include "core/about/SuiteLibraryProtocol.h"

// A hook's handling of a request other than a ping: the reply word.
typedef uint32_t (*HookRequestProc)(uint32_t request);

// The stamp callback's answer for `item` (`length` bytes, no NUL) with `value`: 0 when the
// item is not `marker` or the value holds no ping (the platform goes on); otherwise the
// reply is written into the value and HOOK_PING_ANSWER returned. Without a handler every
// request but a ping is unknown (MSG_HOOK_UNKNOWN_REQUEST).
STATUS AnswerHookPing(const char* marker, const char* item, uint16_t length, void* value, uint32_t valueLength,
                      HookRequestProc handler);

// The hooks' side of the ping.
#include "core/entry/HookAnswer.h"

#include <cstring>

// Answers a request in place: the value is copied out, its reply word filled in and the whole
// written back, so the sender reads the reply from its own buffer.
STATUS AnswerHookPing(const char* marker, const char* item, uint16_t length, void* value, uint32_t valueLength,
                      HookRequestProc handler) {
  // Equal lengths come first, which keeps memcmp inside both texts.
  if (!item || length != std::strlen(marker) || std::memcmp(item, marker, length) != 0) return 0;
  HookPingValue ping;
  if (!value || valueLength < sizeof ping) return 0;
  std::memcpy(&ping, value, sizeof ping);
  if (ping.request == HOOK_REQUEST_PING) {
    ping.reply = HOOK_REPLY_DONE;
  } else {
    ping.reply = handler ? handler(ping.request) : MSG_HOOK_UNKNOWN_REQUEST;
  }
  std::memcpy(value, &ping, sizeof ping);
  return HOOK_PING_ANSWER;
}

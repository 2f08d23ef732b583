// The client side of the hook ping.
#include <cstring>

#include "core/about/SuiteLibraryProtocol.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/db.h"
#include "rivov/extension.h"
#include "rivov/idtable.h"

namespace {

constexpr char ADDRESS_BOOK[] = "names.nsf";
constexpr char THIS_MACHINE[] = "";  // the data directory, there before any address book
constexpr STATUS STATUS_LOW_BITS = 0x3FFF;

}  // namespace

// A ping that cannot be made (no id table) reaches no hook: only a hook's own answer may
// stop a run. Without an address book the stamp goes through this machine's data
// directory, which the hooks see all the same.
uint32_t PingHook(const char* marker, uint32_t request) {
  DHANDLE table = NULLHANDLE;
  if (IdTableCreate(0, &table)) return MSG_HOOK_NOT_LOADED;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(ADDRESS_BOOK, &db) && DbOpenByPath(THIS_MACHINE, &db)) {
    IdTableDestroy(table);
    return MSG_HOOK_NOT_LOADED;
  }
  HookPingValue value{request, HOOK_REPLY_DONE};
  const STATUS answer = DbStampRivov(db, table, marker, static_cast<uint16_t>(std::strlen(marker)), &value, sizeof value);
  const uint32_t result = (answer & STATUS_LOW_BITS) == HOOK_PING_ANSWER ? value.reply : MSG_HOOK_NOT_LOADED;
  DbClose(db);
  IdTableDestroy(table);
  return result;
}

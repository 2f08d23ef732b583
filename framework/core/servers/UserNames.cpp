// Full names through the directory's users and groups name spaces. Groups may contain
// each other: each is expanded once, and nesting stops at a fixed depth.
#include "core/servers/UserNames.h"

#include <cstring>
#include <string>

#include "core/settings/CommaList.h"
#include "core/string/LmbcsText.h"
#include "rivov/directory.h"
#include "rivov/memory.h"
#include "rivov/runtime.h"
#include "rivov/status.h"

namespace {

// Buffers of a user name and of one directory value (NUL included).
constexpr uint16_t USER_NAME_BUFFER = 260;
constexpr uint16_t DIRECTORY_VALUE_BUFFER = 256;
// Items asked of each match: "FullName" (item 0) is set for users, "Members" for groups.
constexpr char NAME_SPACES[] = DIRECTORY_USERS "\0" DIRECTORY_GROUPS "\0";
constexpr char FULL_NAME_ITEMS[] = "FullName\0Members\0";
constexpr uint16_t ITEM_FULL_NAME = 0;
constexpr uint16_t ITEM_MEMBERS = 1;
// Groups nested deeper than this are not expanded further.
constexpr int MAX_GROUP_DEPTH = 16;

// One expansion: the groups already expanded and how deep it is.
struct Expansion {
  const char* server;
  std::vector<CKRVString> expandedGroups;
  int depth = 0;
  KRVSTATUS lastWalkStatus = NOERROR;
};

// Directory names compare without regard to case, so a group is expanded once however
// its members spell it.
bool WasExpanded(const Expansion& expansion, const char* group) {
  for (const CKRVString& expanded : expansion.expandedGroups)
    if (CompareText(expanded, static_cast<uint32_t>(expanded.GetLength()), group, static_cast<uint32_t>(strlen(group)),
                    COMPARE_TEXT_NOCASE) == 0)
      return true;
  return false;
}

// Calls `take` with each value of an item of a match; the status that ends the walk.
template <typename Take>
KRVSTATUS WalkValues(const void* result, const void* match, uint16_t item, Take&& take) {
  char value[DIRECTORY_VALUE_BUFFER];
  for (uint16_t index = 0;; ++index) {
    KRVSTATUS status = DirectoryItemTextExt(result, match, item, index, value, sizeof value);
    if (status != NOERROR) return status;
    take(value);
  }
}

void Lookup(Expansion& expansion, const std::vector<CKRVString>& names, std::vector<CKRVString>* out);

void ExpandGroup(Expansion& expansion, const char* group, const void* result, const void* match,
                 std::vector<CKRVString>* out) {
  expansion.expandedGroups.emplace_back(group);
  ++expansion.depth;
  expansion.lastWalkStatus = WalkValues(result, match, ITEM_MEMBERS, [&](const char* member) {
    if (FindInList(*out, member) || WasExpanded(expansion, member) || expansion.depth > MAX_GROUP_DEPTH) return;
    Lookup(expansion, {CKRVString(member)}, out);
  });
  --expansion.depth;
}

void ApplyMatch(Expansion& expansion, const char* name, const void* result, const void* match,
                std::vector<CKRVString>* out) {
  char first[DIRECTORY_VALUE_BUFFER];
  if (DirectoryItemTextExt(result, match, ITEM_FULL_NAME, 0, first, sizeof first) == NOERROR) {
    expansion.lastWalkStatus =
        WalkValues(result, match, ITEM_FULL_NAME, [&](const char* fullName) { out->emplace_back(fullName); });
  } else {
    ExpandGroup(expansion, name, result, match, out);
  }
}

void Lookup(Expansion& expansion, const std::vector<CKRVString>& names, std::vector<CKRVString>* out) {
  std::string packed;
  for (const CKRVString& name : names) packed.append(name.GetText()).push_back('\0');
  DHANDLE handle = NULLHANDLE;
  if (DirectoryLookupExt(expansion.server, 0, 2, NAME_SPACES, static_cast<uint16_t>(names.size()), packed.data(),
                         2, FULL_NAME_ITEMS, &handle) != NOERROR ||
      handle == NULLHANDLE) {
    out->insert(out->end(), names.begin(), names.end());
    return;
  }
  const void* result = MemLock(handle);
  size_t index = 0;
  for (const void* name = DirectoryNameNextExt(result, nullptr); name && index < names.size();
       name = DirectoryNameNextExt(result, name), ++index) {
    const void* match = DirectoryMatchNextExt(result, name, nullptr);
    if (!match) out->push_back(names[index]);
    for (; match; match = DirectoryMatchNextExt(result, name, match)) ApplyMatch(expansion, names[index], result, match, out);
  }
  MemUnlock(handle);
  MemFree(handle);
}

}  // namespace

void GetCurrentUserName(CKRVString* out) {
  char name[USER_NAME_BUFFER] = {};
  UserNameGet(name, sizeof name);
  out->AssignCString(name);
}

KRVSTATUS LookupUserFullNames(const char* server, const std::vector<CKRVString>& names,
                              std::vector<CKRVString>* fullNames) {
  size_t totalLength = 0;
  for (const CKRVString& name : names) totalLength += name.GetLength();
  if (totalLength < 2) return NOERROR;
  Expansion expansion{server};
  Lookup(expansion, names, fullNames);
  return expansion.lastWalkStatus == STATUS_NO_MORE_DIRECTORY_VALUES ? NOERROR : expansion.lastWalkStatus;
}

// A program of another user for the hook's tests: starts the platform (the kit and the
// hooks from rivov.ini in $RIVOV_DATA), switches to the user's ID file and saves an element
// with the internal update flag, as the source-control operations save, changed as KIND
// says:
//   content  the item "Body" written, the source-control items left as they are
//   release  every source-control item removed, the owner with them
//   take     the element checked out to the user
// Prints the save's status ("status: N"); what the hook says goes to standard error.
//   nhknolva_save_child IDFILE PASSWORD DATABASE NOTEID content|release|take
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/servers/UserNames.h"
#include "core/string/KRVString.h"
#include "design/walks/SourceControlItems.h"
#include "engine/state/OwnerItems.h"
#include "rivov/rivov.h"

namespace {

constexpr char CONTENT_ITEM[] = "Body";
constexpr char CONTENT_TEXT[] = "changed by another";

int Fail(const char* step, STATUS status) {
  std::printf("%s: %u\n", step, status);
  return 1;
}

KRVSTATUS Change(NOTEHANDLE note, const char* kind) {
  if (std::strcmp(kind, "content") == 0)
    return ItemSetText(note, CONTENT_ITEM, CONTENT_TEXT, static_cast<uint16_t>(std::strlen(CONTENT_TEXT)));
  if (std::strcmp(kind, "release") == 0) return RemoveSourceControlItems(note);
  CKRVString user;
  GetCurrentUserName(&user);
  return WriteOwnerItems(note, OWNER_ME, OWNER_FLAGS_GRAB, user);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  if (STATUS status = RivovInit()) return Fail("init", status);
  if (STATUS status = SECKFMSwitchToIDFile(argv[1], argv[2])) return Fail("switch", status);
  DBHANDLE db = NULLHANDLE;
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = DbOpenByPath(argv[3], &db)) return Fail("open", status);
  if (STATUS status = NoteOpenById(db, static_cast<NOTEID>(std::strtoul(argv[4], nullptr, 16)), 0, &note))
    return Fail("note", status);
  if (KRVSTATUS status = Change(note, argv[5])) return Fail("change", status);
  std::printf("status: %u\n", static_cast<unsigned>(NoteSave(note, UPDATE_INTERNAL)));
  NoteClose(note);
  DbClose(db);
  RuntimeTerminate();
  return 0;
}

// Asking the source-control hook, and the check-out items of a watched note.
#include "compare/nodes/SourceControlCheck.h"

#include <cstring>
#include <string>

#include "core/hostui/MessageBoxes.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "libloaderapi.h"
#include "rivov/item.h"
#include "rivov/runtime.h"
#include "rivov/note.h"

namespace {

typedef STATUS (*NoteIsWatchedProc)(DBHANDLE db, NOTEHANDLE note, uint8_t* watched);

// The kept items and the bytes each is read with (the platform's buffers, NUL included).
struct KeptItem {
  const char* name;
  uint16_t bufferBytes;
};
// The order is fixed: CheckSourceControl and WriteKeptCheckOut use the same index here and in
// CheckOutState::kept, and the owner has to stay at index 0, where it is compared with the user
// name.
constexpr KeptItem kKeptItems[4] = {
    {CHECK_OUT_OWNER_ITEM, 256},
    {CHECK_OUT_COMMENT_ITEM, 1024},
    {CHECK_OUT_TIME_ITEM, 255},
    {SOURCE_CONTROL_TIME_ITEM, 255}};
constexpr uint16_t USER_NAME_BUFFER = 256;

CKRVString ReadKept(NOTEHANDLE note, const KeptItem& item) {
  std::string buffer(item.bufferBytes, '\0');
  const uint16_t length = ItemGetText(note, item.name, buffer.data(), item.bufferBytes);
  // Just the returned length goes into the string, so the buffer's zero padding never becomes part
  // of the text.
  return CKRVString(buffer.data(), length);
}

}  // namespace

KRVSTATUS CheckSourceControl(DBHANDLE db, NOTEHANDLE note, CheckOutState& state) {
  state = CheckOutState();
  // Loaded again on every check and never freed: the library stays in the process.
  HMODULE library = LoadLibraryW(SOURCE_CONTROL_HOOK_LIBRARY);
  auto isWatched = library ? reinterpret_cast<NoteIsWatchedProc>(GetProcAddress(library, SOURCE_CONTROL_WATCHED_EXPORT))
                           : nullptr;
  if (!isWatched) return 0;
  uint8_t watched = 0;
  // A failure leaves here before the state is filled, so it still reads as not watched.
  if (const STATUS status = isWatched(db, note, &watched)) return status;
  if (!watched) return 0;
  // Set before the owner is checked: a caller that gets MSG_NOT_AUTHORIZED still finds the note
  // marked as watched and its texts read.
  state.watched = true;
  for (int k = 0; k < 4; ++k) state.kept[k] = ReadKept(note, kKeptItems[k]);
  char user[USER_NAME_BUFFER] = {};
  const uint16_t userLength = UserNameGet(user, sizeof user);
  const CKRVString& owner = state.kept[0];
  // An empty owner is refused first, since it would otherwise match an empty user name. Comparing
  // the lengths next keeps memcmp inside both texts and stops a name that merely begins like the
  // owner from matching; the comparison is by bytes, so case counts.
  if (owner.IsEmpty() || owner.GetLength() != userLength || std::memcmp(owner.GetText(), user, userLength) != 0)
    return MSG_NOT_AUTHORIZED;
  return 0;
}

KRVSTATUS DisableWatch(NOTEHANDLE note) {
  if (const STATUS status = ItemSetText(note, CHECK_OUT_DISABLE_ITEM, CHECK_OUT_DISABLE_VALUE,
                                        sizeof CHECK_OUT_DISABLE_VALUE - 1))
    return status;
  const STATUS status = NoteSave(note, UPDATE_FORCE);
  // The caller gets the status of the failed save, not that of the removal.
  if (status) DeleteItemAll(note, CHECK_OUT_DISABLE_ITEM);
  return status;
}

void RestoreWatch(NOTEHANDLE note) {
  // DisableWatch saved the item with the note, so removing it takes a second save.
  DeleteItemAll(note, CHECK_OUT_DISABLE_ITEM);
  NoteSave(note, UPDATE_FORCE);
}

KRVSTATUS WriteKeptCheckOut(NOTEHANDLE note, const CheckOutState& state) {
  // Stops at the first failure with the earlier items already written; saving the note is left to
  // the caller.
  for (int k = 0; k < 4; ++k)
    if (const KRVSTATUS status = WriteTextItemLines(note, kKeptItems[k].name, state.kept[k])) return status;
  return 0;
}

void ShowNotAuthorized() {
  CKRVString text;
  LoadMessageString(MSG_NOT_AUTHORIZED, &text);
  ShowMessageBox(text.GetText(), 0);
}

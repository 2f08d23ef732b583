// The `Nolva` natives, each in the frame of NolvaJavaCall.
#include "nolva/java/NolvaNatives.h"

#include "core/handles/INAPHandle.h"
#include "core/java/JavaHostUI.h"
#include "core/java/JavaIdTable.h"
#include "core/java/JavaStrings.h"
#include "core/messages/ModuleLanguage.h"
#include "engine/operations/OperationOptions.h"
#include "engine/state/Eligibility.h"
#include "engine/state/OwnerItems.h"
#include "nolva/java/NolvaJavaCall.h"
#include "nolva/java/NolvaStatusObject.h"
#include "rivov/names.h"
#include "rivov/note.h"

namespace {

// The option words the plug-in's single-element operations run with: the comment asked
// through the plug-in, and check-in's logging mode "ask when unchanged".
constexpr uint32_t PLUGIN_CHECK_OUT_OPTIONS = OPTION_ASK_COMMENT;
constexpr uint32_t PLUGIN_CHECK_IN_OPTIONS = OPTION_ASK_COMMENT | CHECK_IN_MODE_ASK;
// Bytes of a network path built from server and file.
constexpr uint32_t NETWORK_PATH_BYTES = 1024;

// The comment given at check-out is handed to check-in as its starting text. When the note cannot
// be opened the comment stays empty and the check-in still goes ahead.
void CheckInOne(NolvaJavaState& state, NOTEID noteId) {
  CKRVString comment;
  CINAPNoteHandle note;
  if (NoteOpenById(state.Database(), noteId, 0, &note.handle) == NOERROR) {
    note.owns = true;
    ReadCheckOutComment(note.handle, &comment);
  }
  uint32_t options = PLUGIN_CHECK_IN_OPTIONS;
  state.Engine().CheckInNote(state.Database(), noteId, &comment, nullptr, &options, nullptr);
}

void CheckOutOne(NolvaJavaState& state, NOTEID noteId) {
  CKRVString comment;
  state.Engine().CheckOutNote(state.Database(), noteId, &comment, nullptr, PLUGIN_CHECK_OUT_OPTIONS);
}

void UndoOne(NolvaJavaState& state, NOTEID noteId) {
  // Both answers start as not asked, so nothing is carried over from an earlier undo.
  HUIVALUE first = ANSWER_NOT_ASKED, second = ANSWER_NOT_ASKED;
  state.Engine().RevertCheckOut(state.Database(), noteId, &first, &second, nullptr);
}

// Unlike CheckInOne, this starts from an empty comment and reads no check-out comments, since one
// comment serves the whole table.
void CheckInSet(NolvaJavaState& state, DHANDLE ids) {
  CKRVString comment;
  state.Engine().CheckInRivov(state.Database(), ids, &comment);
}

void CheckOutSet(NolvaJavaState& state, DHANDLE ids) {
  CKRVString comment;
  state.Engine().CheckOutRivov(state.Database(), ids, &comment);
}

void UndoSet(NolvaJavaState& state, DHANDLE ids) { state.Engine().RevertCheckOuts(state.Database(), ids); }

// Each operation on one element and on several, by NolvaElementOperation.
const struct {
  void (*one)(NolvaJavaState&, NOTEID);
  void (*several)(NolvaJavaState&, DHANDLE);
} kOperations[] = {{CheckInOne, CheckInSet}, {CheckOutOne, CheckOutSet}, {UndoOne, UndoSet}};

// Joins server and file into one path. A path that cannot be built, or does not fit the buffer,
// comes back empty; Prepare then closes the earlier database and opens none.
CKRVString NetworkPath(JNIEnv* env, jstring server, jstring filePath) {
  CKRVString serverText, fileText;
  JStringToString(serverText, env, server);
  JStringToString(fileText, env, filePath);
  char path[NETWORK_PATH_BYTES] = {};
  if (PathBuildNetwork(nullptr, serverText.GetText(), fileText.GetText(), path, sizeof path) != NOERROR) path[0] = 0;
  return CKRVString(path);
}

// Whether the element of the node is under source control under the configuration.
bool IsWatched(const INolvaDbConfig& config, const CKRVNoteSetNode& node) {
  const CKRVDIEntry& entry = *node.entry;
  CKRVString firstName;
  GetEntryKindLabel(node, ENTRY_LABEL_FIRST_NAME, &firstName);
  bool manageable = false;
  IsManageableDesignKind(entry.NoteClass, firstName.GetText(), entry.Flags.GetText(), entry.FlagsExt.GetText(),
                         &manageable);
  // A kind that cannot be managed is never watched, whatever the configuration says about linked
  // elements.
  if (!manageable) return false;
  // With linked elements watched, inheritance no longer matters and need not be read. Otherwise an
  // element that inherits its design is left out.
  if (config.WatchesLinked()) return true;
  bool inherits = false;
  CKRVNoteSet::GetEntryInheritance(node, &inherits, nullptr);
  return !inherits;
}

}  // namespace

// The plug-in's classes were loaded (again): the box class found through an earlier Java
// side is forgotten.
void NolvaInitIds(JNIEnv* env, jclass) {
  // This native is static and has no object state, so it runs without a NolvaJavaCall.
  SelectModuleMessageLanguage();
  ForgetJavaUtilClass(env);
}

void NolvaPrepareNative(JNIEnv* env, jobject self, jstring server, jstring filePath) {
  NolvaJavaCall call(env, self);
  // The temporary path lives until Prepare returns, so its text pointer stays valid for the whole
  // call.
  if (NolvaJavaState* state = call.State()) state->Prepare(NetworkPath(env, server, filePath).GetText());
}

void NolvaRefreshState(JNIEnv* env, jobject self) {
  NolvaJavaCall call(env, self);
  if (NolvaJavaState* state = call.State()) state->Refresh();
}

void NolvaReleaseNative(JNIEnv* env, jobject self) {
  NolvaJavaCall call(env, self);
  // The returned pointer is dropped, which deletes the state at once, while `call` still holds the
  // module lock and the thread is still set up for closing the database.
  call.TakeState();
}

jboolean NolvaIsManaged(JNIEnv* env, jobject self) {
  NolvaJavaCall call(env, self);
  NolvaJavaState* state = call.State();
  // Asking before NolvaPrepareNative creates an empty state, which answers false.
  return state && state->IsManaged();
}

void NolvaGetNoteStatus(JNIEnv* env, jobject self, jint noteId, jobject status) {
  NolvaJavaCall call(env, self);
  NolvaJavaState* state = call.State();
  // Find does not load: an element the set does not hold leaves the status object untouched.
  CKRVNoteSetNode* node = state && state->IsManaged() ? state->Find(static_cast<NOTEID>(noteId)) : nullptr;
  if (!node) return;
  // The entry is read again first, so the status shows the note as it is now and not as it was
  // when the set was loaded.
  state->Reload(&noteId, 1);
  FillStatusObject(env, status, state->Engine(), *node->entry);
}

jboolean NolvaGetNoteIsWatched(JNIEnv* env, jobject self, jint noteId, jobject status) {
  NolvaJavaCall call(env, self);
  NolvaJavaState* state = call.State();
  if (!state || !state->IsManaged() || !state->Config()) return false;
  // An element the set lacks, such as one created after the set was loaded, is added here. One
  // already held is used as it stands, without a reload.
  CKRVNoteSetNode* node = state->FindOrLoad(static_cast<NOTEID>(noteId));
  if (!node || !IsWatched(*state->Config(), *node)) return false;
  // A null `status` is allowed and asks only the yes or no question.
  if (status) FillStatusObject(env, status, state->Engine(), *node->entry);
  return true;
}

void NolvaRunElementOperation(JNIEnv* env, jobject self, jintArray noteIds, NolvaElementOperation operation) {
  NolvaJavaCall call(env, self);
  NolvaJavaState* state = call.State();
  JavaIntArrayRef ids(env, noteIds);
  // An open database is enough; unlike the status questions, the operations do not ask whether it
  // is managed.
  if (!state || !state->Database() || ids.Length() == 0) return;
  if (ids.Length() == 1) {
    // The enum value is the row index: NOLVA_CHECK_OUT is 1 and picks CheckOutOne here or
    // CheckOutSet below. A new operation needs its row at the same position.
    kOperations[operation].one(*state, static_cast<NOTEID>(ids.Elements()[0]));
  } else {
    const DHANDLE built = BuildIdTableFromArray(ids);
    if (!built) return;
    // The holder owns the built table, so it must outlive the operation that reads it.
    CINAPTableHandle table(built, true);
    kOperations[operation].several(*state, table.handle);
  }
  // Runs whatever the operation's outcome, so later status questions see new owners and times.
  state->Reload(ids.Elements(), ids.Length());
}

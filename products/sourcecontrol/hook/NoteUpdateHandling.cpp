/*
 * Decides whether one note update may go through, and adjusts the note and the update flags to
 * fit. Run drops what is not under control, then splits new notes from existing ones. For an
 * existing note the stored version is opened and its state, not that of the saved note, says who
 * holds the element. Release, inheritance and ownership are tested in that order, and later steps
 * use the configuration, title and link flags that earlier ones left in the members. NOERROR lets
 * the save through; a refusal usually shows its message first.
 */
#include "NoteUpdateHandling.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/hostui/HostUser.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "engine/state/Eligibility.h"
#include "engine/state/OwnerItems.h"
#include "HookReport.h"
#include "hook/messages/HookMessageIds.h"
#include "rivov/rivov.h"
#include "SourceControlHook.h"

namespace {

// Note ids of a new note; the first asks for the note of the saved note's universal id.
constexpr NOTEID NOTE_ID_BY_UNID = 0x80000000u;
// ResolveNoteId answers 0 for a universal id it cannot find, so such a note also counts as new.
constexpr NOTEID NEW_NOTE_IDS[] = {0, NOTE_ID_BY_UNID, NOTEID_ADD_OR_REPLACE};
// Opening the stored note: a deleted note, and the statuses with all of these bits, pass.
constexpr uint16_t OPEN_PASS_BITS = 0x0E00;
// WriteOwnerItems options of the handling (OwnerItems.h bits).
constexpr uint32_t OWNER_NEW_ELEMENT = OWNER_WRITE_FORCE | OWNER_WRITE_TIME | OWNER_WRITE_CHECK_OUT_TIME;
constexpr uint32_t OWNER_NEW_ELEMENT_MARKED = OWNER_NEW_ELEMENT | OWNER_WRITE_MARK;
constexpr uint32_t OWNER_UNLINKED_MARKED = OWNER_WRITE_FORCE | OWNER_WRITE_MARK;

bool IsNewNoteId(NOTEID id) {
  for (NOTEID newId : NEW_NOTE_IDS)
    if (id == newId) return true;
  return false;
}

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

bool Inherits(NOTEHANDLE note) {
  bool inherits = false;
  // The result starts as false, so a failed lookup reads as a note that does not inherit.
  GetInheritanceTemplate(note, &inherits, nullptr);
  return inherits;
}

// Collects the names of the source-control items; a rich-text one stops the scan, since
// the owner's save copies only plain values.
STATUS CollectStateName(uint16_t, const char* name, uint16_t length, const void* value, uint32_t valueLength,
                        void* context) {
  // The length is tested first because the name comes with a length, and a shorter one must not be
  // read past its end.
  if (length < SOURCE_CONTROL_ITEM_PREFIX_LENGTH ||
      std::memcmp(name, SOURCE_CONTROL_ITEM_PREFIX, SOURCE_CONTROL_ITEM_PREFIX_LENGTH) != 0)
    return NOERROR;
  uint16_t type = TYPE_INVALID_OR_UNKNOWN;
  // The value begins with its type word. A value too short to hold one keeps the unknown type, and
  // its name is still collected.
  if (valueLength >= sizeof type) std::memcpy(&type, value, sizeof type);
  if (type == TYPE_COMPOSITE) return STATUS_ITEM_COPY_STOPPED;
  auto& names = *static_cast<std::vector<std::string>*>(context);
  std::string found(name, length);
  // Drops a repeated name when it follows directly. A repeat further on merely makes
  // KeepStoredItems replace the same item twice.
  if (names.empty() || names.back() != found) names.push_back(found);
  return NOERROR;
}

TIMEDATE SequenceTime(NOTEHANDLE note) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  return oid.SequenceTime;
}

}  // namespace

// Reads *updateFlags at once, so the pointer must not be null; HandleNoteUpdate tests it
// beforehand. A null user name becomes an empty one.
NoteUpdateHandling::NoteUpdateHandling(SourceControlHook& hook, const char* userName, DBHANDLE db, NOTEHANDLE saved,
                                       uint16_t* updateFlags)
    : m_hook(hook),
      m_user(userName ? userName : ""),
      m_db(db),
      m_saved(saved),
      m_flags(updateFlags),
      m_deleting(*updateFlags & HOOK_UPDATE_DELETED) {}

KRVSTATUS NoteUpdateHandling::Run(NOTEID noteId) {
  bool managed = false;
  // A database whose path cannot be read is treated like one that is not managed, and the update
  // passes.
  if (m_hook.IsDatabaseManaged(m_db, &managed) || !managed) return NOERROR;
  if (noteId == NOTE_ID_BY_UNID && m_deleting) return NOERROR;
  // A named object, so that it lives until the handling below has returned; a temporary would be
  // gone before the engine is used.
  const SourceControlEngine::ActingUser acting(m_hook.Engine(), m_user);
  const NOTEID id = ResolveNoteId(noteId);
  return IsNewNoteId(id) ? HandleNew() : HandleExisting(id);
}

NOTEID NoteUpdateHandling::ResolveNoteId(NOTEID noteId) const {
  if (noteId != NOTE_ID_BY_UNID) return noteId;
  ORIGINATORID oid{};
  NOTEID found = 0;
  NoteHeaderGet(m_saved, NOTE_FIELD_OID, &oid);
  const UNID unid{oid.File, oid.Note};
  // A note already stored under this universal id gives its own id and is handled as an existing
  // note, so an add cannot get round the holder of the element it replaces.
  return NoteInfoByUnid(m_db, &unid, &found) == NOERROR ? found : 0;
}

KRVSTATUS NoteUpdateHandling::HandleNew() {
  if (m_deleting) return NOERROR;
  bool watched = false;
  // Other failures are not singled out: they leave watched false and end in the branch for notes
  // that are not watched.
  if (m_hook.IsNoteWatchable(m_db, m_saved, &watched, &m_config, NOLVA_REFRESH_NONE, &m_problem) ==
      MSG_NOLVA_CONFIG_DB_UNUSABLE)
    return DecideWithoutConfiguration();
  // A copy written for the log keeps its source-control items. Any other note outside control
  // loses those it brought along, for example from the element it was pasted from.
  if (!watched) return HasItem(m_saved, HOOK_LOG_NOTE_CLASS_ITEM) ? NOERROR : ClearSaved(OWNER_FLAGS_CLEAR);
  // From here on m_config is set, because IsNoteWatchable fills it before it returns success for a
  // watched note.
  if (Inherits(m_saved) && !m_config->WatchesLinked()) return NOERROR;
  if (!m_config->IsAuthorized(NOLVA_ACTION_ADD, m_user)) return Refuse(MSG_NOLVA_NOT_AUTHORIZED);
  const uint32_t flags = m_config->IsNoteCommentEnabled() ? OWNER_NEW_ELEMENT_MARKED : OWNER_NEW_ELEMENT;
  ::WriteOwnerItems(m_saved, OWNER_ME, flags, m_user);
  return NOERROR;
}

KRVSTATUS NoteUpdateHandling::HandleExisting(NOTEID noteId) {
  // Flags of 0x0008 take the internal path. Flags of 0x0009 carry the force bit too and go through
  // the full tests below.
  if ((*m_flags & HOOK_UPDATE_INTERNAL) && !(*m_flags & HOOK_UPDATE_FORCE)) return DecideInternalSave(noteId);
  if (KRVSTATUS status = NoteOpenById(m_db, noteId, 0, &m_stored.handle)) {
    // With 0x0E00 as the mask, a status of 0x0E07 passes, while 0x0C07 lacks one of the bits and
    // is returned, which stops the update.
    const bool passes = status == STATUS_NOTE_DELETED || (status & OPEN_PASS_BITS) == OPEN_PASS_BITS;
    return passes ? NOERROR : status;
  }
  // Marked as owned after the open has succeeded, so a failed open leaves no handle to close.
  m_stored.owns = true;
  bool storedWatched = false, savedWatched = false;
  if (KRVSTATUS status =
          m_hook.IsNoteWatchable(m_db, m_stored.handle, &storedWatched, &m_config, NOLVA_REFRESH_NONE, &m_problem))
    return status == MSG_NOLVA_CONFIG_DB_UNUSABLE ? DecideWithoutConfiguration()
                                                  : Refuse(MSG_HOOK_DISABLED_FOR_DATABASE);
  // The stored version decides: a note that was not watched passes here even if the saved version
  // would be watched.
  if (!storedWatched) return NOERROR;
  // Passes no configuration pointer, so m_config stays the one found for the stored note.
  m_hook.IsNoteWatchable(m_db, m_saved, &savedWatched, nullptr, NOLVA_REFRESH_NONE);
  GetDesignElementTitle(m_stored.handle, &m_title);
  // A deletion is excluded here, so deleting an element is judged by its holder and not as a
  // release.
  if (!m_deleting && !savedWatched) return DecideRelease();
  if (m_deleting && !m_config->IsAuthorized(NOLVA_ACTION_DELETE, m_user)) return Refuse(MSG_NOLVA_NOT_AUTHORIZED);
  bool done = false;
  // It is done, not the status, that ends the handling: an update let through by its inheritance
  // returns NOERROR with done set.
  if (KRVSTATUS status = DecideInheritance(&done); done) return status;
  return DecideByOwner();
}

// The source-control operations save their state this way. Over another user's hold such a
// save may only take the element for its user, when the configuration lets that user grab:
// that is a grab. Any other (the content changed under the holder, the owner emptied) is
// refused, naming the holder.
KRVSTATUS NoteUpdateHandling::DecideInternalSave(NOTEID noteId) {
  // Without a readable stored version there is no holder to protect, and the save passes.
  if (NoteOpenById(m_db, noteId, 0, &m_stored.handle) != NOERROR) return NOERROR;
  m_stored.owns = true;
  int held = OWNER_NONE;
  CKRVString holder;
  ReadOwnerStatus(m_stored.handle, &held, &holder, m_user);
  // Elements held by the user or by nobody pass before any configuration is read.
  if (held != OWNER_OTHER) return NOERROR;
  bool watched = false;
  if (KRVSTATUS status =
          m_hook.IsNoteWatchable(m_db, m_stored.handle, &watched, &m_config, NOLVA_REFRESH_NONE, &m_problem))
    return status == MSG_NOLVA_CONFIG_DB_UNUSABLE ? DecideWithoutConfiguration()
                                                  : Refuse(MSG_HOOK_DISABLED_FOR_DATABASE);
  if (!watched) return NOERROR;
  GetDesignElementTitle(m_stored.handle, &m_title);
  int taken = OWNER_NONE;
  ReadOwnerStatus(m_saved, &taken, nullptr, m_user);
  // Both are needed: the saved note must name this user as its holder, and the user must have the
  // right to grab. A save that empties the owner fails the first test.
  if (taken != OWNER_ME || !m_config->IsAuthorized(NOLVA_ACTION_GRAB, m_user))
    return Refuse(MSG_NOLVA_CHECKED_OUT_TO, m_title, holder);
  return LogGrab(holder);
}

// A server that enforces cannot tell which databases are controlled: it refuses every
// design element. A client, or a server without a name (which enforces nothing), lets the
// save through and says once why nothing is enforced.
KRVSTATUS NoteUpdateHandling::DecideWithoutConfiguration() {
  const CKRVString why = DescribeConfigProblem(m_problem);
  if (IsServerProcess() && !ServerOwnName().IsEmpty()) {
    ShowHookText(HUI_BOX_OK, why);
    return HOOK_REFUSED;
  }
  m_hook.WarnOnce(why);
  return NOERROR;
}

KRVSTATUS NoteUpdateHandling::DecideInheritance(bool* done) {
  m_storedInherits = Inherits(m_stored.handle);
  m_savedInherits = Inherits(m_saved);
  // Left false when neither version inherits; its readers combine it with an inheritance flag, so
  // that value decides nothing by itself.
  if (m_storedInherits || m_savedInherits) m_linkedWatched = m_config->WatchesLinked();
  *done = m_storedInherits && !m_linkedWatched;
  // Not done means that ownership decides next. When done, a deletion or a save that keeps the
  // link passes without a change to its items.
  if (!*done || m_deleting || m_savedInherits) return NOERROR;
  // The save removes the template link: the element comes under control, held by the user.
  const uint32_t flags = m_config->IsNoteCommentEnabled() ? OWNER_UNLINKED_MARKED : OWNER_WRITE_FORCE;
  ::WriteOwnerItems(m_saved, OWNER_ME, flags, m_user);
  return NOERROR;
}

KRVSTATUS NoteUpdateHandling::DecideByOwner() {
  int held = OWNER_NONE;
  CKRVString owner;
  ReadOwnerStatus(m_stored.handle, &held, &owner, m_user);
  // The save would link the element to a template while linked elements are not watched, which
  // takes it out of control.
  const bool linksToUnwatched = m_savedInherits && !m_linkedWatched;
  switch (held) {
    case OWNER_OTHER: return Refuse(MSG_NOLVA_CHECKED_OUT_TO, m_title, owner);
    case OWNER_ME:
      if (m_deleting) return LogDeletion();
      // The holder links the element away from control, so its ownership is cleared instead of
      // being carried over from the stored note.
      if (linksToUnwatched && !m_storedInherits) return ClearSaved(OWNER_FLAGS_CLEAR);
      return KeepStoredItems();
    case OWNER_NONE:
      if (linksToUnwatched) return NOERROR;
      // Without a user there is nobody to ask or to record as the holder, so an element that is
      // not checked out stays as it is.
      if (!ProcessHasUser()) return Refuse(MSG_NOLVA_NOT_CHECKED_OUT, m_title);
      return m_deleting ? TakeForDeletion() : AskCheckOut();
    default: return NOERROR;
  }
}

KRVSTATUS NoteUpdateHandling::DecideRelease() {
  int held = OWNER_NONE;
  CKRVString owner;
  ReadOwnerStatus(m_stored.handle, &held, &owner, m_user);
  if (held == OWNER_OTHER) return Refuse(MSG_NOLVA_CHECKED_OUT_TO, m_title, owner);
  if (held == OWNER_NONE) {
    if (!ProcessHasUser()) return Refuse(MSG_NOLVA_NOT_CHECKED_OUT, m_title);
    // A check-out that succeeds returns NOERROR and goes on to the clearing, so the stored note is
    // held by the user before the update takes the items away.
    if (KRVSTATUS status = AskCheckOut()) return status;
  }
  return ClearSaved(OWNER_WRITE_FORCE);
}

KRVSTATUS NoteUpdateHandling::KeepStoredItems() {
  // Set when both versions have the same sequence time. A save made from an older version is not
  // forced over the stored one.
  if (SameVersion()) *m_flags |= HOOK_UPDATE_FORCE;
  std::vector<std::string> names;
  // All names are gathered before the saved note is touched, so a rich-text item refuses the save
  // while its items are still whole.
  if (ItemScan(m_stored.handle, CollectStateName, &names)) return HOOK_REFUSED;
  for (const std::string& name : names) {
    // Whatever the save changed in these items is replaced by the stored state. An item that
    // exists in the saved note alone is not in the list and stays.
    DeleteItemAll(m_saved, name.c_str());
    if (CopyItemAll(m_stored.handle, m_saved, name.c_str())) return HOOK_REFUSED;
  }
  return NOERROR;
}

KRVSTATUS NoteUpdateHandling::AskCheckOut() {
  // Tested before the question, so the user is not asked to check out an element whose stored
  // version has moved on.
  if (!SameVersion()) return Refuse(MSG_HOOK_OLDER_VERSION, m_title);
  if (ShowHookMessage(HUI_BOX_YES_NO, MSG_HOOK_ASK_CHECK_OUT, m_title.GetText()) != HUI_RESULT_YES)
    return HOOK_REFUSED;
  CKRVString comment;
  const uint32_t options = m_config->IsCommentForced(FORCE_COMMENT_CHECK_OUT) ? OPTION_ASK_COMMENT : 0;
  // Works on the note being saved; CheckOutStored then records the same holder in the stored note.
  if (KRVSTATUS status = m_hook.Engine().CheckOutElement(m_db, m_saved, &comment, nullptr, options)) {
    ShowHookStatus(status);
    return HOOK_REFUSED;
  }
  return CheckOutStored();
}

KRVSTATUS NoteUpdateHandling::CheckOutStored() {
  if (KRVSTATUS status = ::WriteOwnerItems(m_stored.handle, OWNER_ME, OWNER_WRITE_FORCE, m_user)) return status;
  // The force flag follows once this save has succeeded, because the save changes the stored note
  // that the pending update was read from.
  if (KRVSTATUS status = NoteSave(m_stored.handle, HOOK_SAVE_CHECK_OUT)) return RefuseStoredSave(status);
  *m_flags |= HOOK_UPDATE_FORCE;
  return NOERROR;
}

KRVSTATUS NoteUpdateHandling::RefuseStoredSave(KRVSTATUS status) const {
  NOTEID id = 0;
  CINAPNoteHandle now;
  NoteHeaderGet(m_stored.handle, NOTE_FIELD_ID, &id);
  // Opens the note again because m_stored already has this user written in as its holder and would
  // not show who took the element meanwhile.
  if (status == STATUS_NOTE_CONFLICT && NoteOpenById(m_db, id, 0, &now.handle) == NOERROR) {
    now.owns = true;
    int held = OWNER_NONE;
    CKRVString owner;
    ReadOwnerStatus(now.handle, &held, &owner, m_user);
    if (held == OWNER_OTHER) return Refuse(MSG_NOLVA_CHECKED_OUT_TO, m_title, owner);
  }
  ShowHookStatus(status);
  return HOOK_REFUSED;
}

KRVSTATUS NoteUpdateHandling::TakeForDeletion() {
  // Changes the opened note in memory; this method does not save it. The force flag is set after
  // the log entry has succeeded, so a failed entry does not force the deletion.
  if (KRVSTATUS status = ::WriteOwnerItems(m_stored.handle, OWNER_ME, OWNER_WRITE_FORCE, m_user)) return status;
  m_takenForDeletion = true;
  if (KRVSTATUS status = LogDeletion()) return status;
  *m_flags |= HOOK_UPDATE_FORCE;
  return NOERROR;
}

bool NoteUpdateHandling::SameVersion() const {
  const TIMEDATE stored = SequenceTime(m_stored.handle), saved = SequenceTime(m_saved);
  return TimeCompare(&stored, &saved) == 0;
}

bool NoteUpdateHandling::ReadFromStoredVersion() const {
  TIMEDATE stored{}, read{};
  // Compares the modified times, where SameVersion compares the sequence times in the originator
  // ids.
  NoteHeaderGet(m_stored.handle, NOTE_FIELD_MODIFIED, &stored);
  NoteHeaderGet(m_saved, NOTE_FIELD_MODIFIED, &read);
  return TimeCompare(&stored, &read) == 0;
}

KRVSTATUS NoteUpdateHandling::Refuse(KRVSTATUS id, const char* argument, const char* second) const {
  ShowHookMessage(HUI_BOX_OK, id, argument, second);
  return HOOK_REFUSED;
}

KRVSTATUS NoteUpdateHandling::ClearSaved(uint32_t flags) const {
  // Clearing removes every source-control item; the switch that takes the element out of
  // control is the user's and stays.
  CKRVString disabled;
  // Presence is tested apart from the text, so a switch with an empty value is put back as well.
  // The text must be read before the items are cleared.
  const bool disable = HasItem(m_saved, CHECK_OUT_DISABLE_ITEM);
  if (disable) ReadTextItem(m_saved, CHECK_OUT_DISABLE_ITEM, disabled);
  ::WriteOwnerItems(m_saved, OWNER_NONE, flags, m_user);
  if (disable) WriteTextItem(m_saved, CHECK_OUT_DISABLE_ITEM, disabled);
  return NOERROR;
}

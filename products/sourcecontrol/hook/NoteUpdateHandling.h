// One note update as the hook handles it: the caller's user, database, note and flags,
// the stored version of the note, and the configuration that decided it. Everything the
// handling needs is kept here, so that handlings on several threads never share state.
#pragma once
#include <cstdint>

#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/config/NolvaDbConfig.h"
#include "engine/log/LogItems.h"
#include "rivov/types.h"

class SourceControlHook;

// Update flags the handling reads and sets.
constexpr uint16_t HOOK_UPDATE_FORCE = 0x0001;
constexpr uint16_t HOOK_UPDATE_INTERNAL = 0x0008;
constexpr uint16_t HOOK_UPDATE_DELETED = 0x8000;
// Flags of the hook's own saves of the stored note: a check-out (also one made for a
// deletion, saved with the marker), and the deletion marker.
constexpr uint16_t HOOK_SAVE_CHECK_OUT = 0x0008;
constexpr uint16_t HOOK_SAVE_MARKER = 0x0009;

// The marker that a deletion was logged, and the item a log copy carries.
constexpr char HOOK_NOTE_LOGGED_ITEM[] = "$HKNOLVA_NOTELOGGED";
constexpr char HOOK_LOG_NOTE_CLASS_ITEM[] = "$NOLVANoteClass";

class NoteUpdateHandling {
 public:
  NoteUpdateHandling(SourceControlHook& hook, const char* userName, DBHANDLE db, NOTEHANDLE saved,
                     uint16_t* updateFlags);
  // The update's status: 0 lets it through.
  KRVSTATUS Run(NOTEID noteId);

 private:
  // The note id to handle: a note added by universal id becomes the note it replaces.
  NOTEID ResolveNoteId(NOTEID noteId) const;
  KRVSTATUS HandleNew();
  // An internal save: untested on an element nobody else holds; over another user's hold
  // only a grab.
  KRVSTATUS DecideInternalSave(NOTEID noteId);
  // No configuration can be read for the database: refused by a server that enforces,
  // let through elsewhere with a warning.
  KRVSTATUS DecideWithoutConfiguration();
  KRVSTATUS HandleExisting(NOTEID noteId);
  // The stored note's inheritance against the saved one's; `done` when it decided.
  KRVSTATUS DecideInheritance(bool* done);
  // By who holds the stored note (the saved one watched, or being deleted).
  KRVSTATUS DecideByOwner();
  // A save that takes a watched element out of control.
  KRVSTATUS DecideRelease();
  // The owner's save: the stored source-control items kept.
  KRVSTATUS KeepStoredItems();
  // A client's save of an element nobody holds: asked, then checked out.
  KRVSTATUS AskCheckOut();
  // The stored note checked out to the user and saved; the update then overwrites it.
  KRVSTATUS CheckOutStored();
  // A user's deletion of an element nobody holds: checked out to the user for its log
  // entry, saved only with the deletion's marker once it is logged.
  KRVSTATUS TakeForDeletion();
  // The hook's own save of the stored note failed: refused, naming the holder when another
  // process took the element meanwhile, else with the status's text.
  KRVSTATUS RefuseStoredSave(KRVSTATUS status) const;
  bool SameVersion() const;
  KRVSTATUS Refuse(KRVSTATUS id, const char* argument = nullptr, const char* second = nullptr) const;
  KRVSTATUS ClearSaved(uint32_t flags) const;

  // The deletion's log entry and marker (DeletionLogging.cpp).
  KRVSTATUS LogDeletion();
  KRVSTATUS PrepareDeletionComment(CKRVString* comment) const;

  // An internal save that takes the element from `holder`: a grab, logged unless the
  // operation that saves logged it already (GrabLogging.cpp).
  KRVSTATUS LogGrab(const CKRVString& holder);
  bool IsGrabLogged(const LogDbContext& log, const CKRVString& holder) const;
  // Whether the saved note was read from the stored version (else the platform refuses it).
  bool ReadFromStoredVersion() const;

  // The log entries the handling writes: a failure is shown, naming the log database.
  KRVSTATUS OpenLog(LogDbContext& log) const;
  KRVSTATUS WriteLogEntry(LogDbContext& log, NolvaLogKind kind, const CKRVString& comment) const;

  SourceControlHook& m_hook;
  const CKRVString m_user;
  const DBHANDLE m_db;
  const NOTEHANDLE m_saved;
  uint16_t* const m_flags;
  const bool m_deleting;
  CINAPNoteHandle m_stored;
  NolvaDbConfigPtr m_config;
  NolvaConfigProblem m_problem;  // why no configuration could be read
  CKRVString m_title;
  bool m_storedInherits = false, m_savedInherits = false, m_linkedWatched = false;
  bool m_takenForDeletion = false;
};

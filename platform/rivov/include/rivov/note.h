// Notes of the platform: opening, creating, saving, deleting and copying notes, their
// header fields, originator ids, signatures and profile documents. An open note holds
// all its items in memory until it is saved or closed.
#pragma once
#include "types.h"

// Header fields (NoteHeaderGet / NoteHeaderSet) and the type of each value.
#define NOTE_FIELD_DB 0              // DBHANDLE (settable: re-point a copy)
#define NOTE_FIELD_ID 1              // NOTEID; 0 = not yet stored
#define NOTE_FIELD_OID 2             // ORIGINATORID
#define NOTE_FIELD_CLASS 3           // uint16_t
#define NOTE_FIELD_MODIFIED 4        // TIMEDATE, modified in this file
#define NOTE_FIELD_FLAGS 7           // uint16_t
#define NOTE_FIELD_ACCESSED 8        // TIMEDATE
#define NOTE_FIELD_PARENT_NOTEID 10  // NOTEID, from $REF; 0 when none
#define NOTE_FIELD_RESPONSE_COUNT 11 // uint32_t
#define NOTE_FIELD_RESPONSES 12      // DHANDLE id table owned by the note, or NULLHANDLE
#define NOTE_FIELD_ADDED 13          // TIMEDATE, added to this file

// Note flags (NOTE_FIELD_FLAGS).
#define NOTE_FLAG_READONLY 0x0001
#define NOTE_FLAG_ABSTRACTED 0x0002
#define NOTE_FLAG_INCREMENTAL 0x0004
#define NOTE_FLAG_LINKED 0x0020
#define NOTE_FLAG_INCREMENTAL_FULL 0x0040
#define NOTE_FLAG_CANONICAL 0x4000

// Open flags: every open loads the whole note; the flags reach the note-open hooks.
#define OPEN_SUMMARY 0x0001
#define OPEN_NOVERIFYDEFAULT 0x0002
#define OPEN_EXPAND 0x0004
#define OPEN_NOOBJECTS 0x0008
#define OPEN_DISPLAY 0x0800
#define OPEN_RESPONSE_ID_TABLE 0x1000

// Update flags of NoteSave / NoteDelete.
#define UPDATE_FORCE 0x0001          // save even when another saved or deleted the note since it was opened
#define UPDATE_NAME_KEY_WARNING 0x0004
#define UPDATE_INTERNAL 0x0008       // an internal save: no $UpdatedBy stamp, no new revision
#define UPDATE_NOSTUB 0x0200         // NoteDelete: leave no deletion stub
#define UPDATE_DELETED 0x8000        // added for the hooks of a delete

// Items the platform maintains.
#define FIELD_UPDATED_BY "$UpdatedBy"
#define FIELD_REF "$REF"
#define FIELD_SIGNATURE "$Signature"
#define FIELD_TITLE "$TITLE"
#define FIELD_FLAGS "$Flags"
#define FIELD_NAME "$Name"

// Profile documents: "$Name" = "$profile_" + 3 decimal digits n + the profile name
// (n bytes) + one separator byte + the user name.
#define PROFILE_NAME_PREFIX "$profile_"

typedef STATUS (*PROFILEENUMPROC)(DBHANDLE db, void* context, const char* profile_name, uint16_t profile_name_length,
                                  const char* user_name, uint16_t user_name_length, NOTEID note_id);

// Opening, creating and closing. NoteOpenById answers 549 for a deletion stub and
// accepts NOTEID_ICON.
RIVOV_API STATUS NoteCreate(DBHANDLE db, NOTEHANDLE* note);
RIVOV_API STATUS NoteOpenById(DBHANDLE db, NOTEID note_id, uint32_t open_flags, NOTEHANDLE* note);
// Several notes read from the file at once, each of the `count` ids opened as NoteOpenById
// opens it: its handle in `notes` and its status in `statuses` (NULLHANDLE and the error
// for one that did not open). Answers an error only when no note was tried.
RIVOV_API STATUS NoteOpenByIds(DBHANDLE db, const NOTEID* ids, uint32_t count, uint32_t open_flags,
                               NOTEHANDLE* notes, STATUS* statuses);
// By universal id: the note id, and the open note when `note` is not NULL (1028 absent,
// 549 deleted).
RIVOV_API STATUS NoteIdByUnid(DBHANDLE db, const UNID* unid, uint32_t open_flags, NOTEID* note_id, NOTEHANDLE* note);
RIVOV_API STATUS NoteInfoByUnid(DBHANDLE db, const UNID* unid, NOTEID* note_id);
// Without opening: originator id, class and modified time (each output optional).
RIVOV_API STATUS NoteInfoById(DBHANDLE db, NOTEID note_id, ORIGINATORID* oid, uint16_t* note_class,
                              TIMEDATE* modified);
RIVOV_API STATUS NoteClose(NOTEHANDLE note);
RIVOV_API STATUS NoteCopy(NOTEHANDLE note, NOTEHANDLE* copy);

// Saving and deleting. Note ids 0, 0x80000000 and 0x80000001 add the note or replace
// the note with its universal id.
RIVOV_API STATUS NoteSave(NOTEHANDLE note, uint16_t update_flags);
RIVOV_API STATUS NoteDelete(DBHANDLE db, NOTEID note_id, uint16_t update_flags);

// Header fields.
RIVOV_API STATUS NoteHeaderGet(NOTEHANDLE note, uint16_t field, void* value);
RIVOV_API STATUS NoteHeaderSet(NOTEHANDLE note, uint16_t field, const void* value);
RIVOV_API int NoteHasObjects(NOTEHANDLE note);

// Expansion (the stored form needs none: both succeed doing nothing).
RIVOV_API STATUS NSFNoteExpand(NOTEHANDLE note);
RIVOV_API STATUS NoteContract(NOTEHANDLE note);

// Signatures: $Signature covers the items flagged ITEM_SIGN and the class.
RIVOV_API STATUS NoteSignedState(NOTEHANDLE note, int* is_signed, int* is_sealed);
RIVOV_API STATUS NoteSign(NOTEHANDLE note);
RIVOV_API STATUS NoteUnsign(NOTEHANDLE note);
// `context` is the signer's canonical name (NUL-terminated) or NULL for the current user.
RIVOV_API STATUS NoteSignWithContext(NOTEHANDLE note, const void* context, uint32_t reserved1, uint16_t reserved2,
                                     uint32_t reserved3, uint32_t reserved4, uint32_t reserved5);
// 601 when not signed; STATUS_NOTE_SIGNATURE_MISMATCH when the signed items changed.
// Outputs optional; name buffers of `size` bytes.
RIVOV_API STATUS NoteSignatureVerify(NOTEHANDLE note, char* signer, char* certifier, uint16_t size, TIMEDATE* when);

// Profile documents of `db` (all, or those of `profile_name` when its length is not 0).
RIVOV_API STATUS NSFProfileEnum(DBHANDLE db, const char* profile_name, uint16_t profile_name_length,
                                PROFILEENUMPROC callback, void* context, uint32_t flags);

// Databases of the platform: opening by path (files, directories, server roots),
// creating from templates, information, identities, replication, options, kinds and
// times. One SQLite file per database under the data directory of its server.
#pragma once
#include "types.h"

// Statuses of the database store (4200-4239).
#define STATUS_DB_NOT_DATABASE 4200
#define STATUS_DB_DAMAGED 4201
#define STATUS_DB_IO 4202
#define STATUS_DB_BUSY 4203
#define STATUS_DB_EXISTS 4204
#define STATUS_DB_IS_DIRECTORY 4205
#define STATUS_NOTE_NOT_FOUND 4206
#define STATUS_NOTE_SIGNATURE_MISMATCH 4207
#define STATUS_OBJECT_NOT_FOUND 4210
#define STATUS_NOTE_IDS_EXHAUSTED 4211
#define STATUS_DB_DELETE_FAILED 4212
#define STATUS_DESIGN_TEMPLATE_NOT_FOUND 4213
#define STATUS_NOTE_CONFLICT 4214  // saved by another since this handle read it (see UPDATE_FORCE)

// Kinds of what a handle opened (DbKindGet).
#define DB_KIND_DATABASE 1
#define DB_KIND_DIRECTORY 2

// Database creation classes (DbCreateFile, DbClassGet); 0 = chosen by the extension.
#define DBCLASS_BY_EXTENSION 0x0000
#define DBCLASS_NOTEFILE 0xFF01
#define DBCLASS_CLIPBOARD 0xFF03
#define DBCLASS_V4NOTEFILE 0xFF0E
#define DBCLASS_V5NOTEFILE 0xFF0F
#define DBCLASS_V6NOTEFILE 0xFF10

// DbOpenExtended options.
#define DBOPEN_CLIPBOARD 0x0001

// Sizes of texts the calls fill: paths, the information text and one of its fields.
#define DB_PATH_SIZE 260
#define DB_INFO_FIELD_MAX 128
#define DB_INFO_SIZE (4 * DB_INFO_FIELD_MAX + 4)

// Information fields (DbInfoFieldGet/Set): the text holds them separated by "\n".
#define INFOFIELD_TITLE 0
#define INFOFIELD_CATEGORIES 1
#define INFOFIELD_CLASS 2
#define INFOFIELD_DESIGN_CLASS 3

// Replication flags the suite reads; the priority sits in bits 14-15.
#define REPLFLG_HIDDEN_DESIGN 0x0020
#define REPLFLG_PRIORITY_SHIFT 14

// Access levels (DbAccessGet) and the flag that forbids deleting documents.
#define ACCESS_NOACCESS 0
#define ACCESS_MANAGER 6
#define ACCESS_FLAG_NODELETE 0x0004

// The platform release and build the substitute reports.
#define RIVOV_RELEASE_MAJOR 9
#define RIVOV_RELEASE_MINOR 0
#define RIVOV_RELEASE_THIRD 1
#define RIVOV_BUILD_VERSION 450

#pragma pack(push, 1)
typedef struct {
  DBID ID;                  // replica id, shared by replicas
  uint16_t Flags;           // REPLFLG_*
  uint16_t CutoffInterval;  // days
  TIMEDATE Cutoff;
} DBREPLICAINFO;

// The identity of the file behind a handle: equal for two handles on one file.
typedef struct {
  uint64_t Device;
  uint64_t Inode;
} DBFILEID;

// One entry of NSFDbGetReplHistorySummary's array; the server and file names follow
// the entries.
typedef struct {
  TIMEDATE ReplicationTime;
  uint16_t AccessLevel;
  uint16_t AccessFlags;
  uint16_t Direction;  // 0 never received, 1 send, 2 receive
  uint32_t ServerNameOffset;
  uint16_t ServerNameLength;
  uint16_t FileNameLength;
  uint8_t Reserved[8];
} REPLHIST_SUMMARY;

// What NSFDbGetUserActivity summarises.
typedef struct {
  TIMEDATE First;
  TIMEDATE Last;
  uint32_t Uses;
  uint32_t Reads;
  uint32_t Writes;
} DBACTIVITY;
#pragma pack(pop)

// Opening and closing. Paths: relative to the data directory, "server!!file", "" (this
// machine's root), "server!!" (a server's root) or a directory (kind 2). Only existing
// files open (259 otherwise).
RIVOV_API STATUS DbOpenByPath(const char* path, DBHANDLE* db);
// With `changed_since` (in/out, may be NULL): 572 and no handle when nothing changed
// since that time; on success it receives the database's modification time.
RIVOV_API STATUS DbOpenExtended(const char* path, uint16_t options, TIMEDATE* changed_since, DBHANDLE* db);
RIVOV_API STATUS DbOpenForWorker(DBHANDLE db, DBHANDLE* worker);
RIVOV_API STATUS DbClose(DBHANDLE db);

// Write batches: the saves and deletes made through `db` from begin to end are committed
// together, some at a time, each note still whole or not at all; other handles see them
// once committed. A failed commit is the status of the save that made it or of
// DbBatchEnd. One batch per handle at a time; closing the handle ends its batch.
RIVOV_API STATUS DbBatchBegin(DBHANDLE db);
RIVOV_API STATUS DbBatchEnd(DBHANDLE db);

// Paths, kinds and file identity. Both path buffers hold DB_PATH_SIZE bytes; either
// may be NULL. The canonical path is "server!!file" for databases of a named server.
RIVOV_API STATUS DbPathGet(DBHANDLE db, char* canonical, char* expanded);
RIVOV_API STATUS DbKindGet(DBHANDLE db, uint16_t* kind);
RIVOV_API STATUS DbFileIdGet(DBHANDLE db, DBFILEID* id);
RIVOV_API int NSFDbIsRemote(DBHANDLE db);
RIVOV_API STATUS DbClassGet(DBHANDLE db, uint16_t* db_class);

// Creating, copying and deleting databases. A database is made under a temporary name
// in its folder (hidden, listed as no database) and takes its own name only when whole;
// a creation that fails or is killed leaves nothing under that name, and a later creation
// in the folder removes what a killed one left.
// `force` replaces an existing file; without it an existing file gives STATUS_DB_EXISTS.
RIVOV_API STATUS DbCreateFile(const char* path, uint16_t db_class, int force);
// Creates the database as DbCreateFile does, open in `db` under its temporary name: what
// is written through `db` builds it, DbCreateFinish gives it its name (`db` stays open on
// it), and closing `db` before that removes it.
RIVOV_API STATUS DbCreateOpen(const char* path, uint16_t db_class, int force, DBHANDLE* db);
// STATUS_DB_EXISTS when the name was taken meanwhile (the database stays unnamed until
// `db` is closed); STATUS_ARGUMENT_INVALID for a handle DbCreateOpen did not give.
RIVOV_API STATUS DbCreateFinish(DBHANDLE db);
// Copies every non-document note of the template (the classes of `class_mask`, the
// template found as DbTemplateFind finds it) into a new database, which is open in `db`
// when the call succeeds; a failed one leaves no database.
RIVOV_API STATUS DbCreateFromTemplate(const char* template_path, const char* path, uint16_t class_mask,
                                      uint16_t reserved, uint32_t flags, DBHANDLE* db);
// Replaces the design notes of `db` by those of `template_db`, keeping notes whose
// $Flags forbid design refresh.
RIVOV_API STATUS DbTemplateApply(DBHANDLE template_db, DBHANDLE db, uint32_t reserved, uint32_t flags);
// Copies the notes of `class_mask` changed after `since` (NULL = all) from `source` into
// `target`, keeping their universal ids.
RIVOV_API STATUS DbNotesCopy(DBHANDLE source, DBHANDLE target, uint16_t class_mask, const TIMEDATE* since);
RIVOV_API STATUS DbDelete(const char* path);

// Design refresh: the database's design template (a database on `server` whose template
// name, information field 2, equals this database's design template name, field 3)
// replaces its design as DbTemplateApply does. `abort_check` (may be NULL) answers
// non-zero to stop with 413; `message` (may be NULL) receives one line per replaced note.
typedef int (*DESIGNABORTPROC)(void);
typedef STATUS (*DESIGNMSGPROC)(const char* text, void* unused);
RIVOV_API STATUS DesignRefresh(const char* server, DBHANDLE db, uint32_t flags, DESIGNABORTPROC abort_check,
                               DESIGNMSGPROC message);

// Information text and its fields.
RIVOV_API STATUS DbInfoGet(DBHANDLE db, char* info, uint16_t size);
RIVOV_API STATUS DbInfoSet(DBHANDLE db, const char* info);
// Field `field` of `info` into `buffer` of `size` bytes (NUL-terminated, cut to fit).
RIVOV_API STATUS DbInfoFieldGet(const char* info, uint16_t field, char* buffer, uint16_t size);
// Replaces field `field` of `info` (a buffer of `size` bytes) by `value`, cut to 128 bytes.
RIVOV_API STATUS DbInfoFieldSet(char* info, uint16_t size, uint16_t field, const char* value);

// Identities and replication.
RIVOV_API STATUS DbIdGet(DBHANDLE db, DBID* id);
RIVOV_API STATUS DbReplicationInfoGet(DBHANDLE db, DBREPLICAINFO* info);
RIVOV_API STATUS DbReplicationInfoSet(DBHANDLE db, const DBREPLICAINFO* info);
// The path (relative to `location`, a handle on "" or "server!!") of a database with
// that replica id; 259 when the location holds none.
RIVOV_API STATUS DbPathByReplicaId(DBHANDLE location, const DBID* replica_id, char* path, uint16_t size);
RIVOV_API STATUS DbOidGenerate(DBHANDLE db, ORIGINATORID* oid);

// Options (stored opaquely), set under a mask.
RIVOV_API STATUS DbOptionsGet(DBHANDLE db, uint32_t* options);
RIVOV_API STATUS DbOptionsSet(DBHANDLE db, uint32_t options, uint32_t mask);
RIVOV_API STATUS NSFDbGetOptionsExt(DBHANDLE db, uint32_t options[4]);
RIVOV_API STATUS NSFDbSetOptionsExt(DBHANDLE db, const uint32_t options[4], const uint32_t mask[4]);

// Times and versions.
RIVOV_API STATUS DbModifiedTimes(DBHANDLE db, TIMEDATE* data, TIMEDATE* design);
// Ids of the notes of `class_mask` changed after `*since` (deleted ones with bit
// 0x80000000) in a new id table; `*since` moves on to the database's current time.
RIVOV_API STATUS DbModifiedRivovGet(DBHANDLE db, TIMEDATE* since, uint16_t class_mask, DHANDLE* id_table);
// The number of live notes (no deletion stubs) of `class_mask`. Only the rows of those
// classes are read, each checked: a damaged one among them is the status, damage in a
// note of another class is left to the reads that meet it.
RIVOV_API STATUS DbNoteCount(DBHANDLE db, uint16_t class_mask, uint32_t* count);
RIVOV_API STATUS DbOdsVersionGet(DBHANDLE db, uint16_t* major, uint16_t* minor);
RIVOV_API STATUS NSFDbGetMajMinVersion(DBHANDLE db, uint16_t* major, uint16_t* minor, uint16_t* third);
RIVOV_API STATUS DbBuildVersionGet(DBHANDLE db, uint16_t* build);

// Analysis values: stored values that fixtures set (RivovTestDbStoredValueSet).
RIVOV_API STATUS DbSpaceUsage(DBHANDLE db, uint32_t* allocated, uint32_t* free_units, uint32_t* unit_size);
// The entries handle (an array of DBACTIVITY-sized records) is the caller's to free.
RIVOV_API STATUS NSFDbGetUserActivity(DBHANDLE db, uint32_t flags, DBACTIVITY* summary, DHANDLE* entries,
                                      uint16_t* count);
RIVOV_API STATUS NSFDbGetUNKTableSize(DBHANDLE db, uint32_t* size);
// REPLHIST_SUMMARY entries followed by their names, in a block the caller frees.
RIVOV_API STATUS NSFDbGetReplHistorySummary(DBHANDLE db, uint32_t flags, DHANDLE* history, uint32_t* count);
RIVOV_API STATUS NSFGetMaxPasswordAccess(DBHANDLE db, uint16_t* level);

// Access and the user making the current change.
RIVOV_API STATUS DbAccessGet(DBHANDLE db, uint16_t* level, uint16_t* flags);
RIVOV_API STATUS DbUserNameGet(DBHANDLE db, char* name, uint16_t size);

// Objects of the database (attachments, agent run data): numbered blobs, each kept with
// its checksum; a read of an object whose bytes do not match it answers STATUS_DB_DAMAGED.
// A read of `length` OBJECT_READ_ALL gives the rest of the object from `offset`, in a new
// memory block the caller frees.
#define OBJECT_READ_ALL 0xFFFFFFFFu
RIVOV_API STATUS DbObjectCreate(DBHANDLE db, const void* data, uint32_t length, uint32_t* object_id);
RIVOV_API STATUS DbObjectSize(DBHANDLE db, uint32_t object_id, uint32_t* size);
RIVOV_API STATUS DbObjectRead(DBHANDLE db, uint32_t object_id, uint32_t offset, uint32_t length, DHANDLE* data);
RIVOV_API STATUS DbObjectDelete(DBHANDLE db, uint32_t object_id);

// Checks the store of the database file at `path` without opening it as a database:
// SQLite's integrity check, the schema against the platform's, every note, item and
// object row, and every object a note names. Each problem is handed to `report` as a line of text; answers STATUS_DB_DAMAGED
// when there was one, 0 when the store is whole, or why the file could not be looked at.
typedef void (*DBCHECKPROC)(const char* problem, void* context);
RIVOV_API STATUS DbCheck(const char* path, DBCHECKPROC report, void* context);

// Where the damage was found that a call of this thread last answered STATUS_DB_DAMAGED
// for: the database file's path into `path` (`size` bytes, cut to fit) and the note (0
// when it is not in a note). Answers 1, or 0 when no damage was met since the last call.
RIVOV_API int DbDamageWhere(char* path, uint16_t size, NOTEID* note);
// The same, with what of the note is damaged when it is more than its rows: `attachment
// "NAME"` for an attached file, "object ID" for another object the note names (LMBCS, cut
// to `part_size` bytes; empty otherwise).
RIVOV_API int DbDamageWhereExt(char* path, uint16_t path_size, NOTEID* note, char* part, uint16_t part_size);

// Special notes: `index` is 0x8000 | class; 578 when the database has none.
RIVOV_API STATUS SpecialNoteIdGet(DBHANDLE db, uint16_t index, NOTEID* id);

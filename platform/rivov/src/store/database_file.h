// One database file on SQLite: the header values, the notes with their items in note
// order, deletion stubs and the object store. One connection per instance, guarded by
// its own lock; every save or delete is one transaction, or one savepoint of a write batch.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rivov/types.h"
#include "store/header_rows.h"
#include "store/row_check.h"
#include "store/row_sum.h"
#include "store/schema.h"
#include "store/sqlite_connection.h"
#include "store/staged_name.h"
#include "store/stored_note.h"

namespace rivov {

// A time key before every stored time: "since" for walks over all notes.
constexpr int64_t kBeforeAllTimes = INT64_MIN;

// How SaveNote writes a note.
struct SaveNoteOptions {
  // A new revision raises the sequence; otherwise the stored originator id stays.
  bool new_revision = true;
  // The modified time key of the stored version the saver read: a note stored or deleted
  // since under the same universal id makes the save STATUS_NOTE_CONFLICT.
  std::optional<int64_t> read_modified;
};

// What a new file starts with.
struct DatabaseFileSeed {
  uint16_t db_class = 0;
  DBID db_id{};
  DBID replica_id{};
  int64_t now_key = 0;
};

class DatabaseFile {
 public:
  // Opens an existing database file: 259 when missing, a status of its own for a file
  // that is not a database or is damaged.
  static STATUS Open(const std::string& path, std::unique_ptr<DatabaseFile>* out);
  // Creates a database file for `path` under a temporary name beside it (see StagedName):
  // it takes `path` at Publish, and goes when the instance does before that. `replace`:
  // Publish replaces a file at `path`.
  static STATUS Create(const std::string& path, const DatabaseFileSeed& seed, bool replace,
                       std::unique_ptr<DatabaseFile>* out);
  // Gives a created file its name, whole: what it holds is committed into the file itself,
  // which is renamed onto its name and opened there again. STATUS_DB_EXISTS when the name
  // was taken meanwhile (the instance is then of no more use).
  STATUS Publish();
  bool published() const { return !staged_; }

  const std::string& path() const { return path_; }

  // Notes. ReadNote answers stubs too (header.deleted set, no items).
  STATUS ReadNote(NOTEID id, StoredNote* note);
  // Reads the notes of `ids` into `notes` (same order) as ReadNote does, under one read
  // transaction; a note no longer stored comes back as a stub. On a failure `notes` holds
  // the notes before the one that failed.
  STATUS ReadNotes(std::span<const NOTEID> ids, std::vector<StoredNote>* notes);
  // Rows this file's connection has written so far: a change tells a reader holding
  // notes read earlier that they may be stale.
  int64_t WriteCount();
  STATUS ReadHeader(NOTEID id, StoredNoteHeader* header);
  STATUS FindByUnid(const UNID& unid, StoredNoteHeader* header);  // 1028 when absent
  // Writes `note` as one transaction: replaces the note with its UNID (live or stub),
  // else takes `requested_id` when it is a free plain id, else a new id. Raises the
  // sequence to max(stored, in memory) + 1 and stamps the save time; `note.header`
  // receives the stored header.
  // A save that is no new revision keeps the stored note's originator id, its sequence
  // and sequence time; the row still counts as modified.
  STATUS SaveNote(StoredNote& note, NOTEID requested_id, int64_t now_key, const SaveNoteOptions& options = {});
  // Deletes a note, leaving a stub unless `leave_stub` is false; `header` receives the
  // header as it was before the delete.
  STATUS DeleteNote(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header);
  // Calls `visit` for the notes of `class_mask` (stubs too when asked) modified after
  // `since_key`, in id order; a non-zero answer of `visit` ends the walk and is returned.
  // A walk of every note (`since_key` kBeforeAllTimes) also checks that no note row is
  // missing: their count and combined sums are the ones the file's header keeps.
  STATUS ForEachNote(uint16_t class_mask, bool with_stubs, int64_t since_key,
                     const std::function<STATUS(const StoredNoteHeader&)>& visit);
  // The live notes whose class, the default bit aside, is `note_class`, in id order; only
  // their rows are read, so the look-up costs no walk over every note.
  STATUS NotesOfClass(uint16_t note_class, std::vector<StoredNoteHeader>* headers);
  // The number of live notes of `class_mask`; as above, only their rows are read (each
  // checked), so counting a few classes costs no walk over every note.
  STATUS CountNotes(uint16_t class_mask, uint32_t* count);
  // What tells one state of the file from a later one: this connection's changes and
  // the data version, which moves when another connection commits.
  struct ChangeStamp {
    int64_t own_changes = -1;
    int64_t data_version = -1;
    bool operator==(const ChangeStamp&) const = default;
  };
  // The special note a look-up found for `index`, kept until the file changes (by this
  // connection or any other), so repeated opens of the icon or ACL note read no rows.
  // A miss gives the file's stamp to remember the look-up's answer under.
  bool CachedSpecialNote(uint16_t index, NOTEID* id, ChangeStamp* now);
  void RememberSpecialNote(uint16_t index, const ChangeStamp& before_lookup, NOTEID id);
  // Calls `visit` with the note id and value (type word first) of every item named
  // `name` (without regard to case), or of type `type`, of the live notes of `class_mask`,
  // in id order.
  using ItemVisitor = std::function<STATUS(NOTEID id, const std::vector<uint8_t>& value)>;
  STATUS ForEachItemNamed(std::string_view name, uint16_t class_mask, const ItemVisitor& visit);
  STATUS ForEachItemOfType(uint16_t type, uint16_t class_mask, const ItemVisitor& visit);
  // Ids of the live responses of the note with `parent`.
  STATUS Children(const UNID& parent, std::vector<NOTEID>* ids);

  // Header values; a missing key reads as the default (or empty).
  STATUS GetInt(const char* key, int64_t fallback, int64_t* value);
  // Several values as of one moment, read together.
  STATUS GetInts(std::span<const char* const> keys, int64_t fallback, std::span<int64_t> values);
  STATUS SetInt(const char* key, int64_t value);
  STATUS GetBlob(const char* key, std::vector<uint8_t>* value, bool* found = nullptr);
  STATUS SetBlob(const char* key, std::span<const uint8_t> value);
  // The database id, read once: it is written when the file is made and never again.
  STATUS DatabaseId(std::vector<uint8_t>* value);

  // Objects (attachments, run data): STATUS_OBJECT_NOT_FOUND for an id the file does not
  // hold. A read checks the object's bytes against its sum; a damaged one is recorded
  // without a note (the caller knows which note and item named it).
  STATUS ObjectPut(std::span<const uint8_t> data, uint32_t* id);
  STATUS ObjectGet(uint32_t id, std::vector<uint8_t>* data);
  STATUS ObjectSize(uint32_t id, uint32_t* size);
  STATUS ObjectDelete(uint32_t id);

  // Page usage of the file: pages in use, free pages, page size.
  STATUS PageUsage(uint32_t* allocated, uint32_t* free_pages, uint32_t* page_size);

  // A write batch: from BeginBatch to EndBatch the saves and deletes of this connection
  // are committed together, some at a time (see kBatchWrites), each still whole or not at
  // all. Other connections see them once committed. A failed commit is the status of the
  // save or delete that made it (the writes it held are gone) or of EndBatch. Beginning a
  // second batch, or ending none, is STATUS_ARGUMENT_INVALID. The file's end commits an
  // open batch.
  STATUS BeginBatch();
  STATUS EndBatch();
  ~DatabaseFile();

 private:

  explicit DatabaseFile(std::string path) : path_(std::move(path)) {}
  STATUS Configure();
  STATUS Reopen();
  STATUS LoadSumState(TableChecks checks);
  RowChecks Checks();
  STATUS EnsureChecks();
  STATUS AddChecksToRows();
  STATUS SumObjects();
  STATUS WriteTransaction(const std::function<STATUS()>& body);
  STATUS CommitBatchPart();
  STATUS Damaged(NOTEID id) const;
  // What a read note row says beyond its header, kept past the read.
  struct NoteRowFacts {
    bool has_sum = false;
    bool has_items_digest = false;
    int64_t items_digest = 0;
    int64_t digest_part = 0;  // NoteDigestPart
  };
  // `forms`: the statement for files without checks, with row sums, with every check.
  STATUS ForEachItemWhere(const char* const (&forms)[3], const std::function<void(Query&)>& bind,
                          uint16_t class_mask, const ItemVisitor& visit);
  STATUS ReadHeaderLocked(Query& query, StoredNoteHeader* header, NoteRowFacts* facts = nullptr);
  STATUS ReadNoteLocked(NOTEID id, StoredNote* note);
  STATUS ReadHeaderValue(const char* key, const std::function<void(const Query&)>& take);
  STATUS GetIntLocked(const char* key, int64_t fallback, int64_t* value);
  STATUS SetIntLocked(const char* key, int64_t value);
  STATUS SetBlobLocked(const char* key, std::span<const uint8_t> value);
  STATUS CountNoteRows(int64_t* count, int64_t* digest);
  STATUS ChangeNoteRows(int64_t count_change, int64_t digest_change);
  STATUS NextTimeKey(int64_t now_key, int64_t* key);
  STATUS IdTaken(NOTEID id, bool* taken);
  STATUS ChooseNoteId(NOTEID requested_id, const StoredNoteHeader* existing, NOTEID* id);
  STATUS SaveNoteLocked(StoredNote& note, NOTEID requested_id, int64_t now_key, const SaveNoteOptions& options);
  STATUS DeleteNoteLocked(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header);
  STATUS WriteItems(NOTEID id, const std::vector<ItemRowColumns>& rows, const std::vector<int64_t>& sums);
  STATUS FindKeptItemRows(const std::vector<ItemRowColumns>& rows, const std::vector<int64_t>& sums,
                          std::vector<bool>* kept);
  STATUS MarkModified(uint16_t note_class, int64_t key);

  ChangeStamp ChangeStampLocked();

  std::string path_;
  std::mutex lock_;
  std::unique_ptr<StagedName> staged_;  // until published; goes after the connection
  Connection connection_;
  SumRule sums_;
  std::vector<int64_t> item_sums_;  // the item sums of the note ReadNoteLocked reads
  int64_t schema_version_ = -1;  // as of the last look at a file without every check
  std::vector<uint8_t> db_id_;  // empty until first read
  std::map<uint16_t, std::pair<ChangeStamp, NOTEID>> special_notes_;
  bool batch_ = false;
  int batch_writes_ = 0;     // writes since the batch's last commit
  SumRule batch_sums_;       // the sum state at that commit
};

// The status of a failed SQLite call.
STATUS StatusFromSqlite(int result);

}  // namespace rivov

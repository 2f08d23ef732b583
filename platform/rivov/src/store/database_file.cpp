#include "store/database_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <cstring>
#include <fstream>

#include "rivov/db.h"
#include "rivov/status.h"
#include "store/damage_record.h"
#include "store/file_check.h"
#include "store/parent_ref.h"
#include "store/schema.h"
#include "store/time_key.h"

namespace rivov {

namespace {

// Writes a batch holds before it commits them: few enough that other writers of the file
// wait no longer than for a few saves, enough that a commit costs little per save.
constexpr int kBatchWrites = 256;

// Note ids are handed out in steps of 4 below the deleted-note bit.
constexpr NOTEID kNoteIdStep = 4;
constexpr NOTEID kNoteIdLimit = 0x7FFFFFF0u;

bool IsPlainNoteId(NOTEID id) { return id != 0 && id < kNoteIdLimit; }

std::span<const uint8_t> Bytes(const void* data, size_t size) {
  return std::span<const uint8_t>(static_cast<const uint8_t*>(data), size);
}

// The parent's universal id from the first note-reference item named $REF.
bool ParentFromItems(const std::vector<StoredItem>& items, UNID* parent) {
  for (const StoredItem& item : items) {
    if (item.type() != TYPE_NOTEREF_LIST || item.name.size() != 4) continue;
    if (strncasecmp(item.name.c_str(), "$REF", 4) != 0) continue;
    return ParentFromRef(item.value, parent);
  }
  return false;
}

}  // namespace

STATUS StatusFromSqlite(int result) {
  switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return NOERROR;
    case SQLITE_NOTADB:
      return STATUS_DB_NOT_DATABASE;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:
      return STATUS_DB_DAMAGED;
    case SQLITE_NOMEM:
      return STATUS_OUT_OF_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return STATUS_DB_BUSY;
    case SQLITE_CANTOPEN:
      return STATUS_FILE_NOT_FOUND;
    default:
      return STATUS_DB_IO;
  }
}

STATUS DatabaseFile::Open(const std::string& path, std::unique_ptr<DatabaseFile>* out) {
  if (STATUS status = CheckDatabaseFile(path)) return status;
  std::unique_ptr<DatabaseFile> file(new DatabaseFile(path));
  if (int rc = file->connection_.Open(path, false)) return StatusFromSqlite(rc);
  if (STATUS status = file->Configure()) return status;
  bool summed = false;
  if (STATUS status = VerifySchema(file->connection_, &summed)) return status;
  if (STATUS status = file->LoadSumState(summed)) return status;
  *out = std::move(file);
  return NOERROR;
}

STATUS DatabaseFile::Create(const std::string& path, const DatabaseFileSeed& seed,
                            std::unique_ptr<DatabaseFile>* out) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return STATUS_DB_EXISTS;
  std::unique_ptr<DatabaseFile> file(new DatabaseFile(path));
  if (int rc = file->connection_.Open(path, true)) return StatusFromSqlite(rc);
  if (STATUS status = file->Configure()) return status;
  {
    Transaction transaction(file->connection_);
    if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());
    if (STATUS status = CreateSchema(file->connection_)) return status;
    if (STATUS status = file->SetIntLocked(header_key::kClass, seed.db_class)) return status;
    if (STATUS status = file->SetIntLocked(header_key::kCreated, seed.now_key)) return status;
    if (STATUS status = file->SetIntLocked(header_key::kClock, seed.now_key)) return status;
    if (STATUS status = file->SetIntLocked(header_key::kNextNoteId, kNoteIdStep)) return status;
    if (STATUS status = file->SetBlob(header_key::kDbId, Bytes(&seed.db_id, sizeof(DBID)))) return status;
    DBREPLICAINFO replica{};
    replica.ID = seed.replica_id;
    if (STATUS status = file->SetBlob(header_key::kReplicaInfo, Bytes(&replica, sizeof replica))) return status;
    if (int rc = transaction.Commit()) return StatusFromSqlite(rc);
  }
  file->sums_ = SumRule{true, kBeforeAllTimes};
  *out = std::move(file);
  return NOERROR;
}

STATUS DatabaseFile::Configure() {
  // WAL keeps the last committed version readable when a writer dies mid-save; NORMAL
  // sync is durable against a killed process (not against power loss). A page cache of
  // 16 MiB (SQLite's default is 2) keeps a design's pages between the reads of a search
  // and the note opens that follow it.
  if (int rc = connection_.Exec(
          "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF; PRAGMA cache_size=-16384"))
    return StatusFromSqlite(rc);
  return NOERROR;
}

// ----- header values -----

STATUS DatabaseFile::GetIntLocked(const char* key, int64_t fallback, int64_t* value) {
  Query query = connection_.Prepare("SELECT value FROM header WHERE key = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  int rc = query.Step();
  if (rc == SQLITE_ROW) {
    *value = query.Int(0);
    return NOERROR;
  }
  if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  *value = fallback;
  return NOERROR;
}

STATUS DatabaseFile::SetIntLocked(const char* key, int64_t value) {
  Query query = connection_.Prepare("INSERT OR REPLACE INTO header(key, value) VALUES (?1, ?2)");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  query.Bind(2, value);
  return StatusFromSqlite(query.Run());
}

STATUS DatabaseFile::GetInt(const char* key, int64_t fallback, int64_t* value) {
  std::lock_guard guard(lock_);
  return GetIntLocked(key, fallback, value);
}

STATUS DatabaseFile::GetInts(std::span<const char* const> keys, int64_t fallback, std::span<int64_t> values) {
  if (values.size() < keys.size()) return STATUS_ARGUMENT_INVALID;
  std::lock_guard guard(lock_);
  // One value is one statement, already a moment of its own.
  std::optional<Transaction> read;
  if (keys.size() > 1) read.emplace(connection_, Transaction::kRead);
  if (read && read->begin_result()) return StatusFromSqlite(read->begin_result());
  for (size_t k = 0; k < keys.size(); ++k)
    if (STATUS status = GetIntLocked(keys[k], fallback, &values[k])) return status;
  return NOERROR;
}

STATUS DatabaseFile::SetInt(const char* key, int64_t value) {
  std::lock_guard guard(lock_);
  return SetIntLocked(key, value);
}

STATUS DatabaseFile::GetBlob(const char* key, std::vector<uint8_t>* value, bool* found) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("SELECT value FROM header WHERE key = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  int rc = query.Step();
  if (found) *found = rc == SQLITE_ROW;
  value->clear();
  if (rc == SQLITE_ROW) *value = query.Blob(0);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

STATUS DatabaseFile::SetBlob(const char* key, std::span<const uint8_t> value) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("INSERT OR REPLACE INTO header(key, value) VALUES (?1, ?2)");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  query.Bind(2, value);
  return StatusFromSqlite(query.Run());
}

STATUS DatabaseFile::DatabaseId(std::vector<uint8_t>* value) {
  {
    std::lock_guard guard(lock_);
    if (!db_id_.empty()) {
      *value = db_id_;
      return NOERROR;
    }
  }
  if (STATUS status = GetBlob(header_key::kDbId, value)) return status;
  std::lock_guard guard(lock_);
  db_id_ = *value;
  return NOERROR;
}

// ----- notes -----

namespace {
#define NOTE_ROW_FROM_NOTES(SUM) NOTE_ROW_SELECT(SUM) " FROM notes "
// Every row of a whole walk is read and checked, whatever its class, so a damaged one is
// met rather than skipped. A walk of the notes changed since a time goes through the
// index of modification times (the caller puts them in id order); a text or blob put in
// place of a time sorts above every number, so such damage is met there too.
#define NOTES_ALL "ORDER BY id"
#define NOTES_CHANGED "WHERE modified > ?1 ORDER BY modified"
// A look-up of the notes of one class (the default bit aside) reads only their rows.
#define NOTES_OF_CLASS "WHERE deleted = 0 AND (class & 32767) = ?1 ORDER BY id"
#define NOTES_IN_CLASSES "WHERE deleted = 0 AND (class & ?1) != 0"
#define ITEMS_NAMED                                                                          \
  " FROM items i JOIN notes ON notes.id = i.note WHERE i.name = ?1 COLLATE NOCASE ORDER BY " \
  "notes.id, i.seq"

// A statement in its two forms: for files with row sums, and for files made before them.
struct Statement {
  const char* summed;
  const char* unsummed;
  const char* For(bool sums) const { return sums ? summed : unsummed; }
};

const Statement kSelectNoteHeader = {NOTE_ROW_FROM_NOTES("notes.sum") "WHERE id = ?1",
                                     NOTE_ROW_FROM_NOTES("NULL") "WHERE id = ?1"};
const Statement kSelectNoteByUnid = {NOTE_ROW_FROM_NOTES("notes.sum") "WHERE unid = ?1",
                                     NOTE_ROW_FROM_NOTES("NULL") "WHERE unid = ?1"};
const Statement kSelectNotes = {NOTE_ROW_FROM_NOTES("notes.sum") NOTES_ALL, NOTE_ROW_FROM_NOTES("NULL") NOTES_ALL};
const Statement kSelectNotesChanged = {NOTE_ROW_FROM_NOTES("notes.sum") NOTES_CHANGED,
                                       NOTE_ROW_FROM_NOTES("NULL") NOTES_CHANGED};
const Statement kSelectNotesOfClass = {NOTE_ROW_FROM_NOTES("notes.sum") NOTES_OF_CLASS,
                                       NOTE_ROW_FROM_NOTES("NULL") NOTES_OF_CLASS};
const Statement kSelectNotesInClasses = {NOTE_ROW_FROM_NOTES("notes.sum") NOTES_IN_CLASSES,
                                         NOTE_ROW_FROM_NOTES("NULL") NOTES_IN_CLASSES};
// A note's row, then one row per item in key order, by one statement in one read
// transaction: SQLite runs the parts of a UNION ALL one after the other, and the items of
// a note come in the order of the items table's key. The note row has NULL items; item
// rows have NULL note columns, so rows in any other order read as damage, never as data.
#define NOTE_WITH_ITEMS(NOTE_SUM, ITEM_SUM)                                                              \
  NOTE_ROW_SELECT(NOTE_SUM) ", NULL, NULL, NULL, NULL, NULL, NULL FROM notes WHERE id = ?1 UNION ALL "     \
  "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, seq, name, flags, type, "      \
  "value, " ITEM_SUM " FROM items WHERE note = ?1"
const Statement kSelectNoteWithItems = {NOTE_WITH_ITEMS("notes.sum", "sum"), NOTE_WITH_ITEMS("NULL", "NULL")};
const Statement kSelectItemsNamed = {
    NOTE_ROW_SELECT("notes.sum") ", i.seq, i.name, i.flags, i.type, i.value, i.sum" ITEMS_NAMED,
    NOTE_ROW_SELECT("NULL") ", i.seq, i.name, i.flags, i.type, i.value, NULL" ITEMS_NAMED};

}  // namespace

STATUS DatabaseFile::LoadSumState(bool summed) {
  sums_ = SumRule{summed, kBeforeAllTimes};
  return summed ? GetIntLocked(header_key::kSumsFrom, kBeforeAllTimes, &sums_.required_after) : NOERROR;
}

// A file made before rows had sums gets the columns at its first write; its rows written
// until then keep none, the ones written from now on have them.
STATUS DatabaseFile::EnsureSums() {
  if (sums_.summed) return NOERROR;
  std::string difference;
  bool summed = false;
  if (STATUS status = SchemaDifference(connection_, &difference, &summed)) return status;
  if (!summed) {
    int64_t clock = 0;
    if (STATUS status = GetIntLocked(header_key::kClock, 0, &clock)) return status;
    if (STATUS status = AddRowSums(connection_)) return status;
    if (STATUS status = SetIntLocked(header_key::kSumsFrom, clock)) return status;
  }
  return LoadSumState(true);
}

// Runs `body` as one write transaction of a file whose rows have sums; the sum state is
// restored when the transaction does not commit.
STATUS DatabaseFile::WriteTransaction(const std::function<STATUS()>& body) {
  {
    Transaction transaction(connection_);
    if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());
    const SumRule before = sums_;
    STATUS status = EnsureSums();
    if (!status) status = body();
    if (!status) status = StatusFromSqlite(transaction.Commit());
    if (status) {
      sums_ = before;
      return status;
    }
  }
  return batch_ && ++batch_writes_ >= kBatchWrites ? CommitBatchPart() : NOERROR;
}

DatabaseFile::~DatabaseFile() {
  if (batch_ && !sqlite3_get_autocommit(connection_.get())) connection_.Run("COMMIT");
}

STATUS DatabaseFile::BeginBatch() {
  std::lock_guard guard(lock_);
  if (batch_) return STATUS_ARGUMENT_INVALID;
  if (int rc = connection_.Run("BEGIN IMMEDIATE")) return StatusFromSqlite(rc);
  batch_ = true;
  batch_writes_ = 0;
  batch_sums_ = sums_;
  return NOERROR;
}

// Commits what the batch holds and opens its next part. After a failed commit the part's
// writes are undone, and so is what was remembered of them; when the next part cannot
// begin, the writes until EndBatch are each their own transaction.
STATUS DatabaseFile::CommitBatchPart() {
  batch_writes_ = 0;
  if (sqlite3_get_autocommit(connection_.get())) return NOERROR;
  const int rc = connection_.Run("COMMIT");
  if (rc != SQLITE_OK) {
    connection_.Run("ROLLBACK");
    sums_ = batch_sums_;
    special_notes_.clear();
  }
  batch_sums_ = sums_;
  if (batch_) connection_.Run("BEGIN IMMEDIATE");
  return StatusFromSqlite(rc);
}

STATUS DatabaseFile::EndBatch() {
  std::lock_guard guard(lock_);
  if (!batch_) return STATUS_ARGUMENT_INVALID;
  batch_ = false;
  return CommitBatchPart();
}

STATUS DatabaseFile::Damaged(NOTEID id) const {
  RecordDamage(path_, id);
  return STATUS_DB_DAMAGED;
}

namespace {

// A note row's columns as SaveNote and DeleteNote write them.
NoteRowColumns WrittenColumns(NOTEID id, const UNID& unid, const StoredNoteHeader& header, int64_t modified,
                              bool deleted, const UNID* parent) {
  NoteRowColumns row;
  row.id = id;
  row.unid = Bytes(&unid, sizeof unid);
  row.oid = Bytes(&header.oid, sizeof header.oid);
  row.note_class = header.note_class;
  row.flags = header.flags;
  row.modified = modified;
  row.added = TimeKey(header.added);
  row.deleted = deleted;
  row.has_parent = parent != nullptr;
  if (parent) row.parent = Bytes(parent, sizeof *parent);
  return row;
}

}  // namespace

STATUS DatabaseFile::ReadHeaderLocked(Query& query, StoredNoteHeader* header, bool* summed) {
  int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_NOTE_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  NoteRowRead row;
  if (!ReadNoteRow(query, 0, &row))
    return Damaged(query.Type(0) == SQLITE_INTEGER ? static_cast<NOTEID>(query.Int(0)) : 0);
  const NoteRowColumns& columns = row.columns;
  if (NoteRowFault(row, sums_.Required(columns.modified))) return Damaged(static_cast<NOTEID>(columns.id));
  header->id = static_cast<NOTEID>(columns.id);
  std::memcpy(&header->oid, columns.oid.data(), sizeof(ORIGINATORID));
  header->note_class = static_cast<uint16_t>(columns.note_class);
  header->flags = static_cast<uint16_t>(columns.flags);
  header->modified = TimeFromKey(columns.modified);
  header->added = TimeFromKey(columns.added);
  header->deleted = columns.deleted != 0;
  if (summed) *summed = row.has_sum;
  return NOERROR;
}

STATUS DatabaseFile::ReadHeader(NOTEID id, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteHeader.For(sums_.summed));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  return ReadHeaderLocked(query, header);
}

STATUS DatabaseFile::FindByUnid(const UNID& unid, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteByUnid.For(sums_.summed));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, Bytes(&unid, sizeof unid));
  STATUS status = ReadHeaderLocked(query, header);
  return status == STATUS_NOTE_NOT_FOUND ? STATUS_NOT_FOUND : status;
}

STATUS DatabaseFile::ReadNote(NOTEID id, StoredNote* note) {
  std::lock_guard guard(lock_);
  return ReadNoteLocked(id, note);
}

STATUS DatabaseFile::ReadNotes(std::span<const NOTEID> ids, std::vector<StoredNote>* notes) {
  notes->clear();
  notes->reserve(ids.size());
  std::lock_guard guard(lock_);
  Transaction read(connection_, Transaction::kRead);
  if (read.begin_result()) return StatusFromSqlite(read.begin_result());
  for (NOTEID id : ids) {
    StoredNote note;
    STATUS status = ReadNoteLocked(id, &note);
    if (status == STATUS_NOTE_NOT_FOUND) {
      note = StoredNote{};
      note.header.id = id;
      note.header.deleted = true;
    } else if (status) {
      return status;
    }
    notes->push_back(std::move(note));
  }
  return NOERROR;
}

DatabaseFile::ChangeStamp DatabaseFile::ChangeStampLocked() {
  ChangeStamp stamp;
  stamp.own_changes = sqlite3_total_changes(connection_.get());
  Query query = connection_.Prepare("PRAGMA data_version");
  if (query.ok() && query.Step() == SQLITE_ROW) stamp.data_version = query.Int(0);
  return stamp;
}

bool DatabaseFile::CachedSpecialNote(uint16_t index, NOTEID* id, ChangeStamp* now) {
  std::lock_guard guard(lock_);
  *now = ChangeStampLocked();
  const auto found = special_notes_.find(index);
  if (found == special_notes_.end() || now->data_version < 0 || !(found->second.first == *now)) return false;
  *id = found->second.second;
  return true;
}

// The stamp was taken before the look-up, so a change made during it leaves an entry that
// never matches again.
void DatabaseFile::RememberSpecialNote(uint16_t index, const ChangeStamp& before_lookup, NOTEID id) {
  std::lock_guard guard(lock_);
  special_notes_[index] = {before_lookup, id};
}

int64_t DatabaseFile::WriteCount() {
  std::lock_guard guard(lock_);
  return sqlite3_total_changes(connection_.get());
}

// One statement reads the note and its items, so both come from the same committed version.
STATUS DatabaseFile::ReadNoteLocked(NOTEID id, StoredNote* note) {
  Query query = connection_.Prepare(kSelectNoteWithItems.For(sums_.summed));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  bool summed = false;
  if (STATUS status = ReadHeaderLocked(query, &note->header, &summed)) return status;
  note->items.clear();
  // Items are numbered from 0 without a gap, so a lost row shows too.
  int rc;
  for (int64_t seq = 0; (rc = query.Step()) == SQLITE_ROW; ++seq) {
    ItemRowRead row;
    if (!ReadItemRow(query, kNoteRowColumnCount, id, &row) || row.columns.seq != seq || ItemRowFault(row, summed))
      return Damaged(id);
    StoredItem& item = note->items.emplace_back();
    item.name = row.columns.name;
    item.flags = static_cast<uint16_t>(row.columns.flags);
    item.value = TypedValue(static_cast<uint16_t>(row.columns.type), row.columns.value);
  }
  return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

STATUS DatabaseFile::NextTimeKey(int64_t now_key, int64_t* key) {
  // Strictly rising within a file, so two saves never share a sequence time.
  int64_t last = 0;
  if (STATUS status = GetIntLocked(header_key::kClock, 0, &last)) return status;
  *key = std::max(now_key, last + 1);
  return SetIntLocked(header_key::kClock, *key);
}

STATUS DatabaseFile::IdTaken(NOTEID id, bool* taken) {
  Query query = connection_.Prepare("SELECT 1 FROM notes WHERE id = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  int rc = query.Step();
  *taken = rc == SQLITE_ROW;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

STATUS DatabaseFile::ChooseNoteId(NOTEID requested_id, const StoredNoteHeader* existing, NOTEID* id) {
  if (existing) {
    *id = existing->id;
    return NOERROR;
  }
  bool taken = true;
  if (IsPlainNoteId(requested_id)) {
    if (STATUS status = IdTaken(requested_id, &taken)) return status;
    if (!taken) {
      *id = requested_id;
      return NOERROR;
    }
  }
  int64_t next = 0;
  if (STATUS status = GetIntLocked(header_key::kNextNoteId, kNoteIdStep, &next)) return status;
  // Skip ids taken by saves that asked for a particular id.
  for (;; next += kNoteIdStep) {
    if (next >= kNoteIdLimit) return STATUS_NOTE_IDS_EXHAUSTED;
    if (STATUS status = IdTaken(static_cast<NOTEID>(next), &taken)) return status;
    if (!taken) break;
  }
  *id = static_cast<NOTEID>(next);
  return SetIntLocked(header_key::kNextNoteId, next + kNoteIdStep);
}

// Rows that already hold exactly what is to be written (their sum included) are left as
// they are, so a save that changes few items rewrites few pages; the rest are replaced,
// added, or deleted past the new last item.
STATUS DatabaseFile::WriteItems(NOTEID id, const std::vector<StoredItem>& items) {
  std::vector<ItemRowColumns> rows;
  rows.reserve(items.size());
  for (const StoredItem& item : items)
    rows.push_back({id, static_cast<int64_t>(rows.size()), item.name, item.flags, item.type(), item.data()});
  std::vector<bool> kept(rows.size(), false);
  if (STATUS status = FindKeptItemRows(rows, &kept)) return status;
  {
    Query clear = connection_.Prepare("DELETE FROM items WHERE note = ?1 AND seq >= ?2");
    if (!clear.ok()) return StatusFromSqlite(clear.prepare_result());
    clear.Bind(1, static_cast<int64_t>(id));
    clear.Bind(2, static_cast<int64_t>(rows.size()));
    if (int rc = clear.Run()) return StatusFromSqlite(rc);
  }
  Query write = connection_.Prepare(
      "INSERT OR REPLACE INTO items(note, seq, name, flags, type, value, sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!write.ok()) return StatusFromSqlite(write.prepare_result());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (kept[i]) continue;
    const ItemRowColumns& row = rows[i];
    write.Bind(1, row.note);
    write.Bind(2, row.seq);
    write.Bind(3, row.name);
    write.Bind(4, row.flags);
    write.Bind(5, row.type);
    write.Bind(6, row.value);
    write.Bind(7, ItemRowSum(row));
    if (int rc = write.Run()) return StatusFromSqlite(rc);
    write.Reset();
  }
  return NOERROR;
}

// Marks the rows whose stored row is byte for byte the same, with the sum they would get.
STATUS DatabaseFile::FindKeptItemRows(const std::vector<ItemRowColumns>& rows, std::vector<bool>* kept) {
  if (rows.empty()) return NOERROR;
  Query query = connection_.Prepare("SELECT seq, name, flags, type, value, sum FROM items WHERE note = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, rows.front().note);
  int rc = SQLITE_ROW;
  while ((rc = query.Step()) == SQLITE_ROW) {
    if (query.Type(0) != SQLITE_INTEGER || query.Type(1) != SQLITE_TEXT || query.Type(4) != SQLITE_BLOB ||
        query.Type(5) != SQLITE_INTEGER)
      continue;
    const int64_t seq = query.Int(0);
    if (seq < 0 || seq >= static_cast<int64_t>(rows.size())) continue;
    const ItemRowColumns& row = rows[static_cast<size_t>(seq)];
    const std::span<const uint8_t> value = query.BlobView(4);
    (*kept)[static_cast<size_t>(seq)] = query.Int(2) == row.flags && query.Int(3) == row.type &&
                                        query.Text(1) == row.name && std::ranges::equal(value, row.value) &&
                                        query.Int(5) == ItemRowSum(row);
  }
  return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

STATUS DatabaseFile::MarkModified(uint16_t note_class, int64_t key) {
  bool data = (note_class & NOTE_CLASS_DOCUMENT) != 0;
  return SetIntLocked(data ? header_key::kDataModified : header_key::kDesignModified, key);
}

STATUS DatabaseFile::SaveNote(StoredNote& note, NOTEID requested_id, int64_t now_key,
                              const SaveNoteOptions& options) {
  // What would be read back as damage is never written.
  if (!IsNoteClass(note.header.note_class)) return STATUS_ARGUMENT_INVALID;
  for (const StoredItem& item : note.items)
    if (!ValueSizeFits(item.type(), item.data())) return STATUS_VALUE_DAMAGED;
  std::lock_guard guard(lock_);
  return WriteTransaction([&] { return SaveNoteLocked(note, requested_id, now_key, options); });
}

STATUS DatabaseFile::SaveNoteLocked(StoredNote& note, NOTEID requested_id, int64_t now_key,
                                    const SaveNoteOptions& options) {
  StoredNoteHeader existing;
  const UNID unid = UnidOf(note.header.oid);
  bool replacing = false;
  {
    Query query = connection_.Prepare(kSelectNoteByUnid.For(sums_.summed));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, Bytes(&unid, sizeof unid));
    STATUS status = ReadHeaderLocked(query, &existing);
    if (status && status != STATUS_NOTE_NOT_FOUND) return status;
    replacing = status == NOERROR;
  }
  // Every write moves the modified key, so another key means another saver. A note
  // deleted since is no conflict: the save brings it back.
  if (replacing && !existing.deleted && options.read_modified &&
      TimeKey(existing.modified) != *options.read_modified)
    return STATUS_NOTE_CONFLICT;
  NOTEID id = 0;
  if (STATUS status = ChooseNoteId(requested_id, replacing ? &existing : nullptr, &id)) return status;
  int64_t key = 0;
  if (STATUS status = NextTimeKey(now_key, &key)) return status;

  StoredNoteHeader& header = note.header;
  header.id = id;
  if (!options.new_revision && replacing && !existing.deleted) {
    header.oid.Sequence = existing.oid.Sequence;
    header.oid.SequenceTime = existing.oid.SequenceTime;
  } else {
    header.oid.Sequence = std::max(replacing ? existing.oid.Sequence : 0u, header.oid.Sequence) + 1;
    header.oid.SequenceTime = TimeFromKey(key);
  }
  header.modified = TimeFromKey(key);
  header.added = replacing && !existing.deleted ? existing.added : header.modified;
  header.deleted = false;

  UNID parent;
  const bool has_parent = ParentFromItems(note.items, &parent);
  {
    const NoteRowColumns row = WrittenColumns(id, unid, header, key, false, has_parent ? &parent : nullptr);
    Query write = connection_.Prepare(
        "INSERT OR REPLACE INTO notes(id, unid, oid, class, flags, modified, added, deleted, parent, sum) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9)");
    if (!write.ok()) return StatusFromSqlite(write.prepare_result());
    write.Bind(1, row.id);
    write.Bind(2, row.unid);
    write.Bind(3, row.oid);
    write.Bind(4, row.note_class);
    write.Bind(5, row.flags);
    write.Bind(6, row.modified);
    write.Bind(7, row.added);
    if (has_parent)
      write.Bind(8, row.parent);
    else
      write.BindNull(8);
    write.Bind(9, NoteRowSum(row));
    if (int rc = write.Run()) return StatusFromSqlite(rc);
  }
  if (STATUS status = WriteItems(id, note.items)) return status;
  return MarkModified(header.note_class, key);
}

STATUS DatabaseFile::DeleteNote(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  return WriteTransaction([&] { return DeleteNoteLocked(id, leave_stub, now_key, header); });
}

STATUS DatabaseFile::DeleteNoteLocked(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header) {
  {
    Query query = connection_.Prepare(kSelectNoteHeader.For(sums_.summed));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, static_cast<int64_t>(id));
    if (STATUS status = ReadHeaderLocked(query, header)) return status;
  }
  if (header->deleted && leave_stub) return STATUS_NOTE_DELETED;
  if (STATUS status = WriteItems(id, {})) return status;
  int64_t key = 0;
  if (STATUS status = NextTimeKey(now_key, &key)) return status;
  if (leave_stub) {
    StoredNoteHeader stub = *header;
    stub.oid.Sequence += 1;
    stub.oid.SequenceTime = TimeFromKey(key);
    const UNID unid = UnidOf(stub.oid);
    const NoteRowColumns row = WrittenColumns(id, unid, stub, key, true, nullptr);
    Query update = connection_.Prepare(
        "UPDATE notes SET oid = ?2, modified = ?3, deleted = 1, parent = NULL, sum = ?4 WHERE id = ?1");
    if (!update.ok()) return StatusFromSqlite(update.prepare_result());
    update.Bind(1, row.id);
    update.Bind(2, row.oid);
    update.Bind(3, row.modified);
    update.Bind(4, NoteRowSum(row));
    if (int rc = update.Run()) return StatusFromSqlite(rc);
  } else {
    Query erase = connection_.Prepare("DELETE FROM notes WHERE id = ?1");
    if (!erase.ok()) return StatusFromSqlite(erase.prepare_result());
    erase.Bind(1, static_cast<int64_t>(id));
    if (int rc = erase.Run()) return StatusFromSqlite(rc);
  }
  return MarkModified(header->note_class, key);
}

STATUS DatabaseFile::ForEachNote(uint16_t class_mask, bool with_stubs, int64_t since_key,
                                 const std::function<STATUS(const StoredNoteHeader&)>& visit) {
  // Read the headers first, so `visit` may call back into this file.
  std::vector<StoredNoteHeader> headers;
  const bool all = since_key == kBeforeAllTimes;
  {
    std::lock_guard guard(lock_);
    Query query = connection_.Prepare((all ? kSelectNotes : kSelectNotesChanged).For(sums_.summed));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    if (!all) query.Bind(1, since_key);
    for (;;) {
      StoredNoteHeader header;
      STATUS status = ReadHeaderLocked(query, &header);
      if (status == STATUS_NOTE_NOT_FOUND) break;
      if (status) return status;
      if ((header.note_class & class_mask) != 0 && (!header.deleted || with_stubs)) headers.push_back(header);
    }
  }
  if (!all)
    std::sort(headers.begin(), headers.end(),
              [](const StoredNoteHeader& a, const StoredNoteHeader& b) { return a.id < b.id; });
  for (const StoredNoteHeader& header : headers) {
    if (STATUS status = visit(header)) return status;
  }
  return NOERROR;
}

STATUS DatabaseFile::NotesOfClass(uint16_t note_class, std::vector<StoredNoteHeader>* headers) {
  headers->clear();
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNotesOfClass.For(sums_.summed));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(note_class & ~NOTE_CLASS_DEFAULT));
  for (;;) {
    StoredNoteHeader header;
    STATUS status = ReadHeaderLocked(query, &header);
    if (status == STATUS_NOTE_NOT_FOUND) return NOERROR;
    if (status) return status;
    headers->push_back(header);
  }
}

STATUS DatabaseFile::CountNotes(uint16_t class_mask, uint32_t* count) {
  *count = 0;
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNotesInClasses.For(sums_.summed));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(class_mask));
  for (StoredNoteHeader header;; ++*count) {
    STATUS status = ReadHeaderLocked(query, &header);
    if (status == STATUS_NOTE_NOT_FOUND) return NOERROR;
    if (status) return status;
  }
}

STATUS DatabaseFile::ForEachItemNamed(
    std::string_view name, uint16_t class_mask,
    const std::function<STATUS(NOTEID id, const std::vector<uint8_t>& value)>& visit) {
  std::vector<std::pair<NOTEID, std::vector<uint8_t>>> found;
  {
    std::lock_guard guard(lock_);
    Query query = connection_.Prepare(kSelectItemsNamed.For(sums_.summed));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, name);
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
      NoteRowRead note;
      ItemRowRead item;
      if (!ReadNoteRow(query, 0, &note)) return Damaged(0);
      const auto id = static_cast<NOTEID>(note.columns.id);
      if (NoteRowFault(note, sums_.Required(note.columns.modified)) ||
          !ReadItemRow(query, kNoteRowColumnCount, id, &item) || ItemRowFault(item, note.has_sum))
        return Damaged(id);
      if ((note.columns.note_class & class_mask) == 0 || note.columns.deleted) continue;
      found.emplace_back(id, TypedValue(static_cast<uint16_t>(item.columns.type), item.columns.value));
    }
    if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  }
  for (const auto& [id, value] : found) {
    if (STATUS status = visit(id, value)) return status;
  }
  return NOERROR;
}

STATUS DatabaseFile::Children(const UNID& parent, std::vector<NOTEID>* ids) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("SELECT id FROM notes WHERE parent = ?1 AND deleted = 0 ORDER BY id");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, Bytes(&parent, sizeof parent));
  ids->clear();
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) ids->push_back(static_cast<NOTEID>(query.Int(0)));
  return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

// ----- objects -----

STATUS DatabaseFile::ObjectPut(std::span<const uint8_t> data, uint32_t* id) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("INSERT INTO objects(data) VALUES (?1)");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, data);
  if (int rc = query.Run()) return StatusFromSqlite(rc);
  *id = static_cast<uint32_t>(connection_.LastInsertId());
  return NOERROR;
}

STATUS DatabaseFile::ReadObject(const char* sql, uint32_t id, const std::function<void(const Query&)>& take) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(sql);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_OBJECT_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  take(query);
  return NOERROR;
}

STATUS DatabaseFile::ObjectGet(uint32_t id, std::vector<uint8_t>* data) {
  return ReadObject("SELECT data FROM objects WHERE id = ?1", id, [data](const Query& row) { *data = row.Blob(0); });
}

STATUS DatabaseFile::ObjectSize(uint32_t id, uint32_t* size) {
  return ReadObject("SELECT length(data) FROM objects WHERE id = ?1", id,
                    [size](const Query& row) { *size = static_cast<uint32_t>(row.Int(0)); });
}

STATUS DatabaseFile::ObjectDelete(uint32_t id) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("DELETE FROM objects WHERE id = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  if (int rc = query.Run()) return StatusFromSqlite(rc);
  return sqlite3_changes(connection_.get()) ? NOERROR : STATUS_OBJECT_NOT_FOUND;
}

STATUS DatabaseFile::PageUsage(uint32_t* allocated, uint32_t* free_pages, uint32_t* page_size) {
  std::lock_guard guard(lock_);
  const char* pragmas[] = {"PRAGMA page_count", "PRAGMA freelist_count", "PRAGMA page_size"};
  uint32_t* outputs[] = {allocated, free_pages, page_size};
  for (int i = 0; i < 3; ++i) {
    Query query = connection_.Prepare(pragmas[i]);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    int rc = query.Step();
    if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
    *outputs[i] = static_cast<uint32_t>(query.Int(0));
  }
  return NOERROR;
}

}  // namespace rivov

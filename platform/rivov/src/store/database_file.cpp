#include "store/database_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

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
  TableChecks checks;
  if (STATUS status = VerifySchema(file->connection_, &checks)) return status;
  if (checks.rows == RowChecks::kFull) {
    bool damaged = false;
    ForEachHeaderProblem(file->connection_, [&damaged](const std::string&) { damaged = true; });
    if (damaged) return file->Damaged(0);
  }
  if (STATUS status = file->LoadSumState(checks)) return status;
  *out = std::move(file);
  return NOERROR;
}

STATUS DatabaseFile::Create(const std::string& path, const DatabaseFileSeed& seed, bool replace,
                            std::unique_ptr<DatabaseFile>* out) {
  std::unique_ptr<StagedName> staged;
  if (STATUS status = StagedName::Make(path, replace, &staged)) return status;
  std::unique_ptr<DatabaseFile> file(new DatabaseFile(staged->path()));
  file->staged_ = std::move(staged);
  if (int rc = file->connection_.Open(file->path_, false)) return StatusFromSqlite(rc);
  if (STATUS status = file->Configure()) return status;
  {
    Transaction transaction(file->connection_);
    if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());
    if (STATUS status = CreateSchema(file->connection_)) return status;
    file->sums_ = SumRule{RowChecks::kFull, kBeforeAllTimes, kBeforeAllTimes, true};
    const std::pair<const char*, int64_t> integers[] = {
        {header_key::kFormat, kSchemaFormat},  {header_key::kClass, seed.db_class},
        {header_key::kCreated, seed.now_key},  {header_key::kClock, seed.now_key},
        {header_key::kNextNoteId, kNoteIdStep}, {header_key::kOptions, 0},
        {header_key::kNoteCount, 0},           {header_key::kNoteDigest, 0},
    };
    for (const auto& [key, value] : integers)
      if (STATUS status = file->SetIntLocked(key, value)) return status;
    DBREPLICAINFO replica{};
    replica.ID = seed.replica_id;
    const std::pair<const char*, std::span<const uint8_t>> blobs[] = {
        {header_key::kDbId, Bytes(&seed.db_id, sizeof(DBID))},
        {header_key::kReplicaInfo, Bytes(&replica, sizeof replica)},
        {header_key::kInfo, {}},
    };
    for (const auto& [key, value] : blobs)
      if (STATUS status = file->SetBlobLocked(key, value)) return status;
    if (int rc = transaction.Commit()) return StatusFromSqlite(rc);
  }
  *out = std::move(file);
  return NOERROR;
}

STATUS DatabaseFile::Publish() {
  std::lock_guard guard(lock_);
  if (!staged_) return STATUS_ARGUMENT_INVALID;
  // An open batch is committed first, and goes on in the file under its name.
  if (batch_ && !sqlite3_get_autocommit(connection_.get()))
    if (int rc = connection_.Run("COMMIT")) return StatusFromSqlite(rc);
  // Out of write-ahead logging, every committed page is in the file itself.
  {
    Query mode = connection_.Prepare("PRAGMA journal_mode=DELETE");
    if (!mode.ok()) return StatusFromSqlite(mode.prepare_result());
    if (mode.Step() != SQLITE_ROW || mode.Text(0) != "delete") return STATUS_DB_BUSY;
  }
  connection_.Close();
  const STATUS published = staged_->Publish();
  if (!published) {
    path_ = staged_->final_path();
    staged_.reset();
  }
  // After a failure the file is still there under its temporary name, until the instance goes.
  const STATUS reopened = Reopen();
  return published ? published : reopened;
}

STATUS DatabaseFile::Reopen() {
  if (int rc = connection_.Open(path_, false)) return StatusFromSqlite(rc);
  if (STATUS status = Configure()) return status;
  batch_writes_ = 0;
  return batch_ ? StatusFromSqlite(connection_.Run("BEGIN IMMEDIATE")) : NOERROR;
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

namespace {

// Header rows of a file with every check carry sums; older files have no such column.
constexpr const char* kSelectHeaderRow[] = {"SELECT key, value, NULL FROM header WHERE key = ?1",
                                            "SELECT key, value, sum FROM header WHERE key = ?1"};
constexpr const char* kWriteHeaderRow[] = {"INSERT OR REPLACE INTO header(key, value) VALUES (?1, ?2)",
                                           "INSERT OR REPLACE INTO header(key, value, sum) VALUES (?1, ?2, ?3)"};

}  // namespace

// Calls `take` with the header row of `key` (its columns key, value, sum) when there is
// one. A row of a file with every check must pass its own.
STATUS DatabaseFile::ReadHeaderValue(const char* key, const std::function<void(const Query&)>& take) {
  const bool checked = sums_.checks == RowChecks::kFull;
  Query query = connection_.Prepare(kSelectHeaderRow[checked]);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  const int rc = query.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
  HeaderRowRead row;
  if (checked && (!ReadHeaderRow(query, 0, &row) || HeaderRowFault(row))) return Damaged(0);
  take(query);
  return NOERROR;
}

STATUS DatabaseFile::GetIntLocked(const char* key, int64_t fallback, int64_t* value) {
  *value = fallback;
  return ReadHeaderValue(key, [value](const Query& row) { *value = row.Int(1); });
}

namespace {

// Writes the header row of `key` (an integer or bytes), with its sum in a file with every check.
template <typename Value>
STATUS WriteHeaderValue(Connection& connection, bool checked, const char* key, const Value& value) {
  Query query = connection.Prepare(kWriteHeaderRow[checked]);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, std::string_view(key));
  query.Bind(2, value);
  if (checked) query.Bind(3, HeaderRowSum(key, value));
  return StatusFromSqlite(query.Run());
}

}  // namespace

STATUS DatabaseFile::SetIntLocked(const char* key, int64_t value) {
  return WriteHeaderValue(connection_, sums_.checks == RowChecks::kFull, key, value);
}

STATUS DatabaseFile::SetBlobLocked(const char* key, std::span<const uint8_t> value) {
  return WriteHeaderValue(connection_, sums_.checks == RowChecks::kFull, key, value);
}

STATUS DatabaseFile::GetInt(const char* key, int64_t fallback, int64_t* value) {
  std::lock_guard guard(lock_);
  Checks();
  return GetIntLocked(key, fallback, value);
}

STATUS DatabaseFile::GetInts(std::span<const char* const> keys, int64_t fallback, std::span<int64_t> values) {
  if (values.size() < keys.size()) return STATUS_ARGUMENT_INVALID;
  std::lock_guard guard(lock_);
  Checks();
  // One value is one statement, already a moment of its own.
  std::optional<Transaction> read;
  if (keys.size() > 1) read.emplace(connection_, Transaction::kRead);
  if (read && read->begin_result()) return StatusFromSqlite(read->begin_result());
  for (size_t k = 0; k < keys.size(); ++k)
    if (STATUS status = GetIntLocked(keys[k], fallback, &values[k])) return status;
  return NOERROR;
}

// Header writes outside a save are transactions of their own, so a file without every
// check gets them first.
STATUS DatabaseFile::SetInt(const char* key, int64_t value) {
  std::lock_guard guard(lock_);
  return WriteTransaction([&] { return SetIntLocked(key, value); });
}

STATUS DatabaseFile::GetBlob(const char* key, std::vector<uint8_t>* value, bool* found) {
  std::lock_guard guard(lock_);
  Checks();
  value->clear();
  if (found) *found = false;
  return ReadHeaderValue(key, [&](const Query& row) {
    *value = row.Blob(1);
    if (found) *found = true;
  });
}

STATUS DatabaseFile::SetBlob(const char* key, std::span<const uint8_t> value) {
  std::lock_guard guard(lock_);
  return WriteTransaction([&] { return SetBlobLocked(key, value); });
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
#define NOTE_ROW_FROM_NOTES(SUM, DIGEST) NOTE_ROW_SELECT(SUM, DIGEST) " FROM notes "
// Every row of a whole walk is read and checked, whatever its class, so a damaged one is
// met rather than skipped. A walk of the notes changed since a time goes through the
// index of modification times (the caller puts them in id order); a text or blob put in
// place of a time sorts above every number, so such damage is met there too.
#define NOTES_ALL "ORDER BY id"
#define NOTES_CHANGED "WHERE modified > ?1 ORDER BY modified"
// A look-up of the notes of one class (the default bit aside) reads only their rows.
#define NOTES_OF_CLASS "WHERE deleted = 0 AND (class & 32767) = ?1 ORDER BY id"
#define NOTES_IN_CLASSES "WHERE deleted = 0 AND (class & ?1) != 0"
#define ITEMS_WHERE(CONDITION) \
  " FROM items i JOIN notes ON notes.id = i.note WHERE " CONDITION " ORDER BY notes.id, i.seq"
#define ITEMS_NAMED ITEMS_WHERE("i.name = ?1 COLLATE NOCASE")
#define ITEMS_OF_TYPE ITEMS_WHERE("i.type = ?1")
// A note's row, then one row per item in key order, by one statement in one read
// transaction: SQLite runs the parts of a UNION ALL one after the other, and the items of
// a note come in the order of the items table's key. The note row has NULL items; item
// rows have NULL note columns, so rows in any other order read as damage, never as data.
#define NOTE_WITH_ITEMS(NOTE_SUM, DIGEST, ITEM_SUM)                                                            \
  NOTE_ROW_SELECT(NOTE_SUM, DIGEST) ", NULL, NULL, NULL, NULL, NULL, NULL FROM notes WHERE id = ?1 UNION ALL " \
  "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, seq, name, flags, type, "    \
  "value, " ITEM_SUM " FROM items WHERE note = ?1"
#define ITEM_COLUMNS(SUM) ", i.seq, i.name, i.flags, i.type, i.value, " SUM

// A statement in its forms for files without checks, with row sums, and with every check.
struct Statement {
  const char* forms[3];
  const char* For(RowChecks checks) const { return forms[static_cast<int>(checks)]; }
};
#define NOTE_STATEMENT(REST)                                                                       \
  Statement {                                                                                      \
    {NOTE_ROW_FROM_NOTES("NULL", "NULL") REST, NOTE_ROW_FROM_NOTES("notes.sum", "NULL") REST,      \
     NOTE_ROW_FROM_NOTES("notes.sum", "notes.items_sum") REST}                                     \
  }

const Statement kSelectNoteHeader = NOTE_STATEMENT("WHERE id = ?1");
const Statement kSelectNoteByUnid = NOTE_STATEMENT("WHERE unid = ?1");
const Statement kSelectNotes = NOTE_STATEMENT(NOTES_ALL);
const Statement kSelectNotesChanged = NOTE_STATEMENT(NOTES_CHANGED);
const Statement kSelectNotesOfClass = NOTE_STATEMENT(NOTES_OF_CLASS);
const Statement kSelectNotesInClasses = NOTE_STATEMENT(NOTES_IN_CLASSES);
const Statement kSelectNoteWithItems = {{NOTE_WITH_ITEMS("NULL", "NULL", "NULL"),
                                         NOTE_WITH_ITEMS("notes.sum", "NULL", "sum"),
                                         NOTE_WITH_ITEMS("notes.sum", "notes.items_sum", "sum")}};
#define ITEM_STATEMENT(REST)                                                        \
  Statement {                                                                       \
    {NOTE_ROW_SELECT("NULL", "NULL") ITEM_COLUMNS("NULL") REST,                     \
     NOTE_ROW_SELECT("notes.sum", "NULL") ITEM_COLUMNS("i.sum") REST,               \
     NOTE_ROW_SELECT("notes.sum", "notes.items_sum") ITEM_COLUMNS("i.sum") REST}    \
  }
const Statement kSelectItemsNamed = ITEM_STATEMENT(ITEMS_NAMED);
const Statement kSelectItemsOfType = ITEM_STATEMENT(ITEMS_OF_TYPE);

}  // namespace

STATUS DatabaseFile::LoadSumState(TableChecks checks) {
  sums_ = SumRule{checks.rows, kBeforeAllTimes, kBeforeAllTimes, checks.object_sums};
  if (!checks.Complete()) {
    Query version = connection_.Prepare("PRAGMA schema_version");
    schema_version_ = version.ok() && version.Step() == SQLITE_ROW ? version.Int(0) : -1;
  }
  if (checks.rows == RowChecks::kNone) return NOERROR;
  if (STATUS status = GetIntLocked(header_key::kSumsFrom, kBeforeAllTimes, &sums_.sums_after)) return status;
  return checks.rows == RowChecks::kFull
             ? GetIntLocked(header_key::kDigestsFrom, kBeforeAllTimes, &sums_.digests_after)
             : NOERROR;
}

// What the file's rows carry now: a file without every check may have got them from
// another connection since this one last looked (its schema then changed).
RowChecks DatabaseFile::Checks() {
  if (sums_.checks == RowChecks::kFull && sums_.object_sums) return sums_.checks;
  Query version = connection_.Prepare("PRAGMA schema_version");
  const int64_t now = version.ok() && version.Step() == SQLITE_ROW ? version.Int(0) : -1;
  version.Reset();
  TableChecks checks;
  if (now != schema_version_ && VerifySchema(connection_, &checks) == NOERROR) LoadSumState(checks);
  return sums_.checks;
}

// A file made before it had every check gets them at its first write: row sums first
// (from the time of the file's clock), then item digests and header sums, and the count
// and digest of its note rows; rows written until then keep what they had. Its objects,
// never written again, get their sums at once.
STATUS DatabaseFile::EnsureChecks() {
  if (Checks() == RowChecks::kFull && sums_.object_sums) return NOERROR;
  if (sums_.checks != RowChecks::kFull) {
    int64_t clock = 0;
    if (STATUS status = GetIntLocked(header_key::kClock, 0, &clock)) return status;
    if (sums_.checks == RowChecks::kNone) {
      if (STATUS status = AddRowSums(connection_)) return status;
      if (STATUS status = SetIntLocked(header_key::kSumsFrom, clock)) return status;
    }
    if (STATUS status = AddDigests(connection_)) return status;
    sums_.checks = RowChecks::kFull;
    if (STATUS status = AddChecksToRows()) return status;
    if (STATUS status = SetIntLocked(header_key::kDigestsFrom, clock)) return status;
  }
  if (STATUS status = AddObjectSums(connection_)) return status;
  if (STATUS status = SumObjects()) return status;
  if (STATUS status = SetIntLocked(header_key::kFormat, kSchemaFormat)) return status;
  return LoadSumState({RowChecks::kFull, true});
}

// Gives every object of a file that just got object sums its sum.
STATUS DatabaseFile::SumObjects() {
  std::vector<int64_t> ids;
  {
    Query query = connection_.Prepare("SELECT id FROM objects");
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) ids.push_back(query.Int(0));
    if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  }
  Query read = connection_.Prepare("SELECT data FROM objects WHERE id = ?1");
  Query write = connection_.Prepare("UPDATE objects SET sum = ?2 WHERE id = ?1");
  if (!read.ok() || !write.ok()) return StatusFromSqlite(read.ok() ? write.prepare_result() : read.prepare_result());
  for (int64_t id : ids) {
    read.Bind(1, id);
    if (read.Step() != SQLITE_ROW) return Damaged(0);
    write.Bind(1, id);
    write.Bind(2, ObjectRowSum(id, read.BlobView(0)));
    read.Reset();
    if (int rc = write.Run()) return StatusFromSqlite(rc);
    write.Reset();
  }
  return NOERROR;
}

// The header of a file that just got every check: sums on its rows, the keys such a file
// always holds, the count and digest of its note rows, and its format.
STATUS DatabaseFile::AddChecksToRows() {
  std::vector<std::pair<std::string, int64_t>> sums;
  {
    Query rows = connection_.Prepare("SELECT key, value, sum FROM header");
    if (!rows.ok()) return StatusFromSqlite(rows.prepare_result());
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      HeaderRowRead row;
      if (!ReadHeaderRow(rows, 0, &row)) return Damaged(0);
      sums.emplace_back(row.key, HeaderRowSum(row));
    }
    if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  }
  Query write = connection_.Prepare("UPDATE header SET sum = ?2 WHERE key = ?1");
  if (!write.ok()) return StatusFromSqlite(write.prepare_result());
  for (const auto& [key, sum] : sums) {
    write.Bind(1, std::string_view(key));
    write.Bind(2, sum);
    if (int rc = write.Run()) return StatusFromSqlite(rc);
    write.Reset();
  }
  int64_t options = 0, count = 0, digest = 0;
  bool has_info = false;
  if (STATUS status = GetIntLocked(header_key::kOptions, 0, &options)) return status;
  if (STATUS status = ReadHeaderValue(header_key::kInfo, [&has_info](const Query&) { has_info = true; }))
    return status;
  if (STATUS status = CountNoteRows(&count, &digest)) return status;
  const std::pair<const char*, int64_t> integers[] = {{header_key::kOptions, options},
                                                      {header_key::kNoteCount, count},
                                                      {header_key::kNoteDigest, digest}};
  for (const auto& [key, value] : integers)
    if (STATUS status = SetIntLocked(key, value)) return status;
  return has_info ? NOERROR : SetBlobLocked(header_key::kInfo, {});
}

// The count and combined digest parts of every note row, read one by one.
STATUS DatabaseFile::CountNoteRows(int64_t* count, int64_t* digest) {
  *count = 0;
  *digest = 0;
  Query query = connection_.Prepare(kSelectNotes.For(sums_.checks));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    NoteRowRead row;
    if (!ReadNoteRow(query, 0, &row, true)) return Damaged(0);
    ++*count;
    *digest ^= NoteDigestPart(row);
  }
  return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

// Keeps the header's count and digest of note rows with a save or delete.
STATUS DatabaseFile::ChangeNoteRows(int64_t count_change, int64_t digest_change) {
  int64_t values[2] = {};
  const char* keys[] = {header_key::kNoteCount, header_key::kNoteDigest};
  for (int k = 0; k < 2; ++k)
    if (STATUS status = GetIntLocked(keys[k], 0, &values[k])) return status;
  if (STATUS status = SetIntLocked(header_key::kNoteCount, values[0] + count_change)) return status;
  return SetIntLocked(header_key::kNoteDigest, values[1] ^ digest_change);
}

// Runs `body` as one write transaction of a file whose rows have every check; the check
// state is restored when the transaction does not commit.
STATUS DatabaseFile::WriteTransaction(const std::function<STATUS()>& body) {
  {
    Transaction transaction(connection_);
    if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());
    const SumRule before = sums_;
    STATUS status = EnsureChecks();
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
  if (batch_ && connection_.get() && !sqlite3_get_autocommit(connection_.get())) connection_.Run("COMMIT");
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

// A note row's columns as SaveNote and DeleteNote write them, with the digest of the item
// rows written with it.
NoteRowColumns WrittenColumns(NOTEID id, const UNID& unid, const StoredNoteHeader& header, int64_t modified,
                              bool deleted, const UNID* parent, int64_t items_digest) {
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
  row.has_items_digest = true;
  row.items_digest = items_digest;
  return row;
}

// The item rows of note `id` and their sums.
void ItemRows(NOTEID id, const std::vector<StoredItem>& items, std::vector<ItemRowColumns>* rows,
              std::vector<int64_t>* sums) {
  rows->reserve(items.size());
  sums->reserve(items.size());
  for (const StoredItem& item : items) {
    rows->push_back({id, static_cast<int64_t>(rows->size()), item.name, item.flags, item.type(), item.data()});
    sums->push_back(ItemRowSum(rows->back()));
  }
}

}  // namespace

STATUS DatabaseFile::ReadHeaderLocked(Query& query, StoredNoteHeader* header, NoteRowFacts* facts) {
  int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_NOTE_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  NoteRowRead row;
  if (!ReadNoteRow(query, 0, &row))
    return Damaged(query.Type(0) == SQLITE_INTEGER ? static_cast<NOTEID>(query.Int(0)) : 0);
  const NoteRowColumns& columns = row.columns;
  if (NoteRowFault(row, sums_)) return Damaged(static_cast<NOTEID>(columns.id));
  header->id = static_cast<NOTEID>(columns.id);
  std::memcpy(&header->oid, columns.oid.data(), sizeof(ORIGINATORID));
  header->note_class = static_cast<uint16_t>(columns.note_class);
  header->flags = static_cast<uint16_t>(columns.flags);
  header->modified = TimeFromKey(columns.modified);
  header->added = TimeFromKey(columns.added);
  header->deleted = columns.deleted != 0;
  if (facts)
    *facts = {row.has_sum, columns.has_items_digest, columns.items_digest, NoteDigestPart(row)};
  return NOERROR;
}

STATUS DatabaseFile::ReadHeader(NOTEID id, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteHeader.For(Checks()));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  return ReadHeaderLocked(query, header);
}

STATUS DatabaseFile::FindByUnid(const UNID& unid, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteByUnid.For(Checks()));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, Bytes(&unid, sizeof unid));
  STATUS status = ReadHeaderLocked(query, header);
  return status == STATUS_NOTE_NOT_FOUND ? STATUS_NOT_FOUND : status;
}

STATUS DatabaseFile::ReadNote(NOTEID id, StoredNote* note) {
  std::lock_guard guard(lock_);
  Checks();
  return ReadNoteLocked(id, note);
}

STATUS DatabaseFile::ReadNotes(std::span<const NOTEID> ids, std::vector<StoredNote>* notes) {
  notes->clear();
  notes->reserve(ids.size());
  std::lock_guard guard(lock_);
  Checks();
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
// A note row with an item digest must have the item rows it names, no fewer.
STATUS DatabaseFile::ReadNoteLocked(NOTEID id, StoredNote* note) {
  Query query = connection_.Prepare(kSelectNoteWithItems.For(sums_.checks));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  NoteRowFacts read;
  if (STATUS status = ReadHeaderLocked(query, &note->header, &read)) return status;
  note->items.clear();
  std::vector<int64_t>& sums = item_sums_;
  sums.clear();
  // Items are numbered from 0 without a gap, so a lost row shows too.
  int rc;
  for (int64_t seq = 0; (rc = query.Step()) == SQLITE_ROW; ++seq) {
    ItemRowRead row;
    if (!ReadItemRow(query, kNoteRowColumnCount, id, &row) || row.columns.seq != seq ||
        ItemRowFault(row, read.has_sum))
      return Damaged(id);
    sums.push_back(row.sum);
    StoredItem& item = note->items.emplace_back();
    item.name = row.columns.name;
    item.flags = static_cast<uint16_t>(row.columns.flags);
    item.value = TypedValue(static_cast<uint16_t>(row.columns.type), row.columns.value);
  }
  if (rc != SQLITE_DONE) return StatusFromSqlite(rc);
  if (read.has_items_digest && ItemsDigest(sums) != read.items_digest) return Damaged(id);
  return NOERROR;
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
STATUS DatabaseFile::WriteItems(NOTEID id, const std::vector<ItemRowColumns>& rows, const std::vector<int64_t>& sums) {
  std::vector<bool> kept(rows.size(), false);
  if (STATUS status = FindKeptItemRows(rows, sums, &kept)) return status;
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
    write.Bind(7, sums[i]);
    if (int rc = write.Run()) return StatusFromSqlite(rc);
    write.Reset();
  }
  return NOERROR;
}

// Marks the rows whose stored row is byte for byte the same, with the sum they would get.
STATUS DatabaseFile::FindKeptItemRows(const std::vector<ItemRowColumns>& rows, const std::vector<int64_t>& sums,
                                      std::vector<bool>* kept) {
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
                                        query.Int(5) == sums[static_cast<size_t>(seq)];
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
  NoteRowFacts existing_row;
  const UNID unid = UnidOf(note.header.oid);
  bool replacing = false;
  {
    Query query = connection_.Prepare(kSelectNoteByUnid.For(sums_.checks));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, Bytes(&unid, sizeof unid));
    STATUS status = ReadHeaderLocked(query, &existing, &existing_row);
    if (status && status != STATUS_NOTE_NOT_FOUND) return status;
    replacing = status == NOERROR;
  }
  // Every write moves the modified key, so another key means another saver; a delete is
  // such a write, and one that left no stub leaves no row at all. Either way the version
  // the saver read is gone, and the save would bring back what another removed.
  if (options.read_modified && (!replacing || TimeKey(existing.modified) != *options.read_modified))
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
  std::vector<ItemRowColumns> items;
  std::vector<int64_t> item_sums;
  ItemRows(id, note.items, &items, &item_sums);
  int64_t sum = 0;
  {
    const NoteRowColumns row =
        WrittenColumns(id, unid, header, key, false, has_parent ? &parent : nullptr, ItemsDigest(item_sums));
    sum = NoteRowSum(row);
    Query write = connection_.Prepare(
        "INSERT OR REPLACE INTO notes(id, unid, oid, class, flags, modified, added, deleted, parent, sum, "
        "items_sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10)");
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
    write.Bind(9, sum);
    write.Bind(10, row.items_digest);
    if (int rc = write.Run()) return StatusFromSqlite(rc);
  }
  if (STATUS status = WriteItems(id, items, item_sums)) return status;
  if (STATUS status = ChangeNoteRows(replacing ? 0 : 1, (replacing ? existing_row.digest_part : 0) ^ sum))
    return status;
  return MarkModified(header.note_class, key);
}

STATUS DatabaseFile::DeleteNote(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  return WriteTransaction([&] { return DeleteNoteLocked(id, leave_stub, now_key, header); });
}

STATUS DatabaseFile::DeleteNoteLocked(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header) {
  NoteRowFacts stored;
  {
    Query query = connection_.Prepare(kSelectNoteHeader.For(sums_.checks));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, static_cast<int64_t>(id));
    if (STATUS status = ReadHeaderLocked(query, header, &stored)) return status;
  }
  if (header->deleted && leave_stub) return STATUS_NOTE_DELETED;
  if (STATUS status = WriteItems(id, {}, {})) return status;
  int64_t key = 0;
  if (STATUS status = NextTimeKey(now_key, &key)) return status;
  if (leave_stub) {
    StoredNoteHeader stub = *header;
    stub.oid.Sequence += 1;
    stub.oid.SequenceTime = TimeFromKey(key);
    const UNID unid = UnidOf(stub.oid);
    const NoteRowColumns row = WrittenColumns(id, unid, stub, key, true, nullptr, ItemsDigest({}));
    const int64_t sum = NoteRowSum(row);
    Query update = connection_.Prepare(
        "UPDATE notes SET oid = ?2, modified = ?3, deleted = 1, parent = NULL, sum = ?4, items_sum = ?5 "
        "WHERE id = ?1");
    if (!update.ok()) return StatusFromSqlite(update.prepare_result());
    update.Bind(1, row.id);
    update.Bind(2, row.oid);
    update.Bind(3, row.modified);
    update.Bind(4, sum);
    update.Bind(5, row.items_digest);
    if (int rc = update.Run()) return StatusFromSqlite(rc);
    if (STATUS status = ChangeNoteRows(0, stored.digest_part ^ sum)) return status;
  } else {
    Query erase = connection_.Prepare("DELETE FROM notes WHERE id = ?1");
    if (!erase.ok()) return StatusFromSqlite(erase.prepare_result());
    erase.Bind(1, static_cast<int64_t>(id));
    if (int rc = erase.Run()) return StatusFromSqlite(rc);
    if (STATUS status = ChangeNoteRows(-1, stored.digest_part)) return status;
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
    const RowChecks checks = Checks();
    // The walk and the header's count and digest are read as of one moment.
    Transaction read(connection_, Transaction::kRead);
    if (read.begin_result()) return StatusFromSqlite(read.begin_result());
    Query query = connection_.Prepare((all ? kSelectNotes : kSelectNotesChanged).For(checks));
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    if (!all) query.Bind(1, since_key);
    int64_t count = 0, digest = 0;
    for (;; ++count) {
      StoredNoteHeader header;
      NoteRowFacts row;
      STATUS status = ReadHeaderLocked(query, &header, &row);
      if (status == STATUS_NOTE_NOT_FOUND) break;
      if (status) return status;
      digest ^= row.digest_part;
      if ((header.note_class & class_mask) != 0 && (!header.deleted || with_stubs)) headers.push_back(header);
    }
    if (all && checks == RowChecks::kFull) {
      int64_t kept[2] = {};
      const char* const keys[] = {header_key::kNoteCount, header_key::kNoteDigest};
      for (int k = 0; k < 2; ++k)
        if (STATUS status = GetIntLocked(keys[k], 0, &kept[k])) return status;
      if (kept[0] != count || kept[1] != digest) return Damaged(0);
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
  Query query = connection_.Prepare(kSelectNotesOfClass.For(Checks()));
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
  Query query = connection_.Prepare(kSelectNotesInClasses.For(Checks()));
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(class_mask));
  for (StoredNoteHeader header;; ++*count) {
    STATUS status = ReadHeaderLocked(query, &header);
    if (status == STATUS_NOTE_NOT_FOUND) return NOERROR;
    if (status) return status;
  }
}

STATUS DatabaseFile::ForEachItemNamed(std::string_view name, uint16_t class_mask, const ItemVisitor& visit) {
  return ForEachItemWhere(kSelectItemsNamed.forms, [name](Query& query) { query.Bind(1, name); }, class_mask, visit);
}

STATUS DatabaseFile::ForEachItemOfType(uint16_t type, uint16_t class_mask, const ItemVisitor& visit) {
  return ForEachItemWhere(kSelectItemsOfType.forms, [type](Query& query) { query.Bind(1, int64_t{type}); }, class_mask,
                          visit);
}

// The items the statement selects once `bind` has given it its parameters.
STATUS DatabaseFile::ForEachItemWhere(const char* const (&forms)[3], const std::function<void(Query&)>& bind,
                                      uint16_t class_mask, const ItemVisitor& visit) {
  std::vector<std::pair<NOTEID, std::vector<uint8_t>>> found;
  {
    std::lock_guard guard(lock_);
    Query query = connection_.Prepare(forms[static_cast<int>(Checks())]);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    bind(query);
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
      NoteRowRead note;
      ItemRowRead item;
      if (!ReadNoteRow(query, 0, &note)) return Damaged(0);
      const auto id = static_cast<NOTEID>(note.columns.id);
      if (NoteRowFault(note, sums_) ||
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

namespace {

// Object ids are 32-bit: the items naming them hold four bytes.
constexpr int64_t kObjectIdLimit = UINT32_MAX;

}  // namespace

// The id is chosen here rather than by SQLite, so the sum written with the bytes covers it.
STATUS DatabaseFile::ObjectPut(std::span<const uint8_t> data, uint32_t* id) {
  std::lock_guard guard(lock_);
  return WriteTransaction([&] {
    Query last = connection_.Prepare("SELECT ifnull(max(id), 0) FROM objects");
    if (!last.ok()) return StatusFromSqlite(last.prepare_result());
    if (int rc = last.Step(); rc != SQLITE_ROW) return StatusFromSqlite(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    const int64_t next = last.Int(0) + 1;
    last.Reset();
    if (next < 1 || next > kObjectIdLimit) return Damaged(0);  // an id the platform never writes
    Query query = connection_.Prepare("INSERT INTO objects(id, data, sum) VALUES (?1, ?2, ?3)");
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, next);
    query.Bind(2, data);
    query.Bind(3, ObjectRowSum(next, data));
    if (int rc = query.Run()) return StatusFromSqlite(rc);
    *id = static_cast<uint32_t>(next);
    return STATUS(NOERROR);
  });
}

// An object's bytes and sum (NULL in a file without object sums) as one row.
STATUS DatabaseFile::ObjectGet(uint32_t id, std::vector<uint8_t>* data) {
  static constexpr const char* kSelect[] = {"SELECT data, NULL FROM objects WHERE id = ?1",
                                            "SELECT data, sum FROM objects WHERE id = ?1"};
  std::lock_guard guard(lock_);
  Checks();
  Query query = connection_.Prepare(kSelect[sums_.object_sums]);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  const int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_OBJECT_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  if (ObjectRowFault(query, 0, id, sums_.object_sums)) return Damaged(0);
  *data = query.Blob(0);
  return NOERROR;
}

STATUS DatabaseFile::ObjectSize(uint32_t id, uint32_t* size) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare("SELECT length(data) FROM objects WHERE id = ?1");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  const int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_OBJECT_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  *size = static_cast<uint32_t>(query.Int(0));
  return NOERROR;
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

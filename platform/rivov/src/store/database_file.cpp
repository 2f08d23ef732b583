#include "store/database_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>

#include "rivov/db.h"
#include "rivov/status.h"
#include "store/file_check.h"
#include "store/parent_ref.h"
#include "store/schema.h"
#include "store/time_key.h"

namespace rivov {

namespace {

// Note ids are handed out in steps of 4 below the deleted-note bit.
constexpr NOTEID kNoteIdStep = 4;
constexpr NOTEID kNoteIdLimit = 0x7FFFFFF0u;

bool IsPlainNoteId(NOTEID id) { return id != 0 && id < kNoteIdLimit; }

std::span<const uint8_t> Bytes(const void* data, size_t size) {
  return std::span<const uint8_t>(static_cast<const uint8_t*>(data), size);
}

// Whether the columns of a row hold the kinds of value the platform writes there.
bool ColumnsAre(const Query& row, std::initializer_list<int> types) {
  int column = 0;
  for (int type : types) {
    if (row.Type(column++) != type) return false;
  }
  return true;
}

// An item row's value (its type and value columns from `first`) as notes hold it.
std::vector<uint8_t> ItemValue(const Query& row, int first) {
  return TypedValue(static_cast<uint16_t>(row.Int(first)), row.BlobView(first + 1));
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
  if (STATUS status = VerifySchema(file->connection_)) return status;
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
  *out = std::move(file);
  return NOERROR;
}

STATUS DatabaseFile::Configure() {
  // WAL keeps the last committed version readable when a writer dies mid-save; NORMAL
  // sync is durable against a killed process (not against power loss).
  if (int rc = connection_.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF"))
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

// ----- notes -----

namespace {
// The columns ReadHeaderLocked reads, in its order.
#define NOTE_HEADER_COLUMNS "SELECT id, oid, class, flags, modified, added, deleted FROM notes "
constexpr const char* kSelectNoteHeader = NOTE_HEADER_COLUMNS "WHERE id = ?1";
constexpr const char* kSelectNoteByUnid = NOTE_HEADER_COLUMNS "WHERE unid = ?1";
// Rows that cannot be read are always selected, so a walk meets them instead of
// skipping them.
constexpr const char* kSelectNotesChanged = NOTE_HEADER_COLUMNS
    "WHERE ((class & ?1) != 0 AND modified > ?2 AND (deleted = 0 OR ?3)) OR NOT " NOTE_ROW_READABLE " ORDER BY id";
}  // namespace

STATUS DatabaseFile::ReadHeaderLocked(Query& query, StoredNoteHeader* header) {
  int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_NOTE_NOT_FOUND;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  if (!ColumnsAre(query, {SQLITE_INTEGER, SQLITE_BLOB, SQLITE_INTEGER, SQLITE_INTEGER, SQLITE_INTEGER,
                          SQLITE_INTEGER, SQLITE_INTEGER}))
    return STATUS_DB_DAMAGED;
  auto oid = query.BlobView(1);
  if (oid.size() != sizeof(ORIGINATORID)) return STATUS_DB_DAMAGED;
  header->id = static_cast<NOTEID>(query.Int(0));
  std::memcpy(&header->oid, oid.data(), sizeof(ORIGINATORID));
  header->note_class = static_cast<uint16_t>(query.Int(2));
  header->flags = static_cast<uint16_t>(query.Int(3));
  header->modified = TimeFromKey(query.Int(4));
  header->added = TimeFromKey(query.Int(5));
  header->deleted = query.Int(6) != 0;
  return NOERROR;
}

STATUS DatabaseFile::ReadHeader(NOTEID id, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteHeader);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, static_cast<int64_t>(id));
  return ReadHeaderLocked(query, header);
}

STATUS DatabaseFile::FindByUnid(const UNID& unid, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Query query = connection_.Prepare(kSelectNoteByUnid);
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  query.Bind(1, Bytes(&unid, sizeof unid));
  STATUS status = ReadHeaderLocked(query, header);
  return status == STATUS_NOTE_NOT_FOUND ? STATUS_NOT_FOUND : status;
}

STATUS DatabaseFile::ReadNote(NOTEID id, StoredNote* note) {
  std::lock_guard guard(lock_);
  // One read transaction, so header and items come from the same committed version.
  Transaction read(connection_, Transaction::kRead);
  if (read.begin_result()) return StatusFromSqlite(read.begin_result());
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

int64_t DatabaseFile::WriteCount() {
  std::lock_guard guard(lock_);
  return sqlite3_total_changes(connection_.get());
}

STATUS DatabaseFile::ReadNoteLocked(NOTEID id, StoredNote* note) {
  {
    Query query = connection_.Prepare(kSelectNoteHeader);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, static_cast<int64_t>(id));
    if (STATUS status = ReadHeaderLocked(query, &note->header)) return status;
  }
  note->items.clear();
  if (note->header.deleted) return NOERROR;
  Query items = connection_.Prepare("SELECT name, flags, type, value FROM items WHERE note = ?1 ORDER BY seq");
  if (!items.ok()) return StatusFromSqlite(items.prepare_result());
  items.Bind(1, static_cast<int64_t>(id));
  int rc;
  while ((rc = items.Step()) == SQLITE_ROW) {
    if (!ColumnsAre(items, {SQLITE_TEXT, SQLITE_INTEGER, SQLITE_INTEGER, SQLITE_BLOB})) return STATUS_DB_DAMAGED;
    StoredItem& item = note->items.emplace_back();
    item.name = items.Text(0);
    item.flags = static_cast<uint16_t>(items.Int(1));
    item.value = ItemValue(items, 2);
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

STATUS DatabaseFile::WriteItems(NOTEID id, const std::vector<StoredItem>& items) {
  {
    Query clear = connection_.Prepare("DELETE FROM items WHERE note = ?1");
    if (!clear.ok()) return StatusFromSqlite(clear.prepare_result());
    clear.Bind(1, static_cast<int64_t>(id));
    if (int rc = clear.Run()) return StatusFromSqlite(rc);
  }
  Query insert = connection_.Prepare(
      "INSERT INTO items(note, seq, name, flags, type, value) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!insert.ok()) return StatusFromSqlite(insert.prepare_result());
  int64_t seq = 0;
  for (const StoredItem& item : items) {
    insert.Bind(1, static_cast<int64_t>(id));
    insert.Bind(2, seq++);
    insert.Bind(3, std::string_view(item.name));
    insert.Bind(4, static_cast<int64_t>(item.flags));
    insert.Bind(5, static_cast<int64_t>(item.type()));
    insert.Bind(6, item.value.size() > 2 ? std::span<const uint8_t>(item.value).subspan(2) : std::span<const uint8_t>());
    if (int rc = insert.Run()) return StatusFromSqlite(rc);
    insert.Reset();
  }
  return NOERROR;
}

STATUS DatabaseFile::MarkModified(uint16_t note_class, int64_t key) {
  bool data = (note_class & NOTE_CLASS_DOCUMENT) != 0;
  return SetIntLocked(data ? header_key::kDataModified : header_key::kDesignModified, key);
}

STATUS DatabaseFile::SaveNote(StoredNote& note, NOTEID requested_id, int64_t now_key) {
  std::lock_guard guard(lock_);
  Transaction transaction(connection_);
  if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());

  StoredNoteHeader existing;
  const UNID unid = UnidOf(note.header.oid);
  bool replacing = false;
  {
    Query query = connection_.Prepare(kSelectNoteByUnid);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, Bytes(&unid, sizeof unid));
    STATUS status = ReadHeaderLocked(query, &existing);
    if (status && status != STATUS_NOTE_NOT_FOUND) return status;
    replacing = status == NOERROR;
  }
  NOTEID id = 0;
  if (STATUS status = ChooseNoteId(requested_id, replacing ? &existing : nullptr, &id)) return status;
  int64_t key = 0;
  if (STATUS status = NextTimeKey(now_key, &key)) return status;

  StoredNoteHeader& header = note.header;
  header.id = id;
  header.oid.Sequence = std::max(replacing ? existing.oid.Sequence : 0u, header.oid.Sequence) + 1;
  header.oid.SequenceTime = TimeFromKey(key);
  header.modified = header.oid.SequenceTime;
  header.added = replacing && !existing.deleted ? existing.added : header.modified;
  header.deleted = false;

  UNID parent;
  bool has_parent = ParentFromItems(note.items, &parent);
  {
    Query write = connection_.Prepare(
        "INSERT OR REPLACE INTO notes(id, unid, oid, class, flags, modified, added, deleted, parent) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)");
    if (!write.ok()) return StatusFromSqlite(write.prepare_result());
    write.Bind(1, static_cast<int64_t>(id));
    write.Bind(2, Bytes(&unid, sizeof unid));
    write.Bind(3, Bytes(&header.oid, sizeof header.oid));
    write.Bind(4, static_cast<int64_t>(header.note_class));
    write.Bind(5, static_cast<int64_t>(header.flags));
    write.Bind(6, key);
    write.Bind(7, TimeKey(header.added));
    if (has_parent)
      write.Bind(8, Bytes(&parent, sizeof parent));
    else
      write.BindNull(8);
    if (int rc = write.Run()) return StatusFromSqlite(rc);
  }
  if (STATUS status = WriteItems(id, note.items)) return status;
  if (STATUS status = MarkModified(header.note_class, key)) return status;
  return StatusFromSqlite(transaction.Commit());
}

STATUS DatabaseFile::DeleteNote(NOTEID id, bool leave_stub, int64_t now_key, StoredNoteHeader* header) {
  std::lock_guard guard(lock_);
  Transaction transaction(connection_);
  if (transaction.begin_result()) return StatusFromSqlite(transaction.begin_result());
  {
    Query query = connection_.Prepare(kSelectNoteHeader);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, static_cast<int64_t>(id));
    if (STATUS status = ReadHeaderLocked(query, header)) return status;
  }
  if (header->deleted && leave_stub) return STATUS_NOTE_DELETED;
  if (STATUS status = WriteItems(id, {})) return status;
  int64_t key = 0;
  if (STATUS status = NextTimeKey(now_key, &key)) return status;
  if (leave_stub) {
    ORIGINATORID oid = header->oid;
    oid.Sequence += 1;
    oid.SequenceTime = TimeFromKey(key);
    Query stub = connection_.Prepare(
        "UPDATE notes SET oid = ?2, modified = ?3, deleted = 1, parent = NULL WHERE id = ?1");
    if (!stub.ok()) return StatusFromSqlite(stub.prepare_result());
    stub.Bind(1, static_cast<int64_t>(id));
    stub.Bind(2, Bytes(&oid, sizeof oid));
    stub.Bind(3, key);
    if (int rc = stub.Run()) return StatusFromSqlite(rc);
  } else {
    Query erase = connection_.Prepare("DELETE FROM notes WHERE id = ?1");
    if (!erase.ok()) return StatusFromSqlite(erase.prepare_result());
    erase.Bind(1, static_cast<int64_t>(id));
    if (int rc = erase.Run()) return StatusFromSqlite(rc);
  }
  if (STATUS status = MarkModified(header->note_class, key)) return status;
  return StatusFromSqlite(transaction.Commit());
}

STATUS DatabaseFile::ForEachNote(uint16_t class_mask, bool with_stubs, int64_t since_key,
                                 const std::function<STATUS(const StoredNoteHeader&)>& visit) {
  // Read the headers first, so `visit` may call back into this file.
  std::vector<StoredNoteHeader> headers;
  {
    std::lock_guard guard(lock_);
    Query query = connection_.Prepare(kSelectNotesChanged);
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, static_cast<int64_t>(class_mask));
    query.Bind(2, since_key);
    query.Bind(3, static_cast<int64_t>(with_stubs));
    for (;;) {
      StoredNoteHeader header;
      STATUS status = ReadHeaderLocked(query, &header);
      if (status == STATUS_NOTE_NOT_FOUND) break;
      if (status) return status;
      headers.push_back(header);
    }
  }
  for (const StoredNoteHeader& header : headers) {
    if (STATUS status = visit(header)) return status;
  }
  return NOERROR;
}

STATUS DatabaseFile::ForEachItemNamed(
    std::string_view name, uint16_t class_mask,
    const std::function<STATUS(NOTEID id, const std::vector<uint8_t>& value)>& visit) {
  std::vector<std::pair<NOTEID, std::vector<uint8_t>>> found;
  {
    std::lock_guard guard(lock_);
    Query query = connection_.Prepare(
        "SELECT n.id, i.type, i.value, n.class, n.deleted FROM items i JOIN notes n ON n.id = i.note "
        "WHERE i.name = ?1 COLLATE NOCASE AND (((n.class & ?2) != 0 AND n.deleted = 0) OR "
        "typeof(n.class) != 'integer' OR typeof(n.deleted) != 'integer') ORDER BY n.id, i.seq");
    if (!query.ok()) return StatusFromSqlite(query.prepare_result());
    query.Bind(1, name);
    query.Bind(2, static_cast<int64_t>(class_mask));
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
      if (!ColumnsAre(query, {SQLITE_INTEGER, SQLITE_INTEGER, SQLITE_BLOB, SQLITE_INTEGER, SQLITE_INTEGER}))
        return STATUS_DB_DAMAGED;
      found.emplace_back(static_cast<NOTEID>(query.Int(0)), ItemValue(query, 1));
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

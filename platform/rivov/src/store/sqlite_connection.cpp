/*
 * Runs SQL through prepared statements that a Connection caches and owns, while a Query only
 * borrows one and resets it when it goes out of scope. Errors travel as SQLite codes: a failed
 * prepare yields a Query without a statement, whose Step returns the prepare error. Transaction
 * runs its control statements through the same cache and must not outlive its Connection. Queries
 * must be gone before Close, which finalizes the statements they point at.
 */
#include "store/sqlite_connection.h"

namespace rivov {

namespace {
// Writers of other handles hold the file for the length of one save; wait that long.
constexpr int kBusyTimeoutMs = 30000;
}  // namespace

Query::~Query() { Reset(); }

void Query::Reset() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old bindings, which would leak into the next use of the cached
    // statement.
    sqlite3_clear_bindings(stmt_);
  }
}

void Query::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Query::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go before Step.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Query::Bind(int index, std::span<const uint8_t> blob) {
  // An empty blob stays a zero-length blob rather than NULL.
  static const uint8_t kEmpty = 0;
  sqlite3_bind_blob(stmt_, index, blob.empty() ? &kEmpty : blob.data(), static_cast<int>(blob.size()),
                    SQLITE_TRANSIENT);
}

void Query::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

int Query::Step() { return stmt_ ? sqlite3_step(stmt_) : prepare_result_; }

int Query::Run() {
  int rc = Step();
  // A row counts as success too, but stepping stops at the first one.
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int Query::Type(int column) const { return sqlite3_column_type(stmt_, column); }

int64_t Query::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Query::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string Query::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The size is asked for after the conversion to text, so it counts UTF-8 bytes; NULL becomes an
  // empty string.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::span<const uint8_t> Query::BlobView(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  int size = sqlite3_column_bytes(stmt_, column);
  // SQLite returns a null pointer for a zero-length blob as well as for NULL; only IsNull tells
  // them apart.
  return data ? std::span<const uint8_t>(data, static_cast<size_t>(size)) : std::span<const uint8_t>();
}

std::vector<uint8_t> Query::Blob(int column) const {
  auto view = BlobView(column);
  return std::vector<uint8_t>(view.begin(), view.end());
}

Connection::~Connection() { Close(); }

void Connection::Close() {
  for (auto& entry : statements_) sqlite3_finalize(entry.second);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Connection::Open(const std::string& path, bool create) {
  Close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    Close();
    return rc;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Keeps results to primary codes, which callers compare directly.
  sqlite3_extended_result_codes(db_, 0);
  return SQLITE_OK;
}

int Connection::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

Query Connection::Prepare(const char* sql) {
  // The key is the pointer, not the text, and two live Queries for one `sql` would share a
  // statement.
  auto found = statements_.find(sql);
  if (found != statements_.end()) return Query(found->second, SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Query(nullptr, rc);
  }
  statements_.emplace(sql, stmt);
  return Query(stmt, SQLITE_OK);
}

int Connection::Run(const char* sql) {
  Query query = Prepare(sql);
  return query.ok() ? query.Run() : query.prepare_result();
}

Transaction::Transaction(Connection& connection, Mode mode)
    : connection_(connection),
      mode_(mode),
      nested_(!sqlite3_get_autocommit(connection.get())),
      begin_result_(nested_ ? (mode == kWrite ? connection.Run("SAVEPOINT unit") : SQLITE_OK)
                            : connection.Run(mode == kWrite ? "BEGIN IMMEDIATE" : "BEGIN")),
      open_(begin_result_ == SQLITE_OK) {}

Transaction::~Transaction() {
  if (!open_) return;
  if (!nested_) {
    connection_.Run("ROLLBACK");
  } else if (mode_ == kWrite) {
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so RELEASE must
    // follow.
    connection_.Run("ROLLBACK TO unit");
    connection_.Run("RELEASE unit");
  }
}

int Transaction::Commit() {
  int rc = !nested_ ? connection_.Run("COMMIT") : mode_ == kWrite ? connection_.Run("RELEASE unit") : SQLITE_OK;
  // After a failed commit `open_` stays true, so the destructor still rolls back.
  if (rc == SQLITE_OK) open_ = false;
  return rc;
}

}  // namespace rivov

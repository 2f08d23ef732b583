// A thin RAII layer over one SQLite connection and its prepared statements.
// Every query binds its parameters; statements are prepared once per connection and
// reused. Errors come back as SQLite result codes that the storage layer maps to statuses.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rivov {

// A prepared statement in use: parameters are numbered from 1, columns from 0. The
// statement is reset (and its bindings cleared) when the Query goes out of scope.
class Query {
 public:
  Query(sqlite3_stmt* stmt, int prepare_result) : stmt_(stmt), prepare_result_(prepare_result) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  int prepare_result() const { return prepare_result_; }

  void Bind(int index, int64_t value);
  void Bind(int index, std::string_view text);
  void Bind(int index, std::span<const uint8_t> blob);
  void BindNull(int index);
  // Makes the statement ready to run again with new parameters.
  void Reset();

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Runs a statement that returns no rows: SQLITE_OK or the error code.
  int Run();

  // SQLITE_INTEGER, SQLITE_TEXT, SQLITE_BLOB, SQLITE_FLOAT or SQLITE_NULL.
  int Type(int column) const;
  int64_t Int(int column) const;
  bool IsNull(int column) const;
  std::string Text(int column) const;
  std::vector<uint8_t> Blob(int column) const;
  std::span<const uint8_t> BlobView(int column) const;  // valid until the next Step

 private:
  sqlite3_stmt* stmt_;
  int prepare_result_;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing file (create = false) or creates it; SQLite result code.
  int Open(const std::string& path, bool create);
  int Exec(const char* sql);
  // A cached statement for `sql`, which must be a string with static storage.
  Query Prepare(const char* sql);
  // Runs the cached statement for `sql` (static storage, no rows): SQLITE_OK or the error.
  int Run(const char* sql);
  // Finalizes the statements and closes the file.
  void Close();
  sqlite3* get() const { return db_; }
  int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

 private:

  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One unit of work: BEGIN at construction, ROLLBACK at destruction unless Commit
// succeeded, so a failure or a killed process never leaves half of it. A writing
// transaction takes the write lock at once; a reading one sees one committed version.
// Inside a transaction already open on the connection (a write batch), a writing one is
// a savepoint, undone whole unless committed, and a reading one adds nothing.
class Transaction {
 public:
  enum Mode { kWrite, kRead };
  explicit Transaction(Connection& connection, Mode mode = kWrite);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  int begin_result() const { return begin_result_; }
  int Commit();

 private:
  Connection& connection_;
  Mode mode_;
  bool nested_;
  int begin_result_;
  bool open_;
};

}  // namespace rivov

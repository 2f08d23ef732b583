/*
 * Keeps named message queues in one SQLite file, where a row in queues records the creating
 * process and rows in messages hold the waiting bodies. Every Store call goes through InStore,
 * which opens its own connection and runs the work in one transaction, so the functions named
 * Locked must be called from inside such work. Create, find and put first ask FindLocked whether
 * the creating process still runs; take and delete go straight to the rows. Nothing is kept in
 * memory between calls.
 */
#include "queue/queue_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "environment/data_dir.h"
#include "rivov/queue.h"
#include "store/sqlite_connection.h"

namespace rivov {
namespace {

// The store's file in the data directory. Stored files depend on this name and layout.
constexpr const char* kStoreFile = "/queues.db";
// Runs on every open, so each statement must do no harm to a store that already exists.
// AUTOINCREMENT makes seq grow with each insert, which gives the order of delivery, and the index
// finds the lowest seq of one queue.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS queues(name TEXT PRIMARY KEY, pid INTEGER NOT NULL, start INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, queue TEXT NOT NULL,"
    "  body BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS messages_queue ON messages(queue, seq);";

// The start time of process `pid` in clock ticks since boot (field 22 of its stat line);
// 0 when the process is gone or a zombie.
int64_t StartTimeOf(int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const auto close = line.rfind(')');  // the command name may hold blanks and brackets
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string state;
  fields >> state;
  if (state == "Z" || state == "X") return 0;
  std::string skipped;
  // The state just read is field 3, so this drops the eighteen fields 4 to 21 and leaves field 22
  // as the next to read.
  for (int field = 4; field < 22; ++field) fields >> skipped;
  int64_t start = 0;
  fields >> start;
  return fields ? start : 0;
}

// Both values must match: a row with pid 500 and start 9000 is dead once another process 500
// exists that started at 12000.
bool IsAlive(const QueueOwner& owner) { return owner.pid > 0 && StartTimeOf(owner.pid) == owner.start; }

// Despite its name this answers a status: the three SQLite success codes become NOERROR, any other
// code STATUS_QUEUE_STORE.
STATUS Failed(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW ? NOERROR : STATUS_QUEUE_STORE; }

// Opens (and on first use creates, readable by its user only) the store.
STATUS OpenStore(Connection* connection) {
  const std::string path = DataDir() + kStoreFile;
  // Creating the file here, before SQLite opens it, is what applies mode 0600; the descriptor
  // serves no other purpose.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return STATUS_QUEUE_STORE;
  close(fd);
  if (connection->Open(path, false) != SQLITE_OK) return STATUS_QUEUE_STORE;
  return Failed(connection->Exec(kSchema));
}

// The schema has no link between the two tables, so messages must be deleted explicitly, or a
// later queue of the same name would deliver them.
STATUS DeleteLocked(Connection& connection, const std::string& name) {
  Query messages = connection.Prepare("DELETE FROM messages WHERE queue = ?1");
  Query queue = connection.Prepare("DELETE FROM queues WHERE name = ?1");
  if (!messages.ok() || !queue.ok()) return STATUS_QUEUE_STORE;
  messages.Bind(1, std::string_view(name));
  queue.Bind(1, std::string_view(name));
  if (STATUS status = Failed(messages.Run())) return status;
  return Failed(queue.Run());
}

// Whether a live queue has the name; a dead one is removed on the way.
STATUS FindLocked(Connection& connection, const std::string& name, bool* live) {
  *live = false;
  QueueOwner owner;
  {
    // The inner block ends this SELECT before DeleteLocked changes the same table.
    Query query = connection.Prepare("SELECT pid, start FROM queues WHERE name = ?1");
    if (!query.ok()) return STATUS_QUEUE_STORE;
    query.Bind(1, std::string_view(name));
    const int rc = query.Step();
    if (rc == SQLITE_DONE) return NOERROR;
    if (rc != SQLITE_ROW) return STATUS_QUEUE_STORE;
    owner = {query.Int(0), query.Int(1)};
  }
  if (IsAlive(owner)) {
    *live = true;
    return NOERROR;
  }
  return DeleteLocked(connection, name);
}

// Runs `work(connection)` inside one writing transaction of the store.
template <class Work>
STATUS InStore(Work work) {
  Connection connection;
  if (STATUS status = OpenStore(&connection)) return status;
  Transaction transaction(connection);
  if (transaction.begin_result()) return STATUS_QUEUE_STORE;
  // An error from the work returns before Commit is reached, so work must answer NOERROR for its
  // changes to be committed.
  if (STATUS status = work(connection)) return status;
  return Failed(transaction.Commit());
}

}  // namespace

QueueOwner ThisProcess() {
  const int64_t pid = getpid();
  return {pid, StartTimeOf(pid)};
}

STATUS StoreCreateQueue(const std::string& name, const QueueOwner& owner) {
  return InStore([&](Connection& connection) -> STATUS {
    bool live = false;
    // A dead queue's row goes in the same transaction as the insert below; name is the primary
    // key, so a leftover row would make that insert fail.
    if (STATUS status = FindLocked(connection, name, &live)) return status;
    if (live) return STATUS_QUEUE_EXISTS;
    Query insert = connection.Prepare("INSERT INTO queues(name, pid, start) VALUES (?1, ?2, ?3)");
    if (!insert.ok()) return STATUS_QUEUE_STORE;
    insert.Bind(1, std::string_view(name));
    insert.Bind(2, owner.pid);
    insert.Bind(3, owner.start);
    return Failed(insert.Run());
  });
}

STATUS StoreFindQueue(const std::string& name) {
  return InStore([&](Connection& connection) -> STATUS {
    bool live = false;
    if (STATUS status = FindLocked(connection, name, &live)) return status;
    return live ? NOERROR : STATUS_QUEUE_NOT_FOUND;
  });
}

STATUS StoreDeleteQueue(const std::string& name) {
  return InStore([&](Connection& connection) -> STATUS { return DeleteLocked(connection, name); });
}

STATUS StorePut(const std::string& name, const std::string& message) {
  return InStore([&](Connection& connection) -> STATUS {
    bool live = false;
    if (STATUS status = FindLocked(connection, name, &live)) return status;
    if (!live) return STATUS_QUEUE_NOT_FOUND;
    Query insert = connection.Prepare("INSERT INTO messages(queue, body) VALUES (?1, ?2)");
    if (!insert.ok()) return STATUS_QUEUE_STORE;
    insert.Bind(1, std::string_view(name));
    insert.Bind(2, std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
    return Failed(insert.Run());
  });
}

STATUS StoreTake(const std::string& name, size_t limit, std::string* message, bool* found) {
  *found = false;
  return InStore([&](Connection& connection) -> STATUS {
    int64_t seq = 0;
    {
      Query oldest = connection.Prepare("SELECT seq, body FROM messages WHERE queue = ?1 ORDER BY seq LIMIT 1");
      if (!oldest.ok()) return STATUS_QUEUE_STORE;
      oldest.Bind(1, std::string_view(name));
      const int rc = oldest.Step();
      if (rc == SQLITE_DONE) return NOERROR;
      if (rc != SQLITE_ROW) return STATUS_QUEUE_STORE;
      // The view points into the statement's current row, so the body is copied out before the
      // block ends the query.
      const auto body = oldest.BlobView(1);
      if (body.size() > limit) return STATUS_QUEUE_MESSAGE_TOO_LONG;  // left waiting
      seq = oldest.Int(0);
      message->assign(body.begin(), body.end());
    }
    Query take = connection.Prepare("DELETE FROM messages WHERE seq = ?1");
    if (!take.ok()) return STATUS_QUEUE_STORE;
    take.Bind(1, seq);
    *found = true;
    return Failed(take.Run());
  });
}

}  // namespace rivov

// Reads every item of every note of a 10,000-note database through the platform
// (NoteOpenById, ItemScan, NoteClose) and, as the baseline, the same item rows straight
// from SQLite with one prepared statement; prints platform time / SQLite time. Reads every
// object (attached files' bytes) of a database through the platform, each checked against
// its checksum, against the same blobs read straight from SQLite.
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kNotes = 10000;
constexpr const char* kDatabase = "bench.nsf";
// Objects of the object read: 64 attachments of 256 KiB.
constexpr int kObjects = 64;
constexpr size_t kObjectSize = 256 * 1024;
constexpr const char* kObjectDatabase = "objects.nsf";

// The scratch data directory and the notes and objects the builders made in it.
struct Fixture {
  rivov::testkit::ScopedDataDir data_dir;
  std::vector<NOTEID> ids;
  std::vector<uint32_t> objects;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// A database of kNotes documents with ten items of several types each.
void BuildDatabase() {
  Fixture& fixture = Shared();
  DBHANDLE db = NULLHANDLE;
  if (DbCreateFile(kDatabase, DBCLASS_NOTEFILE, 0) || DbOpenByPath(kDatabase, &db)) std::abort();
  std::string body(300, 'b');
  for (int i = 0; i < kNotes; ++i) {
    NOTEHANDLE note = NULLHANDLE;
    NoteCreate(db, &note);
    std::string subject = "Subject of note " + std::to_string(i);
    ItemSetText(note, "Subject", subject.data(), static_cast<uint16_t>(subject.size()));
    ItemSetText(note, "Form", "Memo", 4);
    ItemSetNumber(note, "Count", i);
    TIMEDATE now;
    TimeNow(&now);
    ItemSetTime(note, "Date", &now);
    ItemTextListCreate(note, "Names", "Ann", ITEM_TEXT_NUL_TERMINATED);
    ItemTextListAppend(note, "Names", "Bob", ITEM_TEXT_NUL_TERMINATED, 1);
    ItemAppend(note, 0, "Body", 0, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size()));
    ItemAppend(note, 0, "Body", 0, TYPE_COMPOSITE, body.data(), 100);
    ItemSetText(note, "Category", "Bench", 5);
    if (NoteSave(note, UPDATE_INTERNAL)) std::abort();
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    fixture.ids.push_back(id);
    NoteClose(note);
  }
  DbClose(db);
}

// A database of kObjects objects of kObjectSize bytes.
void BuildObjects() {
  Fixture& fixture = Shared();
  DBHANDLE db = NULLHANDLE;
  if (DbCreateFile(kObjectDatabase, DBCLASS_NOTEFILE, 0) || DbOpenByPath(kObjectDatabase, &db)) std::abort();
  std::vector<uint8_t> bytes(kObjectSize);
  for (int i = 0; i < kObjects; ++i) {
    for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>(b * 31 + i);
    uint32_t id = 0;
    if (DbObjectCreate(db, bytes.data(), static_cast<uint32_t>(bytes.size()), &id)) std::abort();
    fixture.objects.push_back(id);
  }
  DbClose(db);
}

STATUS CountItem(uint16_t, const char* name, uint16_t name_length, const void* value, uint32_t value_length,
                 void* context) {
  benchmark::DoNotOptimize(name);
  benchmark::DoNotOptimize(value);
  *static_cast<uint64_t*>(context) += name_length + value_length;
  return NOERROR;
}

void BM_PlatformReadAllItems(benchmark::State& state) {
  Fixture& fixture = Shared();
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(kDatabase, &db)) std::abort();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (NOTEID id : fixture.ids) {
      NOTEHANDLE note = NULLHANDLE;
      if (NoteOpenById(db, id, 0, &note)) std::abort();
      ItemScan(note, CountItem, &bytes);
      NoteClose(note);
    }
  }
  benchmark::DoNotOptimize(bytes);
  DbClose(db);
}

void BM_SqliteReadAllItems(benchmark::State& state) {
  Fixture& fixture = Shared();
  sqlite3* db = nullptr;
  const std::string path = fixture.data_dir.File(kDatabase);
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)) std::abort();
  sqlite3_stmt* items = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, flags, type, value FROM items WHERE note = ?1 ORDER BY seq", -1, &items,
                     nullptr);
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (NOTEID id : fixture.ids) {
      sqlite3_bind_int64(items, 1, id);
      while (sqlite3_step(items) == SQLITE_ROW) {
        const void* name = sqlite3_column_text(items, 0);
        int flags = sqlite3_column_int(items, 1);
        int type = sqlite3_column_int(items, 2);
        const void* value = sqlite3_column_blob(items, 3);
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(flags);
        benchmark::DoNotOptimize(type);
        benchmark::DoNotOptimize(value);
        bytes += static_cast<uint64_t>(sqlite3_column_bytes(items, 0)) + sqlite3_column_bytes(items, 3) + 2;
      }
      sqlite3_reset(items);
    }
  }
  benchmark::DoNotOptimize(bytes);
  sqlite3_finalize(items);
  sqlite3_close(db);
}

// Each object read whole into a block of the caller's, as extraction and run data read them.
void BM_PlatformReadObjects(benchmark::State& state) {
  Fixture& fixture = Shared();
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(kObjectDatabase, &db)) std::abort();
  for (auto _ : state) {
    for (uint32_t id : fixture.objects) {
      DHANDLE block = NULLHANDLE;
      if (DbObjectRead(db, id, 0, OBJECT_READ_ALL, &block)) std::abort();
      benchmark::DoNotOptimize(MemLock(block));
      MemUnlock(block);
      MemFree(block);
    }
  }
  state.SetBytesProcessed(state.iterations() * kObjects * static_cast<int64_t>(kObjectSize));
  DbClose(db);
}

// The same blobs, copied out of SQLite as the caller's own bytes.
void BM_SqliteReadObjects(benchmark::State& state) {
  Fixture& fixture = Shared();
  sqlite3* db = nullptr;
  const std::string path = fixture.data_dir.File(kObjectDatabase);
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)) std::abort();
  sqlite3_stmt* objects = nullptr;
  sqlite3_prepare_v2(db, "SELECT data FROM objects WHERE id = ?1", -1, &objects, nullptr);
  for (auto _ : state) {
    for (uint32_t id : fixture.objects) {
      sqlite3_bind_int64(objects, 1, id);
      if (sqlite3_step(objects) != SQLITE_ROW) std::abort();
      const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(objects, 0));
      std::vector<uint8_t> copy(data, data + sqlite3_column_bytes(objects, 0));
      benchmark::DoNotOptimize(copy.data());
      sqlite3_reset(objects);
    }
  }
  state.SetBytesProcessed(state.iterations() * kObjects * static_cast<int64_t>(kObjectSize));
  sqlite3_finalize(objects);
  sqlite3_close(db);
}

BENCHMARK(BM_PlatformReadAllItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadAllItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlatformReadObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadObjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  BuildDatabase();
  BuildObjects();
  const bench::Comparison comparisons[] = {
      {"BM_PlatformReadAllItems", "BM_SqliteReadAllItems", bench::RatioAtMost(1.5)},
      {"BM_PlatformReadObjects", "BM_SqliteReadObjects", bench::RatioAtMost(1.5)}};
  return bench::RunAndCompare(comparisons);
}

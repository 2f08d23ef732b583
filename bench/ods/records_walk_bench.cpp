// Walks every record of 10,000 rich-text items (written by compound text into 100 notes
// of a scratch database) with ItemValueScan and reports records per second; the
// baseline reads every byte of the same values once.
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "rivov/compound_text.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/records.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kNotes = 100;
constexpr int kItemsPerNote = 100;

// A short design document: a style, then paragraphs of a few runs.
void WriteItem(NOTEHANDLE note, const std::string& name, int seed) {
  DHANDLE builder = NULLHANDLE;
  CompoundTextCreate(note, name.c_str(), &builder);
  COMPOUNDSTYLE style;
  CompoundTextStyleInit(&style);
  uint32_t normal = 0;
  CompoundTextStyleDefine(builder, &style, "Normal", &normal);
  for (int paragraph = 0; paragraph < 8 + seed % 5; ++paragraph) {
    CompoundTextAddParagraph(builder, normal, FONT_ID_DEFAULT, "", 0, nullptr);
    for (int run = 0; run < 3; ++run) {
      const std::string text(10 + (seed + run * 7) % 60, static_cast<char>('a' + run));
      CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_MAKE(run, 0, paragraph, 10), text.data(),
                          static_cast<uint32_t>(text.size()), nullptr, 0, nullptr);
    }
  }
  CompoundTextClose(builder);
}

// The scratch database, its open notes and the value block of every item.
struct Items {
  Items() {
    DbCreateFile("bench.nsf", DBCLASS_NOTEFILE, 1);
    DbOpenByPath("bench.nsf", &db);
    for (int n = 0; n < kNotes; ++n) {
      NOTEHANDLE note = NULLHANDLE;
      NoteCreate(db, &note);
      notes.push_back(note);
      for (int i = 0; i < kItemsPerNote; ++i) WriteItem(note, "Body" + std::to_string(i), n * kItemsPerNote + i);
      for (int i = 0; i < kItemsPerNote; ++i) {
        const std::string name = "Body" + std::to_string(i);
        DHANDLE value = NULLHANDLE;
        uint32_t length = 0;
        ItemInfo(note, name.c_str(), static_cast<uint16_t>(name.size()), nullptr, nullptr, &value, &length);
        values.push_back(value);
        lengths.push_back(length);
      }
    }
  }
  ~Items() {
    for (NOTEHANDLE note : notes) NoteClose(note);
    DbClose(db);
  }
  rivov::testkit::ScopedDataDir dir;
  DBHANDLE db = NULLHANDLE;
  std::vector<NOTEHANDLE> notes;
  std::vector<DHANDLE> values;
  std::vector<uint32_t> lengths;
};

const Items& TheItems() {
  static const Items items;
  return items;
}

STATUS CountRecord(const uint8_t*, uint16_t, uint32_t, void* context) {
  ++*static_cast<uint64_t*>(context);
  return NOERROR;
}

uint64_t WalkAll(const Items& items) {
  uint64_t records = 0;
  for (size_t i = 0; i < items.values.size(); ++i)
    ItemValueScan(items.values[i], 0, items.lengths[i], CountRecord, &records);
  return records;
}

void BM_RecordWalk(benchmark::State& state) {
  const Items& items = TheItems();
  uint64_t records = 0;
  for (auto _ : state) records += WalkAll(items);
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordWalk)->Unit(benchmark::kMillisecond);

// Baseline: lock each value and read every byte once (no record structure); its rate is
// given in the same records so the two lines compare directly.
void BM_PlainByteScan(benchmark::State& state) {
  const Items& items = TheItems();
  const uint64_t records_per_pass = WalkAll(items);
  uint64_t records = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (size_t i = 0; i < items.values.size(); ++i) {
      const auto* data = static_cast<const uint8_t*>(MemLock(items.values[i]));
      for (uint32_t j = 0; j < items.lengths[i]; ++j) sum += data[j];
      MemUnlock(items.values[i]);
    }
    benchmark::DoNotOptimize(sum);
    records += records_per_pass;
  }
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainByteScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Comparison comparisons[] = {{"BM_RecordWalk", "BM_PlainByteScan"}};
  return bench::Main(argc, argv, comparisons);
}

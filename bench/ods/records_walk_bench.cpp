// Walks every record of 10,000 rich-text item values with ItemValueScan and reports
// records per second; the baseline reads every byte of the same values once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

constexpr int kItems = 10000;

void Append(std::vector<uint8_t>& value, uint16_t type, const void* fixed, const std::string& tail = "") {
  const size_t start = value.size();
  const size_t length = OdsLength(type) + tail.size();
  value.resize(start + length + (length & 1), 0);
  void* target = value.data() + start;
  OdsWrite(&target, type, fixed, 1);
  std::memcpy(value.data() + start + OdsLength(type), tail.data(), tail.size());
  if (value[start + 1] == 0xFF) {
    value[start + 2] = static_cast<uint8_t>(length);
    value[start + 3] = static_cast<uint8_t>(length >> 8);
  } else {
    value[start + 1] = static_cast<uint8_t>(length);
  }
}

// A rich-text value like a short design document: a style, then paragraphs of runs.
std::vector<uint8_t> MakeValue(int seed) {
  std::vector<uint8_t> value = {TYPE_COMPOSITE & 0xFF, TYPE_COMPOSITE >> 8};
  ODS_PARAGRAPH_DEFINITION_RECORD pab{};
  pab.Header.Signature = RECSIG_PARAGRAPH_DEFINITION;
  pab.StyleId = 1;
  Append(value, ODS_PARAGRAPH_DEFINITION, &pab);
  for (int paragraph = 0; paragraph < 8 + seed % 5; ++paragraph) {
    const RECORD_BYTE_HEADER start{static_cast<uint8_t>(RECSIG_PARAGRAPH), 0};
    Append(value, ODS_PARAGRAPH, &start);
    const ODS_PARAGRAPH_REFERENCE_RECORD reference{{static_cast<uint8_t>(RECSIG_PARAGRAPH_REFERENCE), 0}, 1};
    Append(value, ODS_PARAGRAPH_REFERENCE, &reference);
    for (int run = 0; run < 3; ++run) {
      const ODS_TEXT_RECORD text{{RECSIG_TEXT, 0}, FONT_ID_MAKE(run, 0, paragraph, 10)};
      Append(value, ODS_TEXT, &text, std::string(10 + (seed + run * 7) % 60, 'a' + run));
    }
  }
  return value;
}

struct Values {
  Values() {
    for (int i = 0; i < kItems; ++i) {
      const std::vector<uint8_t> bytes = MakeValue(i);
      DHANDLE block = NULLHANDLE;
      MemAlloc(MEM_SCRATCH, static_cast<uint32_t>(bytes.size()), &block);
      std::memcpy(MemLock(block), bytes.data(), bytes.size());
      MemUnlock(block);
      blocks.push_back(block);
      lengths.push_back(static_cast<uint32_t>(bytes.size()));
    }
  }
  ~Values() {
    for (DHANDLE block : blocks) MemFree(block);
  }
  std::vector<DHANDLE> blocks;
  std::vector<uint32_t> lengths;
};

const Values& TheValues() {
  static const Values values;
  return values;
}

STATUS CountRecord(const uint8_t*, uint16_t, uint32_t, void* context) {
  ++*static_cast<uint64_t*>(context);
  return NOERROR;
}

void BM_RecordWalk(benchmark::State& state) {
  const Values& values = TheValues();
  uint64_t records = 0;
  for (auto _ : state)
    for (int i = 0; i < kItems; ++i) ItemValueScan(values.blocks[i], 0, values.lengths[i], CountRecord, &records);
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordWalk)->Unit(benchmark::kMillisecond);

// Baseline: lock each value and read every byte once (no record structure); its rate is
// given in the same records so the two lines compare directly.
void BM_PlainByteScan(benchmark::State& state) {
  const Values& values = TheValues();
  uint64_t records_per_pass = 0;
  for (int i = 0; i < kItems; ++i)
    ItemValueScan(values.blocks[i], 0, values.lengths[i], CountRecord, &records_per_pass);
  uint64_t records = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (int i = 0; i < kItems; ++i) {
      const auto* data = static_cast<const uint8_t*>(MemLock(values.blocks[i]));
      for (uint32_t j = 0; j < values.lengths[i]; ++j) sum += data[j];
      MemUnlock(values.blocks[i]);
    }
    benchmark::DoNotOptimize(sum);
    records += records_per_pass;
  }
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainByteScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

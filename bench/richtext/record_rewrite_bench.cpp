// Rewrites 10,000 button records (captions of 4 to 60 bytes) the way a search over a design
// does: find-only, every part offered to a callback that scans the text. The baseline copies
// the same records unchanged into the same buffer.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/rewrite/TextRewrite.h"

namespace {

constexpr int kRecords = 10000;
// What a search over a design offers: every kind of part, put back unchanged.
constexpr uint32_t kSearchFlags = REWRITE_FIND_ONLY | REWRITE_OFFER_JAVA | REWRITE_OFFER_TEXT_LIST |
                                  REWRITE_USE_EDITOR | REWRITE_OFFER_OBJECT_CODE | REWRITE_OFFER_SCRIPT |
                                  REWRITE_OFFER_NAMES | REWRITE_OFFER_TEXT | REWRITE_OFFER_FORMULA;

std::string ButtonRecord(const std::string& caption) {
  std::string bytes(16, '\0');
  const uint16_t length = static_cast<uint16_t>(16 + caption.size());
  bytes[0] = '\xAB';
  bytes[1] = '\xFF';
  bytes[2] = static_cast<char>(length & 0xFF);
  bytes[3] = static_cast<char>(length >> 8);
  return bytes + caption;
}

std::vector<std::unique_ptr<CKRVCDRecord>> MakeRecords() {
  std::vector<std::unique_ptr<CKRVCDRecord>> records;
  for (int i = 0; i < kRecords; ++i) {
    const std::string bytes = ButtonRecord(std::string(4 + i % 57, static_cast<char>('a' + i % 26)));
    std::unique_ptr<CKRVCDRecord> record;
    CreateCDRecord(1, 0xFFAB, bytes.data(), static_cast<uint16_t>(bytes.size()), &record);
    records.push_back(std::move(record));
  }
  return records;
}

// A search callback: looks for a letter and appends the part unchanged.
KRVSTATUS Search(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                 void* hits) {
  if (std::memchr(text, 'q', length)) ++*static_cast<int*>(hits);
  return out->AppendBytes(text, length);
}

void BM_FindOnlyRewrite(benchmark::State& state) {
  const auto records = MakeRecords();
  CKRVGrowBuffer out;
  out.InitFixed();
  CKRVLocationPath path;
  path.Push(7, "Form");
  path.SetTopPinned(true);
  int hits = 0;
  for (auto _ : state) {
    for (const auto& record : records) {
      out.SetUsed(0);
      record->Rewrite(kSearchFlags, &out, &path, Search, &hits);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FindOnlyRewrite);

void BM_PlainCopyBaseline(benchmark::State& state) {
  const auto records = MakeRecords();
  CKRVGrowBuffer out;
  out.InitFixed();
  for (auto _ : state) {
    for (const auto& record : records) {
      out.SetUsed(0);
      record->AppendTo(&out);
    }
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainCopyBaseline);

}  // namespace

int main(int argc, char** argv) {
  const bench::Comparison comparisons[] = {
      {"BM_FindOnlyRewrite", "BM_PlainCopyBaseline"}};
  return bench::Main(argc, argv, comparisons);
}

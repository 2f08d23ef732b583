// Lays out and draws a form body of about 1 MB through the render tree: a block of a
// table of fields, a picture (one image, the same bytes every time) and a rule, repeated 200
// times. The baseline walks the same records, reading each one's bytes. The image is
// decoded once for the whole form (the document's image cache).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "design/itemvalues/ItemComposite.h"
#include "gdiplus.h"
#include "render/document/RTDoc.h"
#include "render/routines/RenderContext.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"
#include "wingdi.h"

namespace {

// The code assembles a composite item value byte by byte, parses it once into a CKRVItemComposite
// and keeps that in the static fixture with a memory device context. The render benchmark builds a
// new document from the parsed records in each pass, lays it out and draws it; the baseline sums
// the bytes of the same records. Parsing is thus outside both timings. Prepare must run before the
// benchmarks, as they use the composite and the device context without a check.
constexpr int kBlocks = 200;
constexpr int kRows = 6, kColumns = 4;
constexpr int kImageWidth = 32, kImageHeight = 28;  // rows of 96 bytes, no padding

// Low byte first, whatever the machine's own byte order: 1440, which is 0x05A0, becomes A0 05.
// Long builds on this and puts the low word first.
std::string Word(uint16_t value) { return std::string{static_cast<char>(value), static_cast<char>(value >> 8)}; }
std::string Long(uint32_t value) { return Word(static_cast<uint16_t>(value)) + Word(static_cast<uint16_t>(value >> 16)); }
// The length is one byte and includes the 2-byte header, so the body can have at most 253 bytes.
std::string ByteRecord(uint8_t signature, const std::string& body) {
  return std::string(1, static_cast<char>(signature)) + static_cast<char>(2 + body.size()) + body;
}
// Here the header is 4 bytes, a word each for signature and length, and the length counts it too.
std::string WordRecord(uint16_t signature, const std::string& body) {
  return Word(signature) + Word(static_cast<uint16_t>(4 + body.size())) + body;
}
// A zero byte after the signature is followed by a 32-bit length that includes the 6 header bytes.
// The picture needs this form or the word form, being too long for a byte length.
std::string LongRecord(uint8_t signature, const std::string& body) {
  return std::string(1, static_cast<char>(signature)) + '\0' + Long(static_cast<uint32_t>(6 + body.size())) + body;
}

// A 24-bit BMP of a colour ramp: the picture's bytes.
std::string Picture() {
  // The pixels start at offset 54, after a 14-byte file header and a 40-byte info header. They
  // take 96 × 28 = 2,688 bytes, so the file size written is 2,742.
  std::string bytes = "BM" + Long(54 + kImageWidth * 3 * kImageHeight) + Long(0) + Long(54) + Long(40) +
                      Long(kImageWidth) + Long(kImageHeight) + Word(1) + Word(24) + std::string(24, '\0');
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) bytes += std::string{char(x * 8), char(y * 8), char(128)};
  return bytes;
}

std::string Field(const std::string& name) {
  // The fixed part is 32 bytes and the name follows it directly, with its length at offset 26.
  // "Field0_00" has 9 characters, so its record is 4 + 32 + 9 = 45 bytes long and gets a padding
  // byte in FormValue.
  std::string fixed(32, '\0');
  fixed[2] = static_cast<char>(0x80);  // flags: current form
  fixed[5] = 0x05;                     // text
  fixed[14] = 0x01;                    // font: face 1
  fixed[17] = 0x0A;
  fixed[26] = static_cast<char>(name.size());
  return WordRecord(0xFF8A, fixed + name);
}

// The form: every block a table of fields and texts, a picture and a rule.
std::string FormValue() {
  // Built once and repeated in all blocks; identical bytes are what let one decoded image serve
  // the whole form.
  const std::string picture = Picture();
  std::vector<std::string> records;
  for (int block = 0; block < kBlocks; ++block) {
    records.push_back(ByteRecord(0x81, ""));
    records.push_back(ByteRecord(163, Word(0) + Word(0) + Word(60) + Word(0) + Word(0) + Word(0)));
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        // The two position words step by 1800 a column, so a cell ends where the next begins:
        // column 0 runs from 1440 to 3240, column 1 from 3240 to 5040.
        records.push_back(ByteRecord(164, std::string{char(row), char(column)} + Word(1440 + 1800 * column) +
                                              Word(3240 + 1800 * column) + Word(0) + std::string{0x55, 0} + Word(0) +
                                              std::string{1, 1} + Word(0)));
        records.push_back(ByteRecord(0x81, ""));
        records.push_back(WordRecord(0xFF85, Long(0x0A000001) + "Amount " + std::to_string(row * kColumns + column)));
        // The block number makes all 4,800 names different. Row and column are single digits, so
        // joining them cannot make two cells share a name.
        records.push_back(Field("Field" + std::to_string(block) + "_" + std::to_string(row) + std::to_string(column)));
      }
    records.push_back(ByteRecord(165, Long(0)));
    records.push_back(ByteRecord(0x81, ""));
    records.push_back(LongRecord(153, std::string(22, '\0')));
    // This record announces the picture's size and the next one carries the bytes, so the two must
    // stay together and agree. The second stores the size in words, which limits the picture to
    // 65,535 bytes.
    records.push_back(LongRecord(0x7D, Word(2) + Word(0) + Word(0) + Long(static_cast<uint32_t>(picture.size())) +
                                           Long(1) + Long(0) + Long(0)));
    records.push_back(LongRecord(0x7C, Word(static_cast<uint16_t>(picture.size())) +
                                           Word(static_cast<uint16_t>(picture.size())) + picture));
    records.push_back(ByteRecord(0x81, ""));
    records.push_back(WordRecord(0xFFC9, Word(0x0004) + Word(0) + Word(60) + Word(0)));
  }
  // The value opens with its type word, so the records start at an even offset; the padding below
  // keeps them even without changing their stored lengths.
  std::string value = Word(TYPE_COMPOSITE);
  for (const std::string& record : records) {
    value += record;
    if (record.size() & 1) value += '\0';
  }
  return value;
}

struct Fixture {
  std::string value;
  std::unique_ptr<CKRVItemComposite> composite;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  ULONG_PTR token = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Prepare() {
  Fixture& fixture = Shared();
  Gdiplus::GdiplusStartupInput input;
  // GDI+ has to be started before anything decodes the picture through it.
  if (Gdiplus::GdiplusStartup(&fixture.token, &input, nullptr) != Gdiplus::Ok) std::abort();
  fixture.value = FormValue();
  KRVSTATUS status = 0;
  fixture.composite =
      std::make_unique<CKRVItemComposite>(fixture.value.data(), static_cast<uint32_t>(fixture.value.size()), &status);
  if (status) std::abort();
  fixture.dc = CreateCompatibleDC(nullptr);
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  // Made from the screen's context because a new memory context holds a 1 × 1 monochrome bitmap,
  // and a bitmap made to match that would be monochrome too.
  fixture.bitmap = CreateCompatibleBitmap(screen, 1200, 900);
  DeleteDC(screen);
  SelectObject(fixture.dc, fixture.bitmap);
}

void BM_RenderFormLayoutAndDraw(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    // A new document for each pass, so that no layout or cached image carries over from the last
    // one.
    CKRVRORTDoc document(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(*fixture.composite);
    if (document.Build(fixture.composite.get(), &cursor)) std::abort();
    CKRVRenderContext context(fixture.dc);
    // Layout comes after Build and before Draw; its width of 1100 fits the 1200-pixel bitmap.
    if (document.Layout(&context, 1100, 0)) std::abort();
    document.Draw(0, &context);
    benchmark::DoNotOptimize(document.height);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.value.size()));
}
BENCHMARK(BM_RenderFormLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_WalkRecordsBaseline(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const auto& record : fixture.composite->GetRecords()) {
      const uint8_t* data = record->GetData();
      for (uint16_t i = 0; i < record->GetLength(); ++i) sum += data[i];
    }
    // The sum is handed over so that the compiler cannot drop the loop that reads the bytes.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.value.size()));
}
BENCHMARK(BM_WalkRecordsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  Prepare();
  const bench::Comparison comparisons[] = {{"BM_RenderFormLayoutAndDraw", "BM_WalkRecordsBaseline"}};
  return bench::RunAndCompare(comparisons);
}

// Builds, lays out and draws a rich-text body of about 1 MB (paragraphs of words in two
// fonts) through the render tree. Baselines: (a) walking the same records with the
// platform's record walk, (b) measuring and drawing the same words with plain
// GetTextExtentPointW and TextOutW in the same fonts, wrapped at the same width. A second
// layout at the same width is measured against (b) as well: it should cost nothing.
#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "core/messages/FrameworkMessages.h"
#include "design/itemvalues/ItemComposite.h"
#include "gdisurface.h"
#include "render/document/RTDoc.h"
#include "render/routines/LogFontBuilder.h"
#include "render/routines/RenderContext.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/records.h"
#include "scoped_data_dir.h"

namespace {

// The fixture generates the same text in three forms: a composite value for the render tree, a
// copy of it in a memory block for the record walk, and a list of single words for the plain text
// calls. It is built on the first use of Shared and stays unchanged while the benchmarks run. All
// of them except the record walk use the fixture's one device context, so whatever is selected
// into it must be put back. The render tree is timed from parsing to drawing, the second layout
// only on a document already laid out.
constexpr int kParagraphs = 2000;
constexpr int kWordsPerRun = 80;
constexpr uint32_t kFonts[] = {0x0A000001, 0x0A000101};
constexpr int kWidth = 600;

// One word of the text without its trailing space, with the font of the run it belongs to.
struct Word {
  std::u16string text;
  uint32_t fontId;
};

// The padding byte follows the record and is not in its length. As the value starts with a 2-byte
// type word, the records stay at even offsets.
void Append(std::string& value, const std::string& record) {
  value += record;
  if (record.size() & 1) value += '\0';
}

std::string WordBytes(uint16_t word) {
  std::string bytes(2, '\0');
  WriteLittleWord(reinterpret_cast<uint8_t*>(bytes.data()), word);
  return bytes;
}

struct Fixture {
  Fixture() : image(800, 600, QImage::Format_RGB32) {
    GdiEnsureApplication();
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    dc = GdiCreateImageDC(&image);
    value = WordBytes(TYPE_COMPOSITE);
    uint32_t seed = 7;
    for (int paragraph = 0; paragraph < kParagraphs; ++paragraph) {
      Append(value, std::string("\x81\x02", 2));
      for (uint32_t fontId : kFonts) {
        std::string text;
        // 40 words for each of the two fonts make 80 a paragraph and 160,000 in all.
        for (int w = 0; w < kWordsPerRun / 2; ++w) {
          seed = seed * 1103515245 + 12345;
          std::string word(3 + (seed >> 16) % 7, static_cast<char>('a' + (seed >> 8) % 26));
          text += word + ' ';
          // Copying character by character into UTF-16 is correct because the words hold only the
          // letters a to z.
          words.push_back({std::u16string(word.begin(), word.end()), fontId});
        }
        // Signature, length and font id take 8 bytes; 40 words of up to 9 letters and a space add
        // at most 400, so the word cannot overflow.
        const auto length = static_cast<uint16_t>(8 + text.size());
        std::string record = WordBytes(RECSIG_TEXT) + WordBytes(length) + WordBytes(static_cast<uint16_t>(fontId)) +
                             WordBytes(static_cast<uint16_t>(fontId >> 16)) + text;
        Append(value, record);
      }
    }
    // ItemValueScan takes a memory handle, not a pointer, so the value is copied into a block. The
    // destructor frees it.
    MemAlloc(0, static_cast<uint32_t>(value.size()), &block);
    std::copy(value.begin(), value.end(), static_cast<char*>(MemLock(block)));
    MemUnlock(block);
  }
  ~Fixture() {
    MemFree(block);
    DeleteDC(dc);
  }
  rivov::testkit::ScopedDataDir dir;
  // Declared before the device context that draws on it; the destructor deletes that context while
  // the image still exists.
  QImage image;
  HDC dc = nullptr;
  std::string value;
  DHANDLE block = NULLHANDLE;
  std::vector<Word> words;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void BM_RenderTree(benchmark::State& state) {
  Fixture& fixture = Shared();
  CKRVRenderContext context(fixture.dc);
  for (auto _ : state) {
    KRVSTATUS status = 0;
    // Parsing the value is part of the timed work here, unlike in BM_SecondLayout.
    CKRVItemComposite composite(fixture.value.data(), static_cast<uint32_t>(fixture.value.size()), &status);
    CKRVRORTDoc document(nullptr);
    KRVRecordCursor cursor = KRVRecordCursor::Begin(composite);
    // The constructor reports failure only through the status, so it is tested first and Build is
    // skipped if parsing failed.
    Check(status == 0 && document.Build(&composite, &cursor) == 0);
    Check(document.Layout(&context, kWidth, 0) == 0);
    document.Draw(0, &context);
    benchmark::DoNotOptimize(document.height);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.value.size()));
}

// Uses one byte and the length of each record, so the walk has a result to keep without reading
// the text.
STATUS CountRecord(const uint8_t* record, uint16_t, uint32_t length, void* context) {
  *static_cast<uint64_t*>(context) += record[0] + length;
  return NOERROR;
}

void BM_RecordWalk(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    uint64_t sum = 0;
    Check(ItemValueScan(fixture.block, 0, static_cast<uint32_t>(fixture.value.size()), CountRecord, &sum) == NOERROR);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.value.size()));
}

// The words measured and drawn one by one in their fonts, wrapped at the width.
void BM_PlainText(benchmark::State& state) {
  Fixture& fixture = Shared();
  // Both fonts are made before the timed loop, so the baseline pays only for selecting, measuring
  // and drawing.
  HFONT fonts[2];
  for (int i = 0; i < 2; ++i) {
    LOGFONTW font;
    BuildLogFont(kFonts[i], nullptr, 96, &font);
    fonts[i] = CreateFontIndirectW(&font);
  }
  // The earlier font is kept because a font must not be deleted while it is selected; it goes back
  // in before the two are deleted.
  HGDIOBJ previous = SelectObject(fixture.dc, fonts[0]);
  for (auto _ : state) {
    int x = 96, y = 0;
    for (const Word& word : fixture.words) {
      SelectObject(fixture.dc, fonts[word.fontId == kFonts[1]]);
      SIZE size;
      GetTextExtentPointW(fixture.dc, word.text.c_str(), static_cast<int>(word.text.size()), &size);
      // A word that would pass the right edge moves to a new line before it is drawn: at x = 590 a
      // word 20 wide would end at 610, so it starts again at 96, one line lower. Paragraph ends
      // cause no break of their own.
      if (x + size.cx > kWidth) {
        x = 96;
        y += size.cy;
      }
      TextOutW(fixture.dc, x, y, word.text.c_str(), static_cast<int>(word.text.size()));
      // 4 pixels stand in for the space, which the word list leaves out.
      x += size.cx + 4;
    }
    benchmark::DoNotOptimize(y);
  }
  SelectObject(fixture.dc, previous);
  for (HFONT font : fonts) DeleteObject(font);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.value.size()));
}

void BM_SecondLayout(benchmark::State& state) {
  Fixture& fixture = Shared();
  CKRVRenderContext context(fixture.dc);
  KRVSTATUS status = 0;
  CKRVItemComposite composite(fixture.value.data(), static_cast<uint32_t>(fixture.value.size()), &status);
  CKRVRORTDoc document(nullptr);
  KRVRecordCursor cursor = KRVRecordCursor::Begin(composite);
  // The first layout happens here, outside the timing. The loop repeats it with the same document,
  // context and width, so it shows what a layout costs when nothing has changed.
  Check(status == 0 && document.Build(&composite, &cursor) == 0 && document.Layout(&context, kWidth, 0) == 0);
  for (auto _ : state) {
    Check(document.Layout(&context, kWidth, 0) == 0);
    benchmark::DoNotOptimize(document.height);
  }
}

BENCHMARK(BM_RenderTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // A pass over the plain text is the yardstick twice: the whole render tree may take up to 2
  // times as long, a repeated layout up to a hundredth.
  const bench::Comparison comparisons[] = {
      {"BM_RenderTree", "BM_RecordWalk"},
      {"BM_RenderTree", "BM_PlainText", bench::RatioAtMost(2)},
      {"BM_SecondLayout", "BM_PlainText", bench::RatioAtMost(0.01)},  // costs next to nothing
  };
  return bench::Main(argc, argv, comparisons);
}

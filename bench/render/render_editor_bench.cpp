// Opens the preview of a form whose $Body holds about 1 MB of paragraphs (the form editor's
// load, layout at the default width and draw), against reading the same body as an item
// value, which every preview starts with.
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>

#include "baseline_ratio.h"
#include "core/messages/FrameworkMessages.h"
#include "design/itemvalues/ItemFactory.h"
#include "gdisurface.h"
#include "render/editors/FormEditor.h"
#include "render/routines/RenderContext.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

// The fixture creates a scratch database with one note, fills its $Body with generated paragraphs
// and saves it, all on the first call of Shared. Both benchmarks then work on that open note: one
// takes a new form editor through load, layout and draw onto an in-memory image, the other only
// reads the item value. Any step that fails aborts the run through Check.
constexpr size_t kBodyBytes = 1 << 20;
constexpr size_t kPieceBytes = 65000;
constexpr uint32_t kFonts[] = {0x0A000001, 0x0A000101};

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string WordBytes(uint16_t word) {
  std::string bytes(2, '\0');
  WriteLittleWord(reinterpret_cast<uint8_t*>(bytes.data()), word);
  return bytes;
}

// One paragraph: its record and two runs of words, one per font.
std::string Paragraph(uint32_t* seed) {
  std::string records("\x81\x02", 2);
  for (uint32_t fontId : kFonts) {
    std::string text;
    for (int w = 0; w < 40; ++w) {
      *seed = *seed * 1103515245 + 12345;
      // The seed, which wraps at 32 bits, gives a length of 3 to 9 and a repeated letter. Starting
      // from 7 it becomes 3429651764, so the first word is "fff". The same start gives the same
      // body on every run.
      text += std::string(3 + (*seed >> 16) % 7, static_cast<char>('a' + (*seed >> 8) % 26)) + ' ';
    }
    // The stored length counts the 8 bytes before the text, four words for signature, length and
    // the two halves of the font id. A run has at most 40 × 10 characters, so 408 fits the word
    // easily.
    records += WordBytes(RECSIG_TEXT) + WordBytes(static_cast<uint16_t>(8 + text.size())) +
               WordBytes(static_cast<uint16_t>(fontId)) + WordBytes(static_cast<uint16_t>(fontId >> 16)) + text;
    // Records start at even offsets; the padding byte is not part of the length written above.
    if (records.size() & 1) records += '\0';
  }
  return records;
}

void AppendBody(NOTEHANDLE note, const std::string& piece) {
  Check(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, piece.data(), static_cast<uint32_t>(piece.size())) == NOERROR);
}

struct Fixture {
  Fixture() : image(1100, 800, QImage::Format_RGB32) {
    GdiEnsureApplication();
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    dc = GdiCreateImageDC(&image);
    Check(DbCreateFile("preview.nsf", DBCLASS_NOTEFILE, 0) == NOERROR && DbOpenByPath("preview.nsf", &db) == NOERROR &&
          NoteCreate(db, &note) == NOERROR);
    // The body in items cut at paragraph boundaries, as stored bodies are.
    uint32_t seed = 7;
    std::string piece;
    // The loop counts generated bytes, not appended ones, and passes 1 MB by less than one
    // paragraph. With pieces of up to 65,000 bytes that makes 17 items, all named $Body.
    for (size_t total = 0; total < kBodyBytes;) {
      const std::string paragraph = Paragraph(&seed);
      if (piece.size() + paragraph.size() > kPieceBytes) {
        AppendBody(note, piece);
        piece.clear();
      }
      piece += paragraph;
      total += paragraph.size();
    }
    // The loop appends a piece only when the next paragraph would not fit, so the last one is
    // still pending here.
    AppendBody(note, piece);
    Check(NoteSave(note, 0) == NOERROR);
  }
  ~Fixture() {
    NoteClose(note);
    DbClose(db);
    DeleteDC(dc);
  }
  // Members are destroyed in reverse order after the destructor's body, so the directory outlasts
  // the open database, and the image outlasts the device context that draws on it.
  rivov::testkit::ScopedDataDir dir;
  QImage image;
  HDC dc = nullptr;
  DBHANDLE db = NULLHANDLE;
  NOTEHANDLE note = NULLHANDLE;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_FormPreview(benchmark::State& state) {
  Fixture& fixture = Shared();
  CKRVRenderContext context(fixture.dc);
  for (auto _ : state) {
    // A new editor in each pass makes the load and layout start from nothing; only the render
    // context is shared between passes.
    CKRVFormEditor editor;
    int width = 0, height = 0;
    Check(editor.Load(fixture.note, nullptr, 0) == 0 && editor.GetDefaultWidth(&width) == 0);
    Check(editor.Layout(&context, width, 0) == 0);
    editor.Draw(&context);
    editor.GetSize(&width, &height);
    benchmark::DoNotOptimize(height);
  }
}

void BM_ReadBody(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    std::unique_ptr<CKRVItemValue> value;
    Check(ReadItemValue(fixture.note, "$Body", nullptr, &value) == 0);
    benchmark::DoNotOptimize(value.get());
  }
}

BENCHMARK(BM_FormPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBody)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Comparison comparisons[] = {{"BM_FormPreview", "BM_ReadBody"}};
  return bench::Main(argc, argv, comparisons);
}

// Writes a report body of about 1 MB (paragraphs of text runs, note links in hotspots,
// sections) through the rich-text writer into a new note and saves it. The baseline appends
// the same items (the writer's pieces of at most 59900 bytes and its $Links list) with
// ItemAppend and saves.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "render/writer/RichTextField.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace {

// At these values the body has 55 sections, 1100 note links and 1834 paragraphs, plus the one
// opened before the first section.
constexpr int kLines = 11000;
constexpr int kLinesPerParagraph = 6;
constexpr int kLinesPerLink = 10;
constexpr int kLinesPerSection = 200;

// One item of the finished note: what the baseline appends.
struct Item {
  std::string name;
  uint16_t flags;
  uint16_t type;
  std::string value;  // after the type word
};

// Built on the first call of Shared() and used by both benchmarks. The data directory is declared
// first, so it exists before the other members and is destroyed after them.
struct Fixture {
  rivov::testkit::ScopedDataDir data_dir;
  DBHANDLE db = NULLHANDLE;
  DBHANDLE target = NULLHANDLE;
  UNID targetNote{};
  std::vector<CKRVString> lines;
  std::vector<Item> items;
  uint64_t bodyBytes = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// A failed call ends the process, so no time is reported for a body that was only partly written.
void Check(KRVSTATUS status) {
  if (status != 0) std::abort();
}

// The body: sections of paragraphs of runs, a note link in a hotspot every few lines.
void WriteBody(IKRVRichTextField& writer, const Fixture& fixture) {
  Check(writer.NewParagraph(false));
  for (int line = 0; line < kLines; ++line) {
    if (line % kLinesPerSection == 0) {
      if (line) Check(writer.EndSection());
      Check(writer.BeginSection(CKRVString("Design elements changed"), true));
    }
    if (line % kLinesPerParagraph == 0) Check(writer.NewParagraph(true));
    Check(writer.AppendTextRun(fixture.lines[line % fixture.lines.size()], 0x0A000001, 0));
    if (line % kLinesPerLink == 0) {
      // No note is ever saved under this universal id, so the not-found status is accepted here
      // and any other failure aborts.
      KRVSTATUS status = writer.AppendHotspotText(fixture.target, fixture.targetNote, CKRVString("Open"), 0x0A000101,
                                                  RICH_TEXT_ADD_NUMBER);
      if (status != 0 && status != STATUS_SPECIAL_NOTE_NOT_FOUND) std::abort();
    }
  }
  Check(writer.EndSection());
  Check(writer.AppendLinksItem());
  Check(writer.AppendToNote(0));
}

void Save(NOTEHANDLE note) {
  // Also closes the note, so the caller must not use the handle afterwards.
  Check(NoteSave(note, UPDATE_INTERNAL));
  NoteClose(note);
}

STATUS CollectItem(uint16_t flags, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                   void* context) {
  const auto* bytes = static_cast<const char*>(value);
  // The value starts with its type word, low byte first: bytes 01 00 give 1. The casts to uint8_t
  // keep a byte of 0x80 or more from being sign-extended into the high half.
  const uint16_t type = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
  // Name and value are copied because the items are used long after Prepare has closed the scanned
  // note. The value must hold at least the two type bytes, or the unsigned subtraction wraps.
  static_cast<std::vector<Item>*>(context)->push_back(
      {std::string(name, nameLength), flags, type, std::string(bytes + 2, valueLength - 2)});
  return NOERROR;
}

// The databases, the lines of text, and the items one written body gives.
void Prepare() {
  Fixture& fixture = Shared();
  Check(DbCreateFile("report.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("report.nsf", &fixture.db));
  Check(DbCreateFile("target.nsf", DBCLASS_NOTEFILE, 0));
  Check(DbOpenByPath("target.nsf", &fixture.target));
  Check(DbInfoSet(fixture.target, "Target database"));
  fixture.targetNote = UNID{{{0x1234, 0x5678}}, {{0x9ABC, 0xDEF0}}};
  // The lines differ in length, from 71 bytes (i = 0: 20 a's, 10 b's) to 109 (i = 36: 56 a's, 11
  // b's). About 92 bytes on average over 11000 lines makes the 1 MB.
  for (int i = 0; i < 37; ++i)
    fixture.lines.emplace_back(("Form \"Element " + std::to_string(i) + "\": field changed from " +
                                std::string(20 + i, 'a') + " to " + std::string(10 + i % 7, 'b'))
                                   .c_str());
  NOTEHANDLE note = NULLHANDLE;
  Check(NoteCreate(fixture.db, &note));
  std::unique_ptr<CKRVRichTextField> writer;
  Check(CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "Body", &writer));
  WriteBody(*writer, fixture);
  ItemScan(note, CollectItem, &fixture.items);
  // Type words are not counted. Both benchmarks report throughput from this one sum, so their
  // rates compare directly.
  for (const Item& item : fixture.items) fixture.bodyBytes += item.value.size();
  // Closed without a save: this note only supplies the items.
  NoteClose(note);
}

void BM_WriterBodyAndSave(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(fixture.db, &note));
    std::unique_ptr<CKRVRichTextField> writer;
    Check(CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "Body", &writer));
    WriteBody(*writer, fixture);
    Save(note);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bodyBytes));
}
BENCHMARK(BM_WriterBodyAndSave)->Unit(benchmark::kMillisecond);

void BM_ItemAppendAndSaveBaseline(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    NOTEHANDLE note = NULLHANDLE;
    Check(NoteCreate(fixture.db, &note));
    // Items go in as scanned, with the type passed separately because CollectItem cut it off the
    // value.
    for (const Item& item : fixture.items)
      Check(ItemAppend(note, item.flags, item.name.data(), static_cast<uint16_t>(item.name.size()), item.type,
                       item.value.data(), static_cast<uint32_t>(item.value.size())));
    Save(note);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.bodyBytes));
}
BENCHMARK(BM_ItemAppendAndSaveBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  // Must precede the run, since both benchmarks take their database handle, lines and items from
  // the fixture filled here.
  Prepare();
  const bench::Comparison comparisons[] = {
      {"BM_WriterBodyAndSave", "BM_ItemAppendAndSaveBaseline", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

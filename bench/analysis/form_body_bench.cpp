// The body analysis of 1,000 forms of 100 parts each (static texts, fields and URL links),
// every part written as its own analysis document, against writing the same number of
// documents with the same items straight through the platform, in the same run. Each
// repetition writes into a database of its own, made while the clock is stopped. The ratio
// is the medians' of the repetitions, after a warm-up.
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "baseline_ratio.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessages.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "rivov/rivov.h"
#include "fixture_notes.h"
#include "scoped_data_dir.h"

namespace {

constexpr int kForms = 1000;
// Parts of each body, in turn: static texts, fields and URL links.
constexpr int kTexts = 50, kFields = 30, kLinks = 20;

std::string Padded(std::string record) {
  if (record.size() % 2) record += '\0';
  return record;
}
std::string TextRecord(const std::string& text) {
  return Padded(WordRecord(0xFF85, LongBytes(0x0A000001) + text)) + Padded(ByteRecord(0x81));
}
std::string FieldRecord(const std::string& name) {
  std::string body(32, '\0');
  PutWord(body, 26, static_cast<uint16_t>(name.size()));
  return Padded(WordRecord(0xFF8A, body + name));
}
std::string UrlLink(const std::string& url) {
  const std::string data = WordBytes(11) + LongBytes(0x1000) + WordBytes(static_cast<uint16_t>(url.size())) + url;
  return Padded(WordRecord(0xFFAD, data)) + Padded(ByteRecord(0xAE));
}

std::string Body(int form) {
  std::string body;
  for (int i = 0; i < kTexts; ++i) body += TextRecord("Line " + std::to_string(i) + " of the order form");
  for (int i = 0; i < kFields; ++i) body += FieldRecord("Field" + std::to_string(i));
  for (int i = 0; i < kLinks; ++i)
    body += UrlLink("http://example.com/" + std::to_string(form) + "/" + std::to_string(i));
  return body;
}

// One analysis document as the platform holds it: its items with their flags and values.
typedef std::vector<rivov::testkit::ItemDump> Document;

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE source = NULLHANDLE;
  std::vector<NOTEID> forms;
  std::vector<Document> written;  // what one analysis writes, for the baseline
  int databases = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

DBHANDLE NewDatabase(Fixture& fixture) {
  return rivov::testkit::CreateDatabase("analysis" + std::to_string(++fixture.databases) + ".nsf", "Analysis");
}

void CollectDocuments(DBHANDLE db, const CQORDNode& node, std::vector<Document>* documents) {
  if (node.GetNoteId()) documents->push_back(rivov::testkit::DumpItems(db, node.GetNoteId()));
  for (const auto& child : node.GetChildren()) CollectDocuments(db, *child, documents);
}

// Every form's body analysed into the element's own document below the database's.
KRVSTATUS AnalyzeForms(Fixture& fixture, DBHANDLE analysis, std::vector<Document>* documents) {
  AnalysisRunContext context;
  context.sourceDb = fixture.source;
  context.analysisDb = analysis;
  auto root = std::make_unique<CQORDDatabase>(&context);
  context.root = root.get();
  KRVSTATUS status = 0;
  for (size_t i = 0; i < fixture.forms.size() && status == 0; ++i) {
    auto* form = static_cast<CQORDForm*>(root->AddChild(std::make_unique<CQORDForm>(&context)));
    form->SetKey(("Form " + std::to_string(i)).c_str());
    NOTEHANDLE design = NULLHANDLE, note = NULLHANDLE;
    if ((status = NoteOpenById(fixture.source, fixture.forms[i], 0, &design)) != 0) break;
    if ((status = NoteCreate(analysis, &note)) == 0) {
      std::vector<CKRVString> fieldNames;
      status = form->AnalyzeBody(note, design, &fieldNames);
      if (status == 0) status = NoteSave(note, 0);
      NOTEID id = 0;
      NoteHeaderGet(note, NOTE_FIELD_ID, &id);
      form->SetNoteId(id);
      NoteClose(note);
    }
    NoteClose(design);
  }
  if (documents) CollectDocuments(analysis, *root, documents);
  return status;
}

// The same documents written item by item.
KRVSTATUS WriteDocuments(const std::vector<Document>& documents, DBHANDLE analysis) {
  for (const Document& document : documents) {
    NOTEHANDLE note = NULLHANDLE;
    if (KRVSTATUS status = NoteCreate(analysis, &note)) return status;
    for (const rivov::testkit::ItemDump& item : document) {
      if (item.value.size() < sizeof(uint16_t) || item.name == "$UpdatedBy") continue;
      const uint16_t type = static_cast<uint16_t>(item.value[0] | item.value[1] << 8);
      ItemAppend(note, item.flags, item.name.c_str(), static_cast<uint16_t>(item.name.size()), type,
                 item.value.data() + 2, static_cast<uint32_t>(item.value.size() - 2));
    }
    const KRVSTATUS status = NoteSave(note, 0);
    NoteClose(note);
    if (status) return status;
  }
  return 0;
}

void BuildSource() {
  Fixture& fixture = Shared();
  fixture.source = rivov::testkit::CreateDatabase("source.nsf", "Source");
  for (int i = 0; i < kForms; ++i) {
    NOTEHANDLE note = NULLHANDLE;
    NoteCreate(fixture.source, &note);
    const uint16_t noteClass = NOTE_CLASS_FORM;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    WriteTextItem(note, "$TITLE", CKRVString(("Form " + std::to_string(i)).c_str()));
    const std::string body = Body(i);
    ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size()));
    fixture.forms.push_back(rivov::testkit::SaveAndClose(note));
  }
  const DBHANDLE analysis = NewDatabase(fixture);
  if (KRVSTATUS status = AnalyzeForms(fixture, analysis, &fixture.written))
    std::fprintf(stderr, "analysis: status %u\n", status);
  DbClose(analysis);
  std::fprintf(stderr, "%zu documents per run\n", fixture.written.size());
}

template <class Write>
void Measure(benchmark::State& state, Write write) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    const DBHANDLE analysis = NewDatabase(fixture);
    state.ResumeTiming();
    KRVSTATUS status = write(fixture, analysis);
    benchmark::DoNotOptimize(status);
    state.PauseTiming();
    DbClose(analysis);
    state.ResumeTiming();
  }
}

void BM_AnalyzeBodies(benchmark::State& state) {
  Measure(state, [](Fixture& fixture, DBHANDLE analysis) { return AnalyzeForms(fixture, analysis, nullptr); });
}

void BM_WriteSameDocuments(benchmark::State& state) {
  Measure(state, [](Fixture& fixture, DBHANDLE analysis) { return WriteDocuments(fixture.written, analysis); });
}

BENCHMARK(BM_AnalyzeBodies)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteSameDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  // The headings and part names are message texts, as a real run has them.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  BuildSource();
  const bench::Comparison comparisons[] = {{"BM_AnalyzeBodies", "BM_WriteSameDocuments", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

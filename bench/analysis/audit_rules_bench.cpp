// An audit of 10,000 analysis documents with 20 rules, every rule filed to run on every
// document, into an output database made from the report template. Measured against the
// work no audit can do without, in the same run: opening each document and compiling and
// computing the same 20 formulas on it with the platform's calls. The ratio is the medians'
// of the repetitions, after a warm-up.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audit/QORDAudit.h"
#include "baseline_ratio.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "design/templates/TemplateDesign.h"
#include "rivov/rivov.h"
#include "fixture_notes.h"
#include "scoped_data_dir.h"

namespace {

// Builds three databases once, then times an audit and a bare compile-and-compute loop over the
// same documents and formulas. Both benchmarks take their handles from the single fixture behind
// Shared(), so BuildDatabases has to run before bench::RunAndCompare. The audit gets the formulas
// as rule documents in the rules database, while the baseline reads them straight from the array
// and finds its documents through the ids kept during the build.
constexpr int kDocuments = 10000;

// Rules a design team would keep: most find nothing on a sound design.
const char* const kFormulas[] = {
    "fspvName_WB = \"\"",
    "@Length(fspvName_WB) > 200",
    "Form = \"CXPG00\" & fspvName_WB = \"\"",
    "@Contains(fspvName_WB; \"TODO\")",
    "fobjSize > 1000000",
    "@IsAvailable(fspvDeleted_WB) & fspvName_WB = \"\"",
    "@Elements(fobjAliases) > 10",
    "@UpperCase(fspvName_WB) = \"UNTITLED\"",
    "fspvCategory_WB = \"\"",
    "@Left(fspvName_WB; 4) = \"Copy\"",
    "@Right(fspvName_WB; 4) = \".bak\"",
    "@Begins(fspvName_WB; \"(\") & @Ends(fspvName_WB; \")\") & fspvName_WB = \"()\"",
    "@Contains(@LowerCase(fspvName_WB); \"test\")",
    "fspvDBID_WB != \"0123456789ABCDEF\"",
    "@IsUnavailable(Form)",
    "@Length(fspvCategory_WB) > 500",
    "Form = \"CAGE00\" & fobjSize > 500000",
    "@Contains(fspvName_WB; \"  \")",
    "@Trim(fspvName_WB) != fspvName_WB",
    "@Elements(@Explode(fspvCategory_WB; \"\\\\\")) > 20",
};
// Dealt out by document index modulo 5, so each code lands on 2,000 of the 10,000 documents.
// CXPG00, which one formula asks for, is not among them; CAGE00 falls on every fifth document.
const char* const kCodes[] = {"CFRM00", "CFLD00", "CVEW00", "CCOL00", "CAGE00"};

struct Fixture {
  rivov::testkit::ScopedDataDir dataDir;
  DBHANDLE analysis = NULLHANDLE;
  DBHANDLE rules = NULLHANDLE;
  DBHANDLE output = NULLHANDLE;
  std::vector<NOTEID> documents;
};

// The fixture is constructed on the first call, which comes from BuildDatabases inside main, not
// during static initialisation.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

NOTEID SaveTexts(DBHANDLE db, const std::vector<std::pair<const char*, std::string>>& texts) {
  NOTEHANDLE note = NULLHANDLE;
  NoteCreate(db, &note);
  for (const auto& [item, text] : texts) WriteTextListItem(note, item, CKRVString(text.c_str()));
  return rivov::testkit::SaveAndClose(note);
}

void BuildDatabases() {
  Fixture& fixture = Shared();
  // Each template keeps its own file name in the data directory, and must be there before a
  // database is created from it by name.
  for (const char* file : {ANALYSIS_TEMPLATE_FILE, REPORT_TEMPLATE_FILE})
    std::filesystem::copy_file(file, fixture.dataDir.File(std::filesystem::path(file).filename()));
  DbCreateFromTemplate("trelqord.ntf", "analysis.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &fixture.analysis);
  CreateDatabaseFromTemplate("output.nsf", "Output", "vezezed.izi", &fixture.output);
  fixture.rules = rivov::testkit::CreateDatabase("rules.nsf", "Rules");
  // The view selects on Form = "Filter", the value that each rule document below carries.
  AddTemplateView(fixture.rules, TemplateView{"filterslookup", "SELECT Form = \"Filter\"", {{"frlName", "Rule"}}});
  // frlClass has to equal the "Standards" that BM_Audit passes to CQORDAudit; change both
  // together.
  for (size_t i = 0; i < std::size(kFormulas); ++i)
    SaveTexts(fixture.rules, {{"Form", "Filter"}, {"frlName", "Rule " + std::to_string(i)}, {"frlClass", "Standards"},
                              {"ApplyToType", "SearchAll"}, {"ApplyTo", "Everything"}, {"frlSeverity", "Low"},
                              {"FilterEnabled", "Yes"}, {"formula", kFormulas[i]}});
  // Document 7, for example, gets CVEW00 (7 % 5 = 2) and the name "Element 7". The database id
  // equals the literal in the formula that tests fspvDBID_WB with !=, so that rule does not match.
  for (int i = 0; i < kDocuments; ++i)
    fixture.documents.push_back(SaveTexts(fixture.analysis, {{"Form", kCodes[i % std::size(kCodes)]},
                                                             {"fspvName_WB", "Element " + std::to_string(i)},
                                                             {"fspvCategory_WB", "Sales\\Forms"},
                                                             {"fspvDBID_WB", "0123456789ABCDEF"}}));
}

void BM_Audit(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    // Constructed inside the loop, so setting up and destroying the audit is part of the measured
    // time. Every iteration writes to the same output database.
    CQORDAudit audit(fixture.rules, fixture.analysis, fixture.output, CKRVString("Standards"));
    KRVSTATUS status = audit.Run(AUDIT_FLAG_NO_USER_BREAK, "");
    benchmark::DoNotOptimize(status);
  }
}

// Each document opened, each formula compiled, computed on it and its result freed.
void BM_CompileAndCompute(benchmark::State& state) {
  Fixture& fixture = Shared();
  for (auto _ : state) {
    int fired = 0;
    for (NOTEID id : fixture.documents) {
      NOTEHANDLE note = NULLHANDLE;
      NoteOpenById(fixture.analysis, id, 0, &note);
      for (const char* formula : kFormulas) {
        DHANDLE compiled = NULLHANDLE;
        uint16_t length = 0;
        // Compiled again for every document, which makes 10,000 x 20 = 200,000 compilations per
        // iteration.
        FormulaCompile(formula, static_cast<uint16_t>(std::strlen(formula)), nullptr, 0, &compiled, &length, nullptr,
                       nullptr, nullptr);
        HCOMPUTE compute = 0;
        ComputeStart(0, MemLock(compiled), length, &compute);
        DHANDLE result = NULLHANDLE;
        uint32_t resultLength = 0;
        // A failed evaluation adds nothing and the loop moves on to the next formula.
        if (ComputeEvaluate(compute, note, &result, &resultLength, nullptr) == NOERROR && result) {
          // Reading one byte of each result ties the sum handed to DoNotOptimize to the
          // evaluations.
          fired += static_cast<const uint8_t*>(MemLock(result))[0];
          MemUnlock(result);
          MemFree(result);
        }
        // The computation was started on the locked formula memory, so it is stopped before that
        // memory is unlocked and freed.
        ComputeStop(compute);
        MemUnlock(compiled);
        MemFree(compiled);
      }
      NoteClose(note);
    }
    benchmark::DoNotOptimize(fired);
  }
}

BENCHMARK(BM_Audit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAndCompute)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  BuildDatabases();
  // The names must match the registered benchmarks. With a baseline median of 400 ms, the audit's
  // may be up to 800 ms.
  const bench::Comparison comparisons[] = {{"BM_Audit", "BM_CompileAndCompute", bench::RatioAtMost(2)}};
  return bench::RunAndCompare(comparisons);
}

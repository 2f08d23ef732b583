// Every match of a word in a 64 KB script (about 4,000 matches), found one after another as
// the search and replace does, against converting the same text to UTF-16 once (baseline):
// the search must stay linear in the text, however many matches it holds.
#include <cstdint>
#include <string>

#include "baseline_ratio.h"
#include "language/formularefs/TextPattern.h"

namespace {

const std::string& Text() {
  static const std::string text = [] {
    std::string script;
    while (script.size() < 64000) script += "  total = total + Value(i) ' add the value\r\n";
    return script;
  }();
  return text;
}

void ConvertOnce(benchmark::State& state) {
  const auto pattern = WildcardToRegex("value", 5, 0);
  for (auto _ : state) {
    std::u16string wide = pattern->ToWide(Text().data(), static_cast<uint16_t>(Text().size()));
    benchmark::DoNotOptimize(wide);
  }
}
BENCHMARK(ConvertOnce)->Unit(benchmark::kMillisecond);

void FindEveryMatch(benchmark::State& state) {
  const auto pattern = WildcardToRegex("value", 5, 0);
  for (auto _ : state) {
    uint32_t start = 0, first = 0, last = 0, matches = 0;
    while (pattern->Find(Text().data(), static_cast<uint16_t>(Text().size()), &start, &first, &last) == 0) ++matches;
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(FindEveryMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(&argc, argv);
  const bench::Comparison comparisons[] = {{"FindEveryMatch", "ConvertOnce", bench::RatioAtMost(10.0)}};
  return bench::RunAndCompare(comparisons);
}

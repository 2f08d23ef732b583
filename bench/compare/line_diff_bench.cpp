// DiffLines against GNU diff (the baseline) on the same two files, in the same run: the
// files are read, split into lines and compared; diff runs as a process with its output
// thrown away. Pairs: 100,000 property-like lines with 1% of them changed, and 200,000
// lines shuffled on each side from a vocabulary of 500 (the cost bound's case). The ratio
// is taken from the medians of the repetitions, after a warm-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compare/diff/LineDiff.h"
#include "compare/diff/SplitLines.h"

extern char** environ;

namespace {

struct FilePair {
  std::string a;
  std::string b;
};

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    char pattern[] = "/tmp/bench_compare_XXXXXX";
    return std::filesystem::path(mkdtemp(pattern));
  }();
  return folder;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// 100,000 lines as a design's property lines look: labels, values, blanks and repeats.
const FilePair& ChangedPair() {
  static const FilePair pair = [] {
    std::mt19937 random(11);
    std::vector<std::string> a;
    for (int i = 0; a.size() < 100000; ++i) {
      a.push_back("##DIFFProperty<<Field " + std::to_string(i % 700) + ">>");
      a.push_back("  ##DIFFProperty<<Value>>text of item " + std::to_string(i) + " in note " + std::to_string(i / 40));
      a.push_back("  ##DIFFProperty<<Flags>>0x" + std::to_string(random() % 16));
      if (i % 5 == 0) a.push_back("");
    }
    a.resize(100000);
    std::vector<std::string> b = a;
    for (int k = 0; k < 1000; ++k) b[random() % b.size()] = "  ##DIFFProperty<<Value>>changed " + std::to_string(k);
    WriteLines(Folder() / "changed_a.txt", a);
    WriteLines(Folder() / "changed_b.txt", b);
    return FilePair{Folder() / "changed_a.txt", Folder() / "changed_b.txt"};
  }();
  return pair;
}

const FilePair& ShuffledPair() {
  static const FilePair pair = [] {
    std::mt19937 random(7);
    std::vector<std::string> a(200000), b;
    for (size_t i = 0; i < a.size(); ++i) a[i] = "line " + std::to_string(i % 500);
    b = a;
    std::shuffle(a.begin(), a.end(), random);
    std::shuffle(b.begin(), b.end(), random);
    WriteLines(Folder() / "shuffled_a.txt", a);
    WriteLines(Folder() / "shuffled_b.txt", b);
    return FilePair{Folder() / "shuffled_a.txt", Folder() / "shuffled_b.txt"};
  }();
  return pair;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(std::filesystem::file_size(path), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// Read, split (a text ending with a line end gives one empty last line) and compare.
void RunDiffLines(benchmark::State& state, const FilePair& pair) {
  int64_t matched = 0;
  for (auto _ : state) {
    std::string a = ReadFile(pair.a), b = ReadFile(pair.b);
    std::vector<char*> linesA, linesB;
    const int32_t countA = SplitLines(a.data(), linesA);
    const int32_t countB = SplitLines(b.data(), linesB);
    std::vector<MatchingBlock> blocks;
    DiffLines(linesA.data(), countA, linesB.data(), countB, blocks, WHITESPACE_EXACT);
    for (const MatchingBlock& block : blocks) matched += block.length;
    benchmark::DoNotOptimize(blocks.data());
  }
  state.counters["matched"] = static_cast<double>(matched) / static_cast<double>(state.iterations());
}

// GNU diff on the same files, its output to /dev/null; it answers 1 when they differ.
void RunGnuDiff(benchmark::State& state, const FilePair& pair) {
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("diff"), const_cast<char*>(pair.a.c_str()), const_cast<char*>(pair.b.c_str()),
                    nullptr};
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawnp(&pid, "diff", &actions, nullptr, argv, environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 1;
    posix_spawn_file_actions_destroy(&actions);
    if (!ran) state.SkipWithError("diff did not run");
  }
}

void BM_GnuDiffChanged(benchmark::State& state) { RunGnuDiff(state, ChangedPair()); }
void BM_DiffLinesChanged(benchmark::State& state) { RunDiffLines(state, ChangedPair()); }
void BM_GnuDiffShuffled(benchmark::State& state) { RunGnuDiff(state, ShuffledPair()); }
void BM_DiffLinesShuffled(benchmark::State& state) { RunDiffLines(state, ShuffledPair()); }

BENCHMARK(BM_GnuDiffChanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(0.5);
BENCHMARK(BM_DiffLinesChanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(0.5);
BENCHMARK(BM_GnuDiffShuffled)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DiffLinesShuffled)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Prints the runs as usual and keeps the median of each benchmark's repetitions.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const std::string& ours, const std::string& baseline) const {
    const auto o = medians_.find(ours), b = medians_.find(baseline);
    if (o != medians_.end() && b != medians_.end() && b->second > 0)
      std::printf("%s: DiffLines / GNU diff time ratio %.2f (aim: below 1)\n", what, o->second / b->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("1% changed", "BM_DiffLinesChanged", "BM_GnuDiffChanged");
  reporter.PrintRatio("shuffled", "BM_DiffLinesShuffled", "BM_GnuDiffShuffled");
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
  return 0;
}

// Profile reads re-read and parse the file on every call (the settings file is small and
// shared with other processes). Measured against the baseline of only reading the file,
// so the parsing cost shows as the difference.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "baseline_ratio.h"
#include "win/text.h"
#include "windows.h"

namespace {

// A settings file of the size the suite keeps: 10 sections of 20 keys.
class SettingsFile {
 public:
  SettingsFile() : path_(std::filesystem::temp_directory_path() / ("bench_win_" + std::to_string(getpid()) + ".ini")) {
    std::ofstream out(path_);
    for (int s = 0; s < 10; ++s) {
      out << "[Section" << s << "]\n";
      for (int k = 0; k < 20; ++k) out << "Key" << k << "=value&$20;" << s * 100 + k << "\n";
    }
  }
  ~SettingsFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_ReadFileOnly(benchmark::State& state) {
  SettingsFile file;
  for (auto _ : state) {
    std::ifstream in(file.path());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_ReadFileOnly);

void BM_GetPrivateProfileString(benchmark::State& state) {
  SettingsFile file;
  const std::u16string path = win::ToUtf16(file.path().string());
  char16_t buffer[256];
  for (auto _ : state) {
    const DWORD n = GetPrivateProfileStringW(u"Section9", u"Key19", u"NoKey", buffer, 256, path.c_str());
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_GetPrivateProfileString);

}  // namespace

int main(int argc, char** argv) {
  const bench::Comparison comparisons[] = {
      {"BM_GetPrivateProfileString", "BM_ReadFileOnly"}};
  return bench::Main(argc, argv, comparisons);
}

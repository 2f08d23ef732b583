// 50 MB (as UTF-8) of mixed Latin, Greek, Cyrillic and Japanese text, LMBCS to UTF-16 and back in
// pieces of 10000 characters: TextTranslate beside ICU's LMBCS converter called directly.
#include <unicode/ucnv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "baseline_ratio.h"
#include "rivov/text.h"

namespace {

constexpr size_t kTextBytes = 50u << 20;

// A stretch of Corpus::lmbcs given by position and length in bytes, not in characters.
struct Piece {
  size_t offset;
  uint32_t bytes;
};

struct Corpus {
  std::string lmbcs;
  std::vector<Piece> pieces;  // whole characters, at most 10000 each
};

// Built once, on the first call. Both benchmarks fetch it before their timed loops, so generating
// and converting the text is not measured.
const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    const std::string sample =
        "Caf\u00e9 cr\u00e8me \u00e0 la fran\u00e7aise. "
        "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5. "
        "\u0417\u0434\u0440\u0430\u0432\u0441\u0442\u0432\u0443\u0439, \u043c\u0438\u0440. "
        "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3067\u3059\u3002\n";
    std::string utf8;
    while (utf8.size() < kTextBytes) utf8 += sample;
    Corpus c;
    // Leaves three LMBCS bytes for each UTF-8 byte, about 157 million in all, which still fits the
    // int32_t lengths ICU takes. The string is cut to the converted length afterwards.
    c.lmbcs.resize(utf8.size() * 3);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_convert("LMBCS-1", "UTF-8", c.lmbcs.data(), static_cast<int32_t>(c.lmbcs.size()),
                             utf8.data(), static_cast<int32_t>(utf8.size()), &err);
    c.lmbcs.resize(static_cast<size_t>(n));
    const CHARSETINFO* info = NativeCharSetInfo();
    for (size_t at = 0; at < c.lmbcs.size();) {
      // Three bytes per character is the widest stretch offered. TextByteCount returns how many of
      // those bytes the whole characters take, and the next piece starts right there, so no
      // character is split between two pieces.
      const uint32_t window =
          static_cast<uint32_t>(std::min<size_t>(c.lmbcs.size() - at, 3 * TEXT_MAX_CHARS_PER_CALL));
      uint32_t bytes = TextByteCount(info, c.lmbcs.data() + at, window, TEXT_MAX_CHARS_PER_CALL);
      c.pieces.push_back({at, bytes});
      at += bytes;
    }
    return c;
  }();
  return corpus;
}

void Platform(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  // Room for two UTF-16 units per character, as a surrogate pair needs, and for three LMBCS bytes
  // per character on the way back.
  std::vector<char16_t> wide(TEXT_MAX_CHARS_PER_CALL * 2 + 2);
  std::string back(TEXT_MAX_CHARS_PER_CALL * 3 + 3, '\0');
  for (auto _ : state) {
    for (const Piece& p : c.pieces) {
      // The output size is given in bytes, hence `wide.size() * 2`. The result goes unchanged into
      // the second call as its input length.
      uint32_t units = TextTranslate(TRANSLATE_LMBCS_TO_UTF16, c.lmbcs.data() + p.offset, p.bytes,
                                     wide.data(), static_cast<uint32_t>(wide.size() * 2));
      uint32_t n = TextTranslate(TRANSLATE_UTF16_TO_LMBCS, wide.data(), units, back.data(),
                                 static_cast<uint32_t>(back.size()));
      benchmark::DoNotOptimize(n);
    }
  }
  // Counts the LMBCS input once per iteration, although the text is converted in both directions.
  // IcuDirect counts the same way, so the two rates can be compared.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.lmbcs.size()));
}

void IcuDirect(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  std::vector<UChar> wide(TEXT_MAX_CHARS_PER_CALL * 2 + 2);
  std::string back(TEXT_MAX_CHARS_PER_CALL * 3 + 3, '\0');
  UErrorCode err = U_ZERO_ERROR;
  // One converter serves all pieces, so opening it is not part of the measured time.
  UConverter* cnv = ucnv_open("LMBCS-1", &err);
  for (auto _ : state) {
    for (const Piece& p : c.pieces) {
      // ICU functions return at once when they are handed a failure code. Without this reset one
      // failed piece would turn all later conversions into no-ops.
      err = U_ZERO_ERROR;
      // Capacity and result are counted in UTF-16 units here, not in bytes as in Platform.
      int32_t units = ucnv_toUChars(cnv, wide.data(), static_cast<int32_t>(wide.size()),
                                    c.lmbcs.data() + p.offset, static_cast<int32_t>(p.bytes), &err);
      int32_t n = ucnv_fromUChars(cnv, back.data(), static_cast<int32_t>(back.size()), wide.data(),
                                  units, &err);
      benchmark::DoNotOptimize(n);
    }
  }
  ucnv_close(cnv);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.lmbcs.size()));
}

BENCHMARK(IcuDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Platform)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const bench::Comparison comparisons[] = {
      {"Platform", "IcuDirect"}};
  return bench::Main(argc, argv, comparisons);
}

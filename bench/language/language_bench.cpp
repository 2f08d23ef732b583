// A 1 MB RivovScript module (classes, procedures, loops, calls and expressions) lexed and
// parsed, and coloured, beside a plain pass over the same bytes that classifies each byte
// and counts lines (baseline). Throughput is reported as bytes per second.
#include <cstdint>
#include <string>

#include "baseline_ratio.h"
#include "language/colour/ColorParser.h"
#include "language/rivovscript/GrammarParser.h"
#include "language/rivovscript/Lexer.h"

namespace {

// A lower bound, not the exact size: the loop in Script() tests the length before each round and
// then appends the whole round, so the text ends somewhat above 1,048,576 bytes.
constexpr size_t kScriptBytes = 1u << 20;

// The text is built on the first call and kept in a static, so later calls return the same string
// and its c_str() pointer stays valid for the whole run.
const std::string& Script() {
  static const std::string script = [] {
    std::string text = "Option Public\r\nOption Declare\r\nUse \"Helpers\"\r\n";
    for (int n = 0; text.size() < kScriptBytes; ++n) {
      // The round number goes into the class and Sub names (Counter0 and Run0, then Counter1 and
      // Run1), so no two rounds declare the same name.
      const std::string id = std::to_string(n);
      text += "%REM\r\n  Counter " + id + ": keeps a running total.\r\n%END REM\r\n";
      text += "Class Counter" + id + "\r\n  Private total As Long\r\n  Public Name As String\r\n";
      text += "  Sub New(start As Long)\r\n    total = start ' from the caller\r\n  End Sub\r\n";
      text += "  Property Get Value As Long\r\n    Value = total\r\n  End Property\r\n";
      text += "  Function Add(n As Long, Optional_ As Variant) As Long\r\n"
              "    If n < 0 Then Error 1000, \"negative\" Else total = total + n * 2 - (n Mod 3)\r\n"
              "    Add = total\r\n  End Function\r\nEnd Class\r\n";
      text += "Sub Run" + id + "(doc As NotesDocument)\r\n  Dim c As New Counter" + id + "(0), i As Integer\r\n"
              "  On Error GoTo failed\r\n  For i = 1 To 100 Step 2\r\n    Call c.Add(i, Nothing)\r\n"
              "    If c.Value > 1000 And Not IsEmpty(doc) Then\r\n      doc.ReplaceItemValue \"Total\", c.Value\r\n"
              "    ElseIf i = 50 Then\r\n      Print \"half way: \" & Str(i)\r\n    End If\r\n  Next\r\n"
              "  Select Case c.Value\r\n  Case Is > 10\r\n    MsgBox \"big\", 0, \"Run\"\r\n  Case Else\r\n"
              "    Exit Sub\r\n  End Select\r\n  Exit Sub\r\nfailed:\r\n  Print Error$ & \" at \" & Erl\r\n"
              "  Resume Next\r\nEnd Sub\r\n";
    }
    return text;
  }();
  return script;
}

void Finish(benchmark::State& state) {
  // Called after the timing loop, when iterations() holds the final count. The factors are widened
  // to 64 bits because their product can outgrow 32: 2,048 passes over 1 MB already make 2^31.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Script().size()));
}

// Baseline: one pass over the bytes, classifying each and counting line ends.
void PlainPass(benchmark::State& state) {
  const std::string& text = Script();
  for (auto _ : state) {
    uint32_t lines = 0, letters = 0;
    for (char c : text) {
      lines += c == '\n';
      // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 'a' (0x61). The
      // neighbours stay outside the range, as '@' becomes 0x60 and '[' becomes 0x7B.
      letters += (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(letters);
  }
  Finish(state);
}
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);

void Tokenize(benchmark::State& state) {
  for (auto _ : state) {
    CLexer lexer(Script().c_str());
    LexerTokenList tokens = lexer.Tokenize();
    benchmark::DoNotOptimize(tokens.data());
  }
  Finish(state);
}
BENCHMARK(Tokenize)->Unit(benchmark::kMillisecond);

void TokenizeAndParse(benchmark::State& state) {
  for (auto _ : state) {
    CLexer lexer(Script().c_str());
    LexerTokenList tokens = lexer.Tokenize();
    {
      // The block destroys the parser while the tokens and text it was given still exist, and its
      // teardown counts in the time.
      CKRVGrammarParser parser(tokens, Script().c_str());
      parser.Parse();
      benchmark::DoNotOptimize(parser.Root()->firstChild);
    }
  }
  Finish(state);
}
BENCHMARK(TokenizeAndParse)->Unit(benchmark::kMillisecond);

void Colour(benchmark::State& state) {
  // Reused by all iterations, whereas the list of runs is a new one in each.
  CRivovScriptParser colouring;
  for (auto _ : state) {
    CColorTokenList runs;
    colouring.Tokenize(Script().c_str(), runs);
    benchmark::DoNotOptimize(runs.data());
  }
  Finish(state);
}
BENCHMARK(Colour)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the functions registered above. Only TokenizeAndParse carries a bound;
  // the other two pairs have none.
  const bench::Comparison comparisons[] = {
      {"Tokenize", "PlainPass"},
      {"TokenizeAndParse", "PlainPass", bench::MegabytesPerSecondAtLeast(30)},
      {"Colour", "PlainPass"}};
  return bench::Main(argc, argv, comparisons);
}

// The colouring tokenizers: runs and categories of formula, RivovScript and Java samples.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptParsing.h"
#include "language/colour/ColorParser.h"

namespace {

// Feeds short samples to the formula, RivovScript and Java tokenizers and compares the outcome as
// text. Runs makes a fresh parser for each sample, flattens its run list into letter-and-text
// pieces and checks that the lengths add up to the sample; ColorRuns compares that string with the
// one in the case tables. Two further tests cover multi-byte characters, through Runs, and the
// keyword lookups, called directly.
enum class Language { Formula, RivovScript, Java };

std::unique_ptr<CColorParser> MakeParser(Language language) {
  switch (language) {
    case Language::Formula: return std::make_unique<CFormulaParser>();
    case Language::RivovScript: return std::make_unique<CRivovScriptParser>();
    case Language::Java: return std::make_unique<CJavaParser>();
  }
  // Runs dereferences the result without a test, so a new Language value needs its own case above.
  return nullptr;
}

// Runs as "<category letter>[text]": P plain, K keyword, I identifier, D directive, C comment.
std::string Runs(Language language, const std::string& text) {
  CColorTokenList runs;
  EXPECT_TRUE(MakeParser(language)->Tokenize(text.c_str(), runs));
  std::string out;
  size_t at = 0;
  for (const auto& run : runs) {
    if (!out.empty()) out += ' ';
    // The category is used as an index, so the letters must stay in the order of the category
    // values 0 to 4. D also stands for numbers and strings in the formula and Java cases, while
    // RivovScript literals come out as P.
    out += "PKIDC"[run.category];
    out += '[' + text.substr(at, static_cast<size_t>(run.length)) + ']';
    // A run carries a length but no offset, so its place is the sum of the lengths before it; one
    // wrong length shifts every later piece.
    at += static_cast<size_t>(run.length);
  }
  EXPECT_EQ(at, text.size()) << "runs must cover the text";
  return out;
}

struct ColorCase {
  Language language;
  const char* text;
  const char* runs;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColorCase; without it a failing case is shown as raw bytes.
void PrintTo(const ColorCase& c, std::ostream* out) { PrintCaseLabel(c.text, out); }

class ColorRuns : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorRuns, Tokenize) {
  EXPECT_EQ(Runs(GetParam().language, GetParam().text), GetParam().runs) << GetParam().text;
}

// A minus joins the number just when a digit follows at once: "-5" is one run, "- 5" is three.
// "[]" still yields an empty keyword run between the brackets, and an unclosed bracket or quote
// runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Formula, ColorRuns,
    testing::Values(
        ColorCase{Language::Formula, "", ""},
        ColorCase{Language::Formula, "@If(x; 1; 2)", "K[@If] P[(] I[x] P[;] P[ ] D[1] P[;] P[ ] D[2] P[)]"},
        ColorCase{Language::Formula, "[]", "P[[] K[] P[]]"},
        ColorCase{Language::Formula, "[abc", "P[[] K[abc]"},
        ColorCase{Language::Formula, "[Ok] x", "P[[] K[Ok] P[]] P[ ] I[x]"},
        ColorCase{Language::Formula, "FIELD field Field2 _a $b", "K[FIELD] P[ ] K[field] P[ ] I[Field2] P[ ] I[_a] P[ ] I[$b]"},
        ColorCase{Language::Formula, "Select Default REM Environment", "K[Select] P[ ] K[Default] P[ ] K[REM] P[ ] K[Environment]"},
        ColorCase{Language::Formula, "-5", "D[-5]"},
        ColorCase{Language::Formula, "- 5", "P[-] P[ ] D[5]"},
        ColorCase{Language::Formula, "1.5e+3x", "D[1.5e+3] I[x]"},
        ColorCase{Language::Formula, "\"a\\\"b\"", "D[\"a\\\"b\"]"},
        ColorCase{Language::Formula, "{x} \"open", "D[{x}] P[ ] D[\"open]"},
        ColorCase{Language::Formula, "@Do_x", "K[@Do] I[_x]"}));

// "&" is read by what follows: "&HFF&" and "&b1" are single literals, "& c" starts with an
// operator. A quoted string stops at the line end, so in the two-line sample the last quote opens
// a new string, whereas braces may span lines. "%REM" opens a block but "%REMARK" does not.
INSTANTIATE_TEST_SUITE_P(
    RivovScript, ColorRuns,
    testing::Values(
        ColorCase{Language::RivovScript, "", ""},
        ColorCase{Language::RivovScript, "Rem hello\nRemark", "C[Rem hello] P[\n] I[Remark]"},
        ColorCase{Language::RivovScript, "x = &HFF&", "I[x] P[ ] K[=] P[ ] P[&HFF&]"},
        ColorCase{Language::RivovScript, "a &b1 & c", "I[a] P[ ] P[&b1] P[ ] K[&] P[ ] I[c]"},
        ColorCase{Language::RivovScript, "Dim s As String ' note\n",
                  "K[Dim] P[ ] I[s] P[ ] K[As] P[ ] K[String] P[ ] C[' note] P[\n]"},
        ColorCase{Language::RivovScript, "%REM\nbody\n%END REM\nx",
                  "D[%REM] C[\nbody\n] D[%END REM] P[\n] I[x]"},
        ColorCase{Language::RivovScript, "%rem\r\nbody\r\n%End   Rem more\r\n",
                  "D[%rem] C[\r\nbody\r\n] D[%End   Rem more] P[\r] P[\n]"},
        ColorCase{Language::RivovScript, "%REM\nnever closed\n", "D[%REM] C[\nnever closed\n]"},
        ColorCase{Language::RivovScript, "%REM", "D[%REM] C[]"},
        ColorCase{Language::RivovScript, "%Include \"lib\"\nx", "D[%Include \"lib\"] P[\n] I[x]"},
        ColorCase{Language::RivovScript, "%REMARK x", "D[%REMARK x]"},
        ColorCase{Language::RivovScript, "\"a\nb\"", "P[\"a] P[\n] I[b] P[\"]"},
        ColorCase{Language::RivovScript, "{a\nb} |c|", "P[{a\nb}] P[ ] P[|c|]"},
        ColorCase{Language::RivovScript, "1.5E+3# -2%", "P[1.5E+3#] P[ ] P[-2%]"},
        ColorCase{Language::RivovScript, "a.b + c", "I[a] P[.] I[b] P[ ] K[+] P[ ] I[c]"},
        ColorCase{Language::RivovScript, "x: y; _", "I[x] P[:] P[ ] I[y] P[;] P[ ] K[_]"},
        ColorCase{Language::RivovScript, "FullTrim Published LsServer Jump",
                  "K[FullTrim] P[ ] K[Published] P[ ] K[LsServer] P[ ] I[Jump]"}));

// Keywords need a lower-case first letter, but the case of the rest is ignored: "iF" is a keyword,
// "If" an identifier. Unlike in formulas, "$" is a plain run of its own and not part of the name.
INSTANTIATE_TEST_SUITE_P(
    Java, ColorRuns,
    testing::Values(
        ColorCase{Language::Java, "", ""},
        ColorCase{Language::Java, "If iF if", "I[If] P[ ] K[iF] P[ ] K[if]"},
        ColorCase{Language::Java, "/* a */ b", "C[/* a */] P[ ] I[b]"},
        ColorCase{Language::Java, "/*/", "C[/*/]"},
        ColorCase{Language::Java, "x // rest\ny", "I[x] P[ ] C[// rest] P[\n] I[y]"},
        ColorCase{Language::Java, "0x1FL 1.0e-3f", "D[0x1FL] P[ ] D[1.0e-3f]"},
        ColorCase{Language::Java, "'\\''", "D['\\'']"},
        ColorCase{Language::Java, "s = \"a\\\"b\";", "I[s] P[ ] P[=] P[ ] D[\"a\\\"b\"] P[;]"},
        ColorCase{Language::Java, "a / b", "I[a] P[ ] P[/] P[ ] I[b]"},
        ColorCase{Language::Java, "int $x_1", "K[int] P[ ] P[$] I[x_1]"}));

// The literal is split before "b" because b is a hex digit and would otherwise be read as part of
// the \x9f escape.
TEST(ColorParser, MultiByteCharactersStayWhole) {
  // A Japanese letter (LMBCS group 0x10, three bytes) inside a word and a lone one.
  const std::string word = "a\x10\x88\x9f" "b";
  EXPECT_EQ(Runs(Language::RivovScript, word), "I[" + word + "]");
  EXPECT_EQ(Runs(Language::Java, word + " int"), "I[" + word + "] P[ ] K[int]");
  EXPECT_EQ(Runs(Language::Formula, "\x10\x88\x9f"), "I[\x10\x88\x9f]");
}

// The RivovScript lookup ignores case throughout, while the Java one rejects a capital first
// letter, matching the "If iF if" case above. A zero length is no keyword.
TEST(ColorParser, KeywordTests) {
  EXPECT_TRUE(IsRivovScriptKeyword("arraygetindex", 13));
  EXPECT_TRUE(IsRivovScriptKeyword("YIELD", 5));
  EXPECT_FALSE(IsRivovScriptKeyword("jump", 4));
  EXPECT_FALSE(IsRivovScriptKeyword("", 0));
  EXPECT_TRUE(IsJavaKeyword("synchronized", 12));
  EXPECT_TRUE(IsJavaKeyword("sYNCHRONIZED", 12));
  EXPECT_FALSE(IsJavaKeyword("Synchronized", 12));
  EXPECT_FALSE(IsJavaKeyword("zero", 4));
}

}  // namespace

// Arbitrary text never crashes the lexer, the parser or the colouring tokenizers: the
// parser either builds a tree or throws CParseException, and colour runs cover every byte.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ScriptParsing.h"
#include "language/colour/ColorParser.h"

namespace {

// Pieces that steer the scanners into their corners, mixed with random bytes.
const char* const kPieces[] = {"%REM", "%END REM", "%INCLUDE", "Rem", "'", "_", "\r\n", "\n", "\"", "{", "}", "|",
                               "&H", "1.5E", "(", ")", ".", ":", "Me", "End", "Sub", "Next", "i", ",", "Declare",
                               "Property", "If", "Then", "Else", "Class", "Dim", "As", "=", "[", "@", "/*", "*/",
                               "//", "0x", "\x10\x88", "\x82", " "};

std::string RandomScript(std::mt19937& random) {
  std::string text;
  const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 5 == 0) text += static_cast<char>(1 + random() % 255);
    else text += kPieces[random() % std::size(kPieces)];
  }
  return text;
}

size_t CoveredBytes(CColorParser& parser, const std::string& text) {
  CColorTokenList runs;
  EXPECT_TRUE(parser.Tokenize(text.c_str(), runs));
  size_t covered = 0;
  for (const auto& run : runs) {
    EXPECT_GE(run.length, 0);
    covered += static_cast<size_t>(run.length);
  }
  return covered;
}

TEST(Robustness, RandomScripts) {
  std::mt19937 random(20261216);
  CFormulaParser formula;
  CRivovScriptParser script;
  CJavaParser java;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomScript(random);
    try {
      ParsedScript parsed(text.c_str());
      for (const LexerToken& token : parsed.tokens) {
        ASSERT_LE(token.start, token.end);
        ASSERT_LE(static_cast<size_t>(token.end), text.size());
      }
      parsed.parser->Parse();
    } catch (const CParseException&) {
    }
    EXPECT_EQ(CoveredBytes(formula, text), text.size()) << text;
    EXPECT_EQ(CoveredBytes(script, text), text.size()) << text;
    EXPECT_EQ(CoveredBytes(java, text), text.size()) << text;
  }
}

}  // namespace

// The RivovScript token vocabulary and lexer: token kinds, comments and directives, line
// numbers, the fix-up passes and the one case that throws.
#include <gtest/gtest.h>

#include <cstring>

#include "ScriptParsing.h"

namespace {

// Ids are fixed numbers that index the names, so renumbering a token breaks these lines. Names
// carry their own symbols, such as the percent sign in %INCLUDE and the dollar sign in BIN$.
TEST(TokenNames, NamesAndGaps) {
  EXPECT_STREQ(TokenNameText(145).GetText(), "%INCLUDE");
  EXPECT_STREQ(TokenNameText(23).GetText(), "BIN$");
  EXPECT_STREQ(TokenNameText(204).GetText(), "LSI_INFO");
  EXPECT_STREQ(TokenNameText(297).GetText(), "STAR");
  EXPECT_STREQ(TokenNameText(359).GetText(), "YIELD");
  EXPECT_STREQ(TokenNameText(139).GetText(), "ID");
  // Takes in an unused id among the valid ones, zero, the id just past YIELD, a negative and a far
  // larger number, so the lookup has to check both bounds. The empty result must not own a buffer.
  for (int32_t id : {19, 0, 360, -1, 100000}) {
    EXPECT_TRUE(TokenNameText(id).IsEmpty()) << id;
    EXPECT_FALSE(TokenNameText(id).OwnsBuffer()) << id;
  }
  // Adding or removing a keyword changes this count.
  EXPECT_EQ(KeywordTokenIds().size(), 144u);
}

// In the expected text, names and constants show their source text after a colon, while other
// tokens show only their kind.
struct LexCase {
  const char* text;
  const char* tokens;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// LexCase.
void PrintTo(const LexCase& c, std::ostream* out) { PrintCaseLabel(c.text, out); }

class LexerTokens : public testing::TestWithParam<LexCase> {};

TEST_P(LexerTokens, Lex) { EXPECT_EQ(TokenText(GetParam().text), GetParam().tokens) << GetParam().text; }

// Keywords match in any letter case, while identifiers keep their spelling. A dollar sign belongs
// to the word: Error$ is a keyword, but Input$ and a$b are single identifiers. Input that yields
// no tokens gets no closing EOL either.
INSTANTIATE_TEST_SUITE_P(
    Words, LexerTokens,
    testing::Values(
        LexCase{"", ""},
        LexCase{"x = 1", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"y = StrConv + STRLEFT + strleftback + StrRight + sTrRiGhTbAcK",
                "ID:y EQ STRCONV PLUS STRLEFT PLUS STRLEFTBACK PLUS STRRIGHT PLUS STRRIGHTBACK EOL"},
        LexCase{"y = Abs + Double + MsgBox + Rem", "ID:y EQ ID:Abs PLUS ID:Double PLUS ID:MsgBox PLUS ID:Rem EOL"},
        LexCase{"y = Error$ + String$ + Input$ + x% + a$b + LEN + len",
                "ID:y EQ ERROR$ PLUS STRING$ PLUS ID:Input$ PLUS ID:x% PLUS ID:a$b PLUS LEN PLUS LEN EOL"},
        LexCase{"y = ~ab", "ID:y EQ ID:~ab EOL"}));

// A prefix, point or exponent joins a number only when a valid digit follows. So &HZ falls back to
// AMP and ID:HZ, 12. gives 12 and DOT, and 1E gives 1 and ID:E. A percent suffix keeps the
// constant an integer; the other suffixes shown make it a float. The minus sign is its own token.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerTokens,
    testing::Values(
        LexCase{"y = &HFF + &o17 + &B101 + 42 + 7%",
                "ID:y EQ INTEGERCONST:&HFF PLUS INTEGERCONST:&o17 PLUS INTEGERCONST:&B101 PLUS INTEGERCONST:42 PLUS "
                "INTEGERCONST:7% EOL"},
        LexCase{"y = &HZ", "ID:y EQ AMP ID:HZ EOL"},
        LexCase{"y = 1.5 + .5 + 1E3 + 1.5E-3 + 2# + 2! + 2@",
                "ID:y EQ FLOATCONST:1.5 PLUS FLOATCONST:.5 PLUS FLOATCONST:1E3 PLUS FLOATCONST:1.5E-3 PLUS "
                "FLOATCONST:2# PLUS FLOATCONST:2! PLUS FLOATCONST:2@ EOL"},
        LexCase{"y = 12.", "ID:y EQ INTEGERCONST:12 DOT EOL"},
        LexCase{"y = 1E", "ID:y EQ INTEGERCONST:1 ID:E EOL"},
        LexCase{"y = -1", "ID:y EQ MINUS INTEGERCONST:1 EOL"}));

// A doubled closing delimiter stays inside the string, and the token keeps its raw text: {e}}f} is
// one constant. An unclosed quote, or a character that starts no token, such as ? or [, ends the
// list there, and EOL still closes it. Both spellings of a comparison keep separate kinds, such as
// NEQ and NEQ2.
INSTANTIATE_TEST_SUITE_P(
    StringsAndOperators, LexerTokens,
    testing::Values(
        LexCase{"y = \"a\"\"b\" & |c||d| & {e}}f}", "ID:y EQ STRCONST:\"a\"\"b\" AMP STRCONST:|c||d| AMP STRCONST:{e}}f} EOL"},
        LexCase{"y = \"a\" \"b\"", "ID:y EQ STRCONST:\"a\" STRCONST:\"b\" EOL"},
        LexCase{"y = {two\nlines}", "ID:y EQ STRCONST:{two\nlines} EOL"},
        LexCase{"y = \"open", "ID:y EQ EOL"},
        LexCase{"y = a >< b => c =< d >= e <= f <> g",
                "ID:y EQ ID:a NEQ2 ID:b EG ID:c EL ID:d GE ID:e LE ID:f NEQ ID:g EOL"},
        LexCase{"y = a \\ b ^ c ; d # e $", "ID:y EQ ID:a INTDIV ID:b HAT ID:c SEMICOLON ID:d POUND ID:e DOLLAR EOL"},
        LexCase{"y = a ? b", "ID:y EQ ID:a EOL"},
        LexCase{"y = [a]", "ID:y EQ EOL"}));

// Adjacent line ends merge into one EOL, but a line of blanks between them splits the run and
// gives two. Rem is a comment only at the start of a line, and takes its line end with it; after a
// colon it is an ordinary name. %REM blocks do not nest: the first end marker closes them, and an
// unclosed one swallows the rest. An unknown directive ends the list.
INSTANTIATE_TEST_SUITE_P(
    CommentsAndLines, LexerTokens,
    testing::Values(
        LexCase{"\nx = 1", "EOL ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"x = 1\n\n\ny = 2\n", "ID:x EQ INTEGERCONST:1 EOL ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"x = 1\n   \ny = 2\n", "ID:x EQ INTEGERCONST:1 EOL EOL ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"x = 1 ' note\ny = 2", "ID:x EQ INTEGERCONST:1 EOL ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"Rem hello\nx = 1", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"  REM\tx\nx = 1", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"rem", ""},
        LexCase{"x = 1\nRem", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"Remaining = 1\nRemoveItem x", "ID:Remaining EQ INTEGERCONST:1 EOL PROCNAME:RemoveItem ID:x EOL"},
        LexCase{"x = 1 : Rem y", "ID:x EQ INTEGERCONST:1 EOS PROCNAME:Rem ID:y EOL"},
        LexCase{"x = 1 + _ junk\n  2", "ID:x EQ INTEGERCONST:1 PLUS INTEGERCONST:2 EOL"},
        LexCase{"%REM\nx = 1\n%END REM\ny = 2", "ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"%rem\nx = 1\n%endrem\ny = 2", "ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"%REM\nx = 1\n%End   Rem\ny = 2", "ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"%REM\n%REM\nx = 1\n%END REM\ny = 2", "ID:y EQ INTEGERCONST:2 EOL"},
        LexCase{"%REM\nx = 1\ny = 2", ""},
        LexCase{"x = 1\n%END REM\ny = 2", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"%INCLUDE \"lib.lss\"\nx = 1", "%INCLUDE STRCONST:\"lib.lss\" EOL ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"%REM\n%INCLUDE \"a\"\n%END REM\n", "%INCLUDE EOL"},
        LexCase{"x = 1 %REM", "ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"%WHAT\nx = 1", ""}));

// These passes rewrite kinds by context. In "Next i, k" the comma becomes EOS and k becomes a
// second NEXT, but only for the first comma. A name that starts a statement, also after Then or
// Else, becomes PROCNAME unless an assignment follows. Telling x(1) = 2 from a.b(1).c(2) 3 means
// looking past the parentheses, and in a dotted chain the last member is the one renamed.
INSTANTIATE_TEST_SUITE_P(
    FixUps, LexerTokens,
    testing::Values(
        LexCase{"End\nEnd Sub\nEnd 3", "ENDSTMT EOL END SUB EOL ENDSTMT INTEGERCONST:3 EOL"},
        LexCase{"Next i, k", "NEXT ID:i EOS NEXT EOL"},
        LexCase{"Next i, k, m", "NEXT ID:i EOS NEXT COMMA ID:m EOL"},
        LexCase{"Done: x = 1", "LABELNAME:Done EOS ID:x EQ INTEGERCONST:1 EOL"},
        LexCase{"y = obj.Text", "ID:y EQ ID:obj DOT ID:Text EOL"},
        LexCase{"Option Compare Text", "OPTION COMPARE TEXT EOL"},
        LexCase{"Text = Compare", "TEXT EQ ID:Compare EOL"},
        LexCase{"y = Text + Compare", "ID:y EQ ID:Text PLUS ID:Compare EOL"},
        LexCase{"Declare Function Beep Lib \"k\" ()",
                "DECLARE FUNCTION ID:Beep LIB STRCONST:\"k\" LPAREN RPAREN EOL"},
        LexCase{"Declare Sub", "DECLARE SUB EOL"},
        LexCase{"MsgBox x\nobj.Method 1, 2\nFoo\nx = 1\nx(1) = 2\nDim x As Integer\nCall Foo\nDim v List As Integer",
                "PROCNAME:MsgBox ID:x EOL ID:obj DOT PROCNAME:Method INTEGERCONST:1 COMMA INTEGERCONST:2 EOL "
                "PROCNAME:Foo EOL ID:x EQ INTEGERCONST:1 EOL ID:x LPAREN INTEGERCONST:1 RPAREN EQ INTEGERCONST:2 EOL "
                "DIM ID:x AS INTEGER EOL CALL ID:Foo EOL DIM ID:v LIST AS INTEGER EOL"},
        LexCase{"If a Then Foo Else Bar", "IF ID:a THEN PROCNAME:Foo ELSE PROCNAME:Bar EOL"},
        LexCase{"Me.Refresh\nMe.x = 1\na.b(1).c(2) 3", "ME DOT PROCNAME:Refresh EOL ME DOT ID:x EQ INTEGERCONST:1 EOL "
                                                     "ID:a DOT ID:b LPAREN INTEGERCONST:1 RPAREN DOT PROCNAME:c "
                                                     "LPAREN INTEGERCONST:2 RPAREN INTEGERCONST:3 EOL"},
        LexCase{"f(1", "PROCNAME:f LPAREN INTEGERCONST:1 EOL"}));

// The twelve tokens are x, EQ, the string, EOL, then y, EQ, 1, PLUS, 2, EOL, then z and the added
// EOL. The continuation leaves no token of its own.
TEST(Lexer, TokenPlacesAndLines) {
  const char* text = "x = \"ab\"\r\ny = 1 + _\r\n 2\n\n\nz";
  CLexer lexer(text);
  LexerTokenList tokens = lexer.Tokenize();
  ASSERT_EQ(tokens.size(), 12u);
  EXPECT_EQ(tokens[2].id, TK_STRCONST);
  // Offsets count from zero, include the quotes and exclude the end: the four characters of "ab"
  // span 4 to 8.
  EXPECT_EQ(tokens[2].start, 4);
  EXPECT_EQ(tokens[2].end, 8);
  // The CR LF line end: one EOL on line 1.
  EXPECT_EQ(tokens[3].id, TK_EOL);
  EXPECT_EQ(tokens[3].line, 1);
  EXPECT_EQ(tokens[4].line, 2);
  // A continued line counts once per line end, CR LF or not.
  EXPECT_EQ(tokens[8].id, TK_INTEGERCONST);
  EXPECT_EQ(tokens[8].line, 3);
  // Three line ends: one EOL, on the last line they end.
  EXPECT_EQ(tokens[9].id, TK_EOL);
  EXPECT_EQ(tokens[9].line, 5);
  EXPECT_EQ(tokens[10].line, 6);
  EXPECT_EQ(tokens[10].isKeyword, 0);
  // The final EOL the lexer adds is empty.
  EXPECT_EQ(tokens[11].id, TK_EOL);
  EXPECT_EQ(tokens[11].start, 0);
  EXPECT_EQ(tokens[11].end, 0);
}

// Print after a dot is renamed to an identifier, yet isKeyword stays 1, so the flag records how
// the word was first read and not its final kind.
TEST(Lexer, KeywordFlagSurvivesRenaming) {
  CLexer lexer("y = obj.Print");
  LexerTokenList tokens = lexer.Tokenize();
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[4].id, TK_ID);
  EXPECT_EQ(tokens[4].isKeyword, 1);
}

// The directive takes 8 characters and the blanks 3, so its empty token sits at 11, where the file
// name begins. The five characters of "lib" then end at 16.
TEST(Lexer, IncludeTokenIsEmpty) {
  const char* text = "%INCLUDE   \"lib\"";
  CLexer lexer(text);
  LexerTokenList tokens = lexer.Tokenize();
  ASSERT_GE(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].id, TK_PERCENT_INCLUDE);
  EXPECT_EQ(tokens[0].start, 11);
  EXPECT_EQ(tokens[0].end, 11);
  EXPECT_EQ(tokens[1].start, 11);
  EXPECT_EQ(tokens[1].end, 16);
}

// Me standing alone as a statement would have to become a procedure name, which is refused, while
// Me.Refresh passes because the member is renamed instead. The exception comes from Tokenize, not
// from the constructor.
TEST(Lexer, MeAsACallThrows) {
  for (const char* text : {"Me", "x = 1\nMe\n", "If a Then Me"}) {
    CLexer lexer(text);
    EXPECT_THROW(lexer.Tokenize(), CParseException) << text;
  }
}

// The high bytes must be read as part of the name or string. If 0x82 did not count as a name
// character, ID:caf would lose its last letter.
TEST(Lexer, MultiByteCharactersStayWhole) {
  // LMBCS: a group-1 accented letter (0x82) and a Japanese character behind group byte 0x10.
  const char text[] = "caf\x82 = \"\x10\x88\x9f\"";
  // A \x escape takes in every hex digit that follows, so the space, backslash or quote after each
  // one here is what ends it.
  EXPECT_EQ(TokenText(text), std::string("ID:caf\x82 EQ STRCONST:\"\x10\x88\x9f\" EOL"));
}

}  // namespace

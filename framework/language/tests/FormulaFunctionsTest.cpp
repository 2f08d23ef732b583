// The function evaluators of reference collection, seen through the value a formula
// resolves to, and the text pattern they search with.
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "language/formularefs/FormulaFunctions.h"
#include "language/formularefs/TextPattern.h"
#include "rivov/note.h"

TEST(FormulaFunctions, EvaluateTextsAndLists) {
  // Values are shown with list entries joined by ";". A count of 1.5 takes two characters in
  // @Left, while 0.9 leaves @Subset without a usable count. With a text as second argument @Right
  // cuts after the first match ("a-b-c" gives "b-c") and @LeftBack before the last ("a-b"). In
  // @Replace the second entry has no partner in "q", so "x" : "y" becomes "q" and an empty entry.
  const struct {
    const char* formula;
    const char* value;
  } cases[] = {
      {"(\"a\" : \"b\") = \"b\"", "1"},
      {"\"a\" = \"B\"", "0"},
      {"1 = 1", "1"},
      {"-(3)", "-3"},
      {"\"a\" : \"b\"", "a;b"},
      {"1 : 2", "Unavailable"},
      {"(\"x\" : \"y\") + \"1\"", "x1;y1"},
      {"@TextToNumber(\"  12.5abc\")", "12.5"},
      {"@TextToNumber(\"abc\")", "0"},
      {"@Left(\"abc\"; 2)", "ab"},
      {"@Left(\"abc\"; 5)", "abc"},
      {"@Left(\"abc\"; 1.5)", "ab"},
      {"@Left(\"abc\"; \"b\")", "a"},
      {"@Left(\"abc\"; \"abc\")", "abc"},
      {"@Left(\"abc\"; \"x\")", ""},
      {"@Left(\"a.c\"; \".\")", "a"},
      {"@Right(\"abcdef\"; 2)", "ef"},
      {"@Right(\"abc\"; 7)", "abc"},
      {"@Right(\"a-b-c\"; \"-\")", "b-c"},
      {"@Right(\"abc\"; \"x\")", ""},
      {"@LeftBack(\"a-b-c\"; \"-\")", "a-b"},
      {"@LeftBack(\"abc\"; \"\")", ""},
      {"@Subset(\"a\" : \"b\" : \"c\"; 2)", "a;b"},
      {"@Subset(\"a\" : \"b\" : \"c\"; -1)", "c"},
      {"@Subset(\"a\" : \"b\"; -5)", "a;b"},
      {"@Subset(\"a\" : \"b\"; 0.9)", "Compute required"},
      {"@ReplaceSubstring(\"aXa\"; \"a\"; \"b\")", "bXb"},
      {"@ReplaceSubstring(\"aXa\"; \"\"; \"b\")", "aXa"},
      {"@Replace(\"x\" : \"y\"; \"y\"; \"z\")", "x;z"},
      {"@Replace(\"x\" : \"y\"; \"x\" : \"y\"; \"q\")", "q;"},
      {"@Name([CN]; \"CN=John Doe/O=Org\")", "John Doe"},
      {"@Name([O]; \"CN=John Doe/O=Org\")", "Compute required"},
      {"@Platform", "Windows/32"},
      {"@TextToTime(\"2024-01-02\")", "2024-01-02"},
      {"@UpperCase(\"a\")", "Unavailable"},
      {"@Left(x; 1)", "Unavailable"},
      {"@Left(@If(c; \"a\"; \"b\"); 1)", "Compute required"},
      {"@DbName", "Unavailable"},
      {"@DocumentUniqueID", "Unavailable"},
  };
  // No collector is passed, so there is no database or note at hand; @DbName and @DocumentUniqueID
  // are therefore expected as "Unavailable" in this table.
  for (const auto& c : cases) EXPECT_EQ(EvaluateToText(CompileFormula(c.formula)), c.value) << c.formula;
}

TEST(FormulaFunctions, EqualityOfTwoEntriesAgainstOne) {
  // a and b against the one entry b: the second pair compares b with the repeated b.
  EXPECT_EQ(EvaluateToText(CompileFormula("(\"a\" : \"b\") = \"b\"")), "1");
  // The pairs are a with c and b with c; neither is equal, so the result is 0.
  EXPECT_EQ(EvaluateToText(CompileFormula("(\"a\" : \"b\") = \"c\"")), "0");
}

class FormulaFunctionsWithNote : public rivov::testkit::PlatformTest {};

TEST_F(FormulaFunctionsWithNote, DescribeTheDatabaseAndDocumentAtHand) {
  DBHANDLE db = rivov::testkit::CreateDatabase("apps/functions.nsf");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  ReferenceCollector collector;
  collector.database = db;
  collector.note = note;
  // The value is a list of server and path. The fixture database has no server, which leaves an
  // empty first entry and hence the leading ";".
  EXPECT_EQ(EvaluateToText(CompileFormula("@DbName"), &collector), ";apps/functions.nsf");
  const std::string id = EvaluateToText(CompileFormula("@DocumentUniqueID"), &collector);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The note belongs to the open database, so it is closed first.
  NoteClose(note);
  DbClose(db);
}

namespace {

// Collects where each match begins. A missing expression also ends the loop, so an empty result
// alone does not tell "no match" from "no pattern".
std::vector<uint32_t> MatchStarts(const CKRVTextPattern& pattern, const std::string& text) {
  std::vector<uint32_t> starts;
  uint32_t start = 0, match = 0, end = 0;
  // Find keeps its resume position in start, which must carry over from call to call. It has to
  // move on after an empty match too, or this loop would not end.
  while (pattern.Find(text.data(), static_cast<uint16_t>(text.size()), &start, &match, &end) == 0)
    starts.push_back(match);
  return starts;
}

// Each match as "start-end" in characters.
std::vector<std::string> Matches(const CKRVTextPattern& pattern, const std::string& text) {
  std::vector<std::string> found;
  uint32_t start = 0, match = 0, end = 0;
  while (pattern.Find(text.data(), static_cast<uint16_t>(text.size()), &start, &match, &end) == 0)
    found.push_back(std::to_string(match) + "-" + std::to_string(end));
  return found;
}

std::unique_ptr<CKRVTextPattern> Pattern(const char* text, int32_t options) {
  return WildcardToRegex(text, TEXT_PATTERN_NUL_TERMINATED, options);
}

}  // namespace

TEST(TextPattern, SearchesLiterallyWithTheFunctionOptions) {
  // The pattern characters stand for themselves: "." finds the two dots of "a.b.c" at 1 and 3 and
  // not every character, and "a+b" skips "aab" to match at 4. Case counts as well, so "ab" passes
  // over "AB" and is found at 3.
  const struct {
    const char* pattern;
    const char* text;
    std::vector<uint32_t> starts;
  } cases[] = {
      {".", "a.b.c", {1, 3}},
      {"[", "x[y]", {1}},
      {"a+b", "aab a+b", {4}},
      {"(x|y)", "x (x|y)", {2}},
      {"^$", "^$^", {0}},
      {"\\w", "w \\w", {2}},
      {"ab", "AB ab", {3}},
      {"*", "a*b", {1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchStarts(*Pattern(c.pattern, TEXT_PATTERN_FUNCTIONS), c.text), c.starts) << c.pattern;
}

TEST(TextPattern, WildcardsWholeWordsAndExpressions) {
  EXPECT_EQ(MatchStarts(*Pattern("a*c", TEXT_PATTERN_WILDCARDS | TEXT_PATTERN_KEEP_ACCENTS), "xx abbc"),
            (std::vector<uint32_t>{3}));
  // "?" needs exactly one character, so "ac" at 0 fails and "abc" at 3 matches.
  EXPECT_EQ(MatchStarts(*Pattern("a?c", TEXT_PATTERN_WILDCARDS | TEXT_PATTERN_KEEP_ACCENTS), "ac abc"),
            (std::vector<uint32_t>{3}));
  // The backslash makes the star literal; as a wildcard it would already match "ab" at 0.
  EXPECT_EQ(MatchStarts(*Pattern("a\\*", TEXT_PATTERN_WILDCARDS | TEXT_PATTERN_KEEP_ACCENTS), "ab a*"),
            (std::vector<uint32_t>{3}));
  // "concat" ends in the word and "cats" starts with it, yet neither has a boundary on both sides;
  // the word alone at 7 does.
  EXPECT_EQ(MatchStarts(*Pattern("cat", TEXT_PATTERN_WHOLE_WORDS | TEXT_PATTERN_KEEP_ACCENTS), "concat cat cats"),
            (std::vector<uint32_t>{7}));
  // Here "." is an expression character, so "bcd" at 1 matches as well as the literal "b.d" at 5.
  EXPECT_EQ(MatchStarts(*Pattern("b.d", TEXT_PATTERN_EXPRESSION | TEXT_PATTERN_KEEP_ACCENTS), "abcd b.d"),
            (std::vector<uint32_t>{1, 5}));
  // "x*" matches empty text. Two matches for two characters means that the position behind the
  // last character does not count as one more.
  EXPECT_EQ(MatchStarts(*Pattern("x*", TEXT_PATTERN_EXPRESSION | TEXT_PATTERN_KEEP_ACCENTS), "ab").size(), 2u);
}

// Case is ignored without option 8; a match's end tells an empty match from a one-character
// one; a resumed search sees the whole subject, so "\A" and "\b" keep their meaning.
TEST(TextPattern, CaseMatchEndsAndResumedSearches) {
  constexpr int32_t kExpression = TEXT_PATTERN_EXPRESSION | TEXT_PATTERN_KEEP_ACCENTS | TEXT_PATTERN_MATCH_CASE;
  // In "xab" the match "x" ends at 1, and the search goes on with empty matches at 1 and 2. "\\A"
  // holds at 0 alone, so the second "ab" of "abab" is not found; "\\b" rejects it too, since a
  // letter stands before position 2, but accepts the "ab" at 5.
  const struct {
    const char* pattern;
    int32_t options;
    const char* text;
    std::vector<std::string> matches;
  } cases[] = {
      {"ab", TEXT_PATTERN_KEEP_ACCENTS, "AB ab aB", {"0-2", "3-5", "6-8"}},
      {"ab", TEXT_PATTERN_FUNCTIONS, "AB ab aB", {"3-5"}},
      {"x*", kExpression, "xab", {"0-1", "1-1", "2-2"}},
      {"x?", kExpression, "ax", {"0-0", "1-2"}},
      {"\\Aab", kExpression, "abab", {"0-2"}},
      {"\\bab", kExpression, "abab ab", {"0-2", "5-7"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(*Pattern(c.pattern, c.options), c.text), c.matches) << c.pattern;
}

TEST(TextPattern, FoldsAccentsUnlessKeepingThem) {
  const CKRVString text = FromWideString(u"un café");
  const CKRVString pattern = FromWideString(u"cafe");
  // Option 8 asks for matching case and leaves accents folded, so the plain "cafe" finds the
  // accented word at character 3.
  EXPECT_EQ(MatchStarts(*WildcardToRegex(pattern, TEXT_PATTERN_NUL_TERMINATED, 8), text.GetText()),
            (std::vector<uint32_t>{3}));
  // 24 is 8 plus 16, and the added bit keeps accents: "e" and "é" then differ and nothing matches.
  EXPECT_TRUE(MatchStarts(*WildcardToRegex(pattern, TEXT_PATTERN_NUL_TERMINATED, 24), text.GetText()).empty());
}

TEST(TextPattern, ReportsAMissingExpressionAndAnEmptyText) {
  // An unclosed group is no valid expression. The pattern object is still returned, so a caller
  // learns of the failure through HasExpression or the status of Find, which differs from the one
  // for text not found.
  const auto broken = Pattern("(", TEXT_PATTERN_EXPRESSION);
  EXPECT_FALSE(broken->HasExpression());
  uint32_t start = 0, match = 0, end = 0;
  EXPECT_EQ(broken->Find("(", 1, &start, &match, &end), STATUS_PATTERN_WITHOUT_EXPRESSION);
  EXPECT_EQ(Pattern("a", TEXT_PATTERN_FUNCTIONS)->Find("", 0, &start, &match, &end), MSG_SEARCH_TEXT_NOT_FOUND);
}

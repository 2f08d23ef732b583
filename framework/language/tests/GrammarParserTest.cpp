// The parser engine: the result under the root, missing input, the node heap's blocks and
// rollback, nesting limits and parsers on several threads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ScriptParsing.h"

namespace {

TEST(GrammarParser, EmptyScriptGivesAnEmptyStatementList) {
  ParsedScript parsed("");
  EXPECT_TRUE(parsed.tokens.empty());
  parsed.parser->Parse();
  const ParseNode* root = parsed.parser->Root();
  EXPECT_EQ(root->ruleId, RULE_ROOT);
  EXPECT_EQ(root->foldable, 0);
  ASSERT_NE(root->firstChild, nullptr);
  EXPECT_EQ(root->firstChild->ruleId, RULE_STATEMENT_LIST);
  EXPECT_EQ(root->firstChild->firstChild, nullptr);
  EXPECT_EQ(root->firstChild->nextSibling, nullptr);
}

TEST(GrammarParser, TokenLeavesCarryTheirTokens) {
  ParsedScript parsed("x = 1\n \nDim yy\n");
  parsed.parser->Parse();
  const ParseNode* list = parsed.parser->Root()->firstChild;
  const ParseNode* third = list->firstChild->nextSibling->nextSibling;
  ASSERT_NE(third, nullptr);
  const ParseNode* dim = third->firstChild;
  ASSERT_EQ(dim->ruleId, RULE_DIM_STATEMENT);
  const ParseNode* name = dim->firstChild->nextSibling;
  EXPECT_EQ(name->ruleId, RULE_TOKEN);
  EXPECT_EQ(name->tokenId, TK_ID);
  EXPECT_EQ(name->tokenOffset, 12);
  EXPECT_EQ(name->tokenLength, 2);
  EXPECT_EQ(name->tokenLine, 3);
  EXPECT_EQ(name->parent, dim);
  EXPECT_EQ(dim->parser, parsed.parser.get());
}

TEST(GrammarParser, MissingTextIsNotInitialized) {
  LexerTokenList none;
  CKRVGrammarParser parser(none, nullptr);
  try {
    parser.Parse();
    FAIL() << "no exception";
  } catch (const CParseException& error) {
    EXPECT_STREQ(error.GetMessage().GetText(), "Not initialized");
  }
}

TEST(GrammarParser, ExceptionKeepsItsMessage) {
  const CParseException empty;
  EXPECT_TRUE(empty.GetMessage().IsEmpty());
  EXPECT_FALSE(empty.GetMessage().OwnsBuffer());
  const CParseException original(CKRVString("Parse tree corrupt"));
  const CParseException copy(original);
  EXPECT_STREQ(copy.GetMessage().GetText(), "Parse tree corrupt");
  EXPECT_NE(copy.GetMessage().GetText(), original.GetMessage().GetText());
}

// Far more nodes than the first 16 MB block holds: the heap continues in further blocks and
// the nodes of the first block stay valid.
TEST(GrammarParser, TreesLargerThanTheFirstBlock) {
  std::string script = "Sub First(a As Integer)\nEnd Sub\n";
  for (int i = 0; i < 150000; ++i) script += "x = y + 1\n";
  ParsedScript parsed(script.c_str());
  parsed.parser->Parse();
  const ParseNode* list = parsed.parser->Root()->firstChild;
  size_t statements = 0;
  for (const ParseNode* statement = list->firstChild; statement; statement = statement->nextSibling) ++statements;
  EXPECT_EQ(statements, 150001u);
  EXPECT_EQ(FormatParseTree(list->firstChild, parsed.parser->SourceText()),
            "Statement(SubDefinition(SubDeclarator(SUB ProcedureSignature(ID:First ParameterList(LPAREN Parameter(ID:a AS "
            "INTEGER) RPAREN))) EOL StatementBlock() EndSub(END SUB)) EOL)");
}

TEST(NodeHeap, ReleaseToAMarkAndAcrossBlocks) {
  CHeapImplWin32 heap;
  auto* first = static_cast<char*>(heap.Allocate(64));
  ASSERT_NE(first, nullptr);
  std::memset(first, 0x5A, 64);
  auto* mark = static_cast<char*>(heap.Allocate(64));
  heap.Allocate(64);
  heap.ReleaseTo(mark);
  EXPECT_EQ(heap.Allocate(64), mark);  // released space is reused
  // Fill the first block and go on into the next one.
  void* later = nullptr;
  for (size_t used = 0; used < CHeapImplWin32::kFirstBlock + CHeapImplWin32::kGrowthStep; used += 4096)
    later = heap.Allocate(4096);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(first[63], 0x5A);
  // A mark in an older block releases the whole current block.
  void* blockStart = heap.Allocate(16);
  heap.ReleaseTo(mark);
  void* again = heap.Allocate(16);
  EXPECT_NE(again, mark);
  EXPECT_NE(again, nullptr);
  (void)blockStart;
}

// A destroyed heap leaves its blocks to the next heap of its thread, one heap at a time.
TEST(NodeHeap, NextHeapOfTheThreadTakesTheBlocks) {
  void* first = nullptr;
  {
    CHeapImplWin32 heap;
    first = heap.Allocate(64);
    for (size_t used = 0; used < CHeapImplWin32::kFirstBlock + CHeapImplWin32::kGrowthStep; used += 4096)
      ASSERT_NE(heap.Allocate(4096), nullptr);
  }
  CHeapImplWin32 again;
  EXPECT_EQ(again.Allocate(64), first);
  CHeapImplWin32 other;
  void* own = other.Allocate(64);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, first);
}

TEST(GrammarParser, DeepNestingIsRefusedNotOverflowed) {
  const auto nested = [](int depth) {
    return "y = " + std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')') + "\n";
  };
  EXPECT_EQ(ParseErrorText(nested(50).c_str()), "no exception");
  EXPECT_EQ(ParseErrorText(nested(100000).c_str()), "Script nested too deeply");
}

TEST(Lexer, LongInputsStayLinear) {
  // Many nested %REM lines and many unclosed parentheses: no recursion, no rescans.
  std::string rems;
  for (int i = 0; i < 200000; ++i) rems += "%REM\n";
  EXPECT_EQ(TokenText(rems.c_str()), "");
  std::string opens;
  for (int i = 0; i < 100000; ++i) opens += "f(\n";
  CLexer lexer(opens.c_str());
  LexerTokenList tokens = lexer.Tokenize();
  EXPECT_EQ(tokens.size(), 300000u);
  EXPECT_EQ(tokens[0].id, TK_PROCNAME);
}

TEST(GrammarParser, ParsersOnSeveralThreads) {
  const char* script = "Sub A\n  If x Then y = 1 Else y = f(2, 3)\nEnd Sub\nClass C\n  Text As String\nEnd Class\n";
  const std::string expected = TreeText(script);
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::string& result : results)
    threads.emplace_back([&result, script] {
      for (int i = 0; i < 50; ++i) result = TreeText(script);
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

}  // namespace

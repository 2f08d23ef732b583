// The compiler refuses what the language refuses, and what it does not translate, with
// the line and the construct; what it accepts keeps every statement's line marker where
// the profiler's line instrumentation can use it.
#include <gtest/gtest.h>

#include <string>

#include "script_source.h"

namespace rivov::script {
namespace {

TEST(ScriptLanguage, RefusedStatementsAreErrorsNamingTheirLine) {
  const struct {
    const char* source;
    uint16_t line;
    const char* text;
  } kCases[] = {
      {"Sub A\n  x = 1\n  Next\nEnd Sub\n", 3, "Next without For"},
      {"Sub A\n  GoTo Nowhere\nEnd Sub\n", 2, "Label not defined: NOWHERE"},
      {"Sub A\n  Exit For\nEnd Sub\n", 2, "Exit FOR outside a FOR"},
      {"Sub A\n  Do\n    Exit For\n  Loop\nEnd Sub\n", 3, "Exit FOR outside a FOR"},
      {"Function F\n  Exit Sub\nEnd Function\n", 2, "Exit SUB outside a SUB"},
      {"Sub A\n  For i = 1 To 2\n  x = 1\nEnd Sub\n", 2, "For without Next"},
      {"Sub A\n  If x Then\n    y = 1\n  Loop\nEnd Sub\n", 4, "Loop without Do"},
      {"Sub A\n  Else\nEnd Sub\n", 2, "Else without If"},
      {"Sub A\n  Wend\nEnd Sub\n", 2, "Wend without While"},
      {"Sub A\n  Select Case x\n  Case 1\n  Case Else\n  Case 2\n  End Select\nEnd Sub\n", 5, "Case after Case Else"},
      {"x = 1\n", 1, "Illegal executable statement outside a procedure: x"},
      {"Sub A\n  Missing 1\nEnd Sub\n", 2, "Not a sub or function: Missing"},
      {"Sub A\n  Call B(1)\nEnd Sub\nSub B\nEnd Sub\n", 2, "Wrong number of arguments for B"},
      {"Sub A\n  x = B()\nEnd Sub\nSub B\nEnd Sub\n", 2, "B is a Sub and has no value"},
      {"Const K = 1\nSub A\n  K = 2\nEnd Sub\n", 3, "Illegal assignment to a constant: K"},
      {"Option Declare\nSub A\n  y = 1\nEnd Sub\n", 3, "Variable not declared: y"},
      {"Sub A\n  Dim a(3)\n  ReDim a(5)\nEnd Sub\n", 3, "Array is fixed: a"},
      {"Sub A\n  Dim x\n  Dim x\nEnd Sub\n", 3, "Duplicate declaration: x"},
      {"Sub A\n  L:\n  L:\nEnd Sub\n", 3, "Duplicate label: L"},
      {"Sub A\n  s = \"open\nEnd Sub\n", 2, "Unterminated string constant"},
      {"Sub A\n  x = (1 + \nEnd Sub\n", 2, "Expected an expression, found end of statement"},
      // Constructs the compiler does not translate name themselves.
      {"Sub A\n  GoSub B\nEnd Sub\n", 2, "Not supported: the GoSub statement"},
      {"Sub A\n  Static n\nEnd Sub\n", 2, "Not supported: Static variables"},
      {"Type Point\n  x As Integer\nEnd Type\nDim p As Point\n", 4, "Not supported: variables of the user-defined Type Point"},
      // A name called where a used library was not read is that library's procedure,
      // taken for a Sub or a Function by its first call.
      {"Use \"Missing\"\nSub A\n  Lookup 2\n  x = Lookup(1)\nEnd Sub\n", 4, "Lookup is a Sub and has no value"},
      {"Class B As A\nEnd Class\n", 1, "Not supported: a class derived from another class"},
      {"Sub A(Optional x)\nEnd Sub\n", 1, "Not supported: Optional parameters"},
      {"Sub A\n  On x GoTo L1\nEnd Sub\n", 2, "Not supported: the On statement other than On Error"},
      {"%INCLUDE \"lsconst\"\n", 1, "Directive not supported: %INCLUDE \"lsconst\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    const CompileError error = CompileFailure(c.source);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.text, c.text);
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Sources nested without end are refused on the line where the nesting passes the bound,
// without exhausting the stack of what compiles them.
TEST(ScriptLanguage, DeepNestingIsAnErrorNamingItsLine) {
  const std::string nested = "Nested too deeply: more than 256 levels of expressions or blocks";
  const struct {
    const char* what;
    std::string source;
    uint16_t line;
  } kCases[] = {
      {"parentheses", "Sub A\n  Dim x\n  x = " + Repeated("(", 20000) + "1" + Repeated(")", 20000) + "\nEnd Sub\n", 3},
      {"negations", "Sub A\n  x = 1\n  x = " + Repeated("-", 60000) + "1\nEnd Sub\n", 3},
      {"Not", "Sub A\n  x = " + Repeated("Not ", 5000) + "1\nEnd Sub\n", 2},
      {"call arguments", "Function F(v)\nEnd Function\nSub A\n  x = " + Repeated("F(", 3000) + "1" + Repeated(")", 3000) +
                             "\nEnd Sub\n", 4},
      {"members", "Sub A\n  x = o" + Repeated(".m", 3000) + "\nEnd Sub\n", 2},
      {"blocks", "Sub A\n" + Repeated("If x Then\n", 3000) + Repeated("End If\n", 3000) + "End Sub\n", 257},
      {"one-line Ifs", "Sub A\n  If x Then " + Repeated("If x Then ", 3000) + "y = 1\nEnd Sub\n", 2},
      {"a constant", "Const K = " + Repeated("(", 5000) + "1" + Repeated(")", 5000) + "\n", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const CompileError error = CompileFailure(c.source);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.text, nested);
  }
}

// A long chain of operators nests no deeper than one: it compiles however long it is.
TEST(ScriptLanguage, LongOperatorChainsCompile) {
  EXPECT_TRUE(CompiledSource("Sub A\n  s = \"a\"" + Repeated(" & \"a\"", 30000) + "\nEnd Sub\n"));
  EXPECT_TRUE(CompiledSource("Const K = 1" + Repeated(" + 1", 30000) + "\nSub A\n  x = K\nEnd Sub\n"));
  EXPECT_TRUE(CompiledSource("Sub A\n  x = " + Repeated("(", 200) + "1" + Repeated(")", 200) + "\nEnd Sub\n"));
}

// Declarations that make an object with arguments have a statement to do it at only
// inside a procedure.
TEST(ScriptLanguage, NewWithArgumentsOutsideAProcedureIsRefused) {
  const std::string pair = "Class Pair\n  Sub New(a, b)\n  End Sub\nEnd Class\n";
  const CompileError global = CompileFailure(pair + "Dim p As New Pair(1, 2)\n");
  EXPECT_EQ(global.line, 5);
  EXPECT_EQ(global.text, "Not supported: New with arguments outside a procedure: p");
  const CompileError wrong = CompileFailure(pair + "Sub A\n  Dim p As New Pair(1)\nEnd Sub\n");
  EXPECT_EQ(wrong.line, 6);
  EXPECT_EQ(wrong.text, "Wrong number of arguments for New Pair");
}

}  // namespace
}  // namespace rivov::script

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

}  // namespace
}  // namespace rivov::script

// The RivovScript grammar: a corpus of scripts parses into the trees the rules describe
// (single-child nodes folded, groups dissolved), and malformed scripts fail at the token
// where the grammar gave up.
#include <gtest/gtest.h>

#include <string>

#include "ScriptParsing.h"

namespace {

// One script and the tree it must parse into. The tables below are lists of these, so covering a
// new construct takes one more entry and no new code.
struct TreeCase {
  // Each script in the tables ends in a newline, which shows up as the EOL or EOS leaf closing its
  // last statement.
  const char* script;
  // The expected tree on one line: a rule name with its children in parentheses, or a token name.
  // Identifiers, constants, labels and procedure names add their source text after a colon, and
  // string constants keep their quotes. A lone statement appears without the StatementList around
  // it, because nodes with a single child are folded away.
  const char* tree;
};
// GoogleTest finds this by argument lookup and uses it to print a parameter. It therefore has to
// stay in the namespace of TreeCase; otherwise the default printer is used.
void PrintTo(const TreeCase& c, std::ostream* out) { PrintCaseLabel(c.script, out); }

// Holds no state and only ties the parameter type to the test below, which runs once for each
// entry of each table.
class GrammarTrees : public testing::TestWithParam<TreeCase> {};

// Compares the complete tree as one string, so an extra, missing or unfolded node anywhere fails
// the case. The script is added to the message to show which source was parsed.
TEST_P(GrammarTrees, Parse) { EXPECT_EQ(TreeText(GetParam().script), GetParam().tree) << GetParam().script; }

// Shows how folding changes the shape with the number of items. One declared variable stands
// directly under DimStatement, while three are gathered in a VariableDeclarationList; one modifier
// is a bare token, while two form Modifiers. Const without a modifier is a ConstList, and Public
// wraps that list in a ConstStatement. Brackets are tokens of their own, so the empty bounds of
// b() survive as a node with two children. ReDim reads its bounds as call arguments with a Range
// inside. After Declare, the Lib clause separates an external procedure from a forward
// declaration.
INSTANTIATE_TEST_SUITE_P(
    OptionsAndDeclarations, GrammarTrees,
    testing::Values(
        TreeCase{"Dim a As Integer\n", "Statement(DimStatement(DIM VariableDeclaration(ID:a AS INTEGER)) EOL)"},
        TreeCase{"Option Public\nOption Declare\nOption Explicit\nOption Base 1\nOption Compare Binary, NoCase\n",
                 "StatementList(Statement(OptionStatement(OPTION PUBLIC) EOL) Statement(OptionStatement(OPTION DECLARE) EOL) "
                 "Statement(OptionStatement(OPTION EXPLICIT) EOL) Statement(OptionStatement(OPTION BASE INTEGERCONST:1) EOL) "
                 "Statement(OptionStatement(OPTION COMPARE CompareModeList(BINARY COMMA NOCASE)) EOL))"},
        TreeCase{"Dim a As Integer, b() As String, c List As Variant\n",
                 "Statement(DimStatement(DIM VariableDeclarationList(VariableDeclaration(ID:a AS INTEGER) COMMA "
                 "VariableDeclaration(VariableDeclarator(ID:b ArrayBounds(LPAREN RPAREN)) AS STRING) COMMA "
                 "VariableDeclaration(VariableDeclarator(ID:c LIST) AS VARIANT))) EOL)"},
        TreeCase{"Private x As New Foo(1)\n",
                 "Statement(DimStatement(PRIVATE NewVariable(ID:x AS NewClause(NEW ID:Foo Arguments(LPAREN INTEGERCONST:1 "
                 "RPAREN)))) EOL)"},
        TreeCase{"Static Public y\n", "Statement(DimStatement(Modifiers(STATIC PUBLIC) ID:y) EOL)"},
        TreeCase{"Const A = 1, B = \"x\"\n",
                 "Statement(ConstList(CONST ConstDefinition(ID:A EQ INTEGERCONST:1) COMMA ConstDefinition(ID:B EQ "
                 "STRCONST:\"x\")) EOL)"},
        TreeCase{"Public Const C = 2\n",
                 "Statement(ConstStatement(PUBLIC ConstList(CONST ConstDefinition(ID:C EQ INTEGERCONST:2))) EOL)"},
        TreeCase{"ReDim Preserve a(1 To 10) As Integer\n",
                 "Statement(RedimStatement(REDIM PRESERVE RedimItem(NamePart(ID:a Arguments(LPAREN Range(INTEGERCONST:1 TO "
                 "INTEGERCONST:10) RPAREN)) AS INTEGER)) EOL)"},
        TreeCase{"Declare Class C As B\nDeclare Type T\nDeclare Public Sub Go\n",
                 "StatementList(Statement(ForwardTypeDeclaration(DECLARE CLASS ID:C AS ID:B) EOL) "
                 "Statement(ForwardTypeDeclaration(DECLARE TYPE ID:T) EOL) "
                 "Statement(ForwardProcedureDeclaration(DECLARE SubHeader(PUBLIC SubDeclarator(SUB ID:Go))) EOL))"},
        TreeCase{"Declare Sub S Lib \"user32\" Alias \"SA\" (ByVal h As Long)\n",
                 "Statement(ExternalDeclaration(DECLARE ExternalSub(SUB ExternalProcedure(ID:S LIB STRCONST:\"user32\" "
                 "AliasClause(ALIAS STRCONST:\"SA\") ExternalParameterList(LPAREN ExternalParameter(BYVAL ID:h AS LONG) "
                 "RPAREN)))) EOL)"},
        TreeCase{"Declare Function F Lib \"k\" () As Long\n",
                 "Statement(ExternalDeclaration(DECLARE ExternalFunction(FUNCTION ExternalProcedure(ID:F LIB STRCONST:\"k\" "
                 "ExternalParameterList(LPAREN RPAREN)) AS LONG)) EOL)"}));

// An empty body remains as StatementBlock(), but a body of one statement is folded to that
// Statement, so code walking the tree must accept both. A modifier adds a SubHeader or
// FunctionHeader around the signature, and a Sub without a parameter list has no
// ProcedureSignature. Some keywords serve as names: a type member called Name gives the token
// NAME, and a method called Delete gives DELETE, which the error table refuses outside a class.
// Identifiers keep the spelling of the source, as legs and Legs in the property show.
INSTANTIATE_TEST_SUITE_P(
    ProceduresClassesTypes, GrammarTrees,
    testing::Values(
        TreeCase{"Sub Foo(x As Integer)\nEnd Sub\n",
                 "Statement(SubDefinition(SubDeclarator(SUB ProcedureSignature(ID:Foo ParameterList(LPAREN Parameter(ID:x AS "
                 "INTEGER) RPAREN))) EOL StatementBlock() EndSub(END SUB)) EOL)"},
        TreeCase{"Public Sub Foo\nEnd Sub\n",
                 "Statement(SubDefinition(SubHeader(PUBLIC SubDeclarator(SUB ID:Foo)) EOL StatementBlock() EndSub(END SUB)) EOL)"},
        TreeCase{"Public Function F() As Integer\nEnd Function\n",
                 "Statement(FunctionDefinition(FunctionHeader(PUBLIC FunctionSignature(FUNCTION ProcedureSignature(ID:F "
                 "ParameterList(LPAREN RPAREN)) AS INTEGER)) EOL StatementBlock() EndFunction(END FUNCTION)) EOL)"},
        TreeCase{"Function F() As Integer\nEnd Function\n",
                 "Statement(FunctionDefinition(FunctionSignature(FUNCTION ProcedureSignature(ID:F ParameterList(LPAREN "
                 "RPAREN)) AS INTEGER) EOL StatementBlock() EndFunction(END FUNCTION)) EOL)"},
        TreeCase{"Type Person\n Name As String * 20\n Age As Integer\nEnd Type\n",
                 "Statement(TypeDefinition(TypeHeader(TYPE ID:Person) EOL TypeBody(TypeMember(MemberVariable(NAME AS "
                 "TypeName(STRING STAR INTEGERCONST:20)) EOL) TypeMember(MemberVariable(ID:Age AS INTEGER) EOL)) "
                 "EndType(END TYPE)) EOL)"},
        TreeCase{"Class C\n Sub Delete\n End Sub\n Property Get Text As String\n End Property\n Text As String\nEnd Class\n",
                 "Statement(ClassDefinition(ClassHeader(CLASS ID:C) EOL ClassBody(ClassMember(SubDefinition(SubDeclarator(SUB "
                 "DELETE) EOL StatementBlock() EndSub(END SUB)) EOL) ClassMember(PropertyGetDefinition(PropertyGetSignature("
                 "PROPERTY GET ID:Text AS STRING) EOL StatementBlock() EndProperty(END PROPERTY)) EOL) "
                 "ClassMember(MemberVariable(ID:Text AS STRING) EOL)) EndClass(END CLASS)) EOL)"},
        TreeCase{"Public Class Dog As Animal\n Private legs As Integer\n Sub New(n As Integer)\n  legs = n\n End Sub\n"
                 " Property Set Legs As Integer\n  legs = Legs\n End Property\n"
                 " Public Function Bark(ByVal times As Integer) As String\n  Bark = \"Woof\"\n End Function\nEnd Class\n",
                 "Statement(ClassDefinition(ClassHead(PUBLIC ClassHeader(CLASS ID:Dog AS ID:Animal)) EOL ClassBody("
                 "ClassMember(ClassMemberVariable(PRIVATE MemberVariable(ID:legs AS INTEGER)) EOL) "
                 "ClassMember(SubDefinition(SubDeclarator(SUB ProcedureSignature(NEW ParameterList(LPAREN Parameter(ID:n AS "
                 "INTEGER) RPAREN))) EOL Statement(Assignment(AssignmentTarget(ID:legs EQ) ID:n) EOL) EndSub(END SUB)) EOL) "
                 "ClassMember(PropertySetDefinition(PropertySetSignature(PROPERTY SET ID:Legs AS INTEGER) EOL "
                 "Statement(Assignment(AssignmentTarget(ID:legs EQ) ID:Legs) EOL) EndProperty(END PROPERTY)) EOL) "
                 "ClassMember(FunctionDefinition(FunctionHeader(PUBLIC FunctionSignature(FUNCTION ProcedureSignature(ID:Bark "
                 "ParameterList(LPAREN Parameter(BYVAL ID:times AS INTEGER) RPAREN)) AS STRING)) EOL "
                 "Statement(Assignment(AssignmentTarget(ID:Bark EQ) STRCONST:\"Woof\") EOL) EndFunction(END FUNCTION)) EOL)) "
                 "EndClass(END CLASS)) EOL)"}));

// A Next naming two variables closes two loops: for "Next j, i" the inner loop receives
// NextClause(NEXT ID:j) and ends in EOS, and the outer one a bare NEXT without a name. An If on
// one line becomes a SingleLineIfStatement instead of a Statement, and its SingleLineIf level
// exists only if there is an Else; without one it is folded away. Further statements after a colon
// hang in an InlineContinuation. The If header includes its THEN, whereas the THEN of an ElseIf
// stands beside the header.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GrammarTrees,
    testing::Values(
        TreeCase{"Do While x < 10\n x = x + 1\nLoop\n",
                 "Statement(DoLoop(DO WhileCondition(WHILE Operation(ID:x LT INTEGERCONST:10)) EOL Statement(Assignment("
                 "AssignmentTarget(ID:x EQ) Operation(ID:x PLUS INTEGERCONST:1)) EOL) LOOP) EOL)"},
        TreeCase{"Do\nLoop Until x\n", "Statement(DoLoop(DO EOL StatementBlock() LOOP UntilCondition(UNTIL ID:x)) EOL)"},
        TreeCase{"For i = 1 To 10 Step 2\nNext\n",
                 "Statement(ForLoop(FOR ForHeader(ID:i EQ INTEGERCONST:1 TO INTEGERCONST:10 StepClause(STEP INTEGERCONST:2)) "
                 "EOL StatementBlock() NEXT) EOL)"},
        TreeCase{"For i = 1 To 2\nFor j = 1 To 2\nNext j, i\n",
                 "Statement(ForLoop(FOR ForHeader(ID:i EQ INTEGERCONST:1 TO INTEGERCONST:2) EOL Statement(ForLoop(FOR "
                 "ForHeader(ID:j EQ INTEGERCONST:1 TO INTEGERCONST:2) EOL StatementBlock() NextClause(NEXT ID:j)) EOS) NEXT) "
                 "EOL)"},
        TreeCase{"ForAll v In doc.Items\nEnd ForAll\n",
                 "Statement(ForAllLoop(FORALL ForAllHeader(ID:v IN DottedName(ID:doc DOT ID:Items)) EOL StatementBlock() END "
                 "FORALL) EOL)"},
        TreeCase{"If a Then\n x = 1\nElseIf b Then\n x = 2\nElse\n x = 3\nEnd If\n",
                 "Statement(IfBlock(IfThenBlock(IfHeader(IF ID:a THEN) EOL Statement(Assignment(AssignmentTarget(ID:x EQ) "
                 "INTEGERCONST:1) EOL)) ElseIfBlock(ElseIfHeader(ELSEIF ID:b) THEN EOL Statement(Assignment(AssignmentTarget("
                 "ID:x EQ) INTEGERCONST:2) EOL)) ElseBlock(ELSE EOL Statement(Assignment(AssignmentTarget(ID:x EQ) "
                 "INTEGERCONST:3) EOL)) EndIf(END IF)) EOL)"},
        TreeCase{"Select Case x\nCase 1, 2 To 3\n y = 1\nCase Is > 5\nCase Else\n y = 0\nEnd Select\n",
                 "Statement(SelectStatement(SELECT CASE ID:x EOL CaseClause(CaseLabels(CASE INTEGERCONST:1 COMMA "
                 "Range(INTEGERCONST:2 TO INTEGERCONST:3)) EOL Statement(Assignment(AssignmentTarget(ID:y EQ) INTEGERCONST:1) "
                 "EOL)) CaseClause(CaseLabels(CASE CaseIsItem(IS GT INTEGERCONST:5)) EOL StatementBlock()) "
                 "CaseElseClause(CASE ELSE EOL Statement(Assignment(AssignmentTarget(ID:y EQ) INTEGERCONST:0) EOL)) END "
                 "SELECT) EOL)"},
        TreeCase{"While a\nWend\n", "Statement(WhileLoop(WhileCondition(WHILE ID:a) EOL StatementBlock() WEND) EOL)"},
        TreeCase{"With doc\n .Save True, False\nEnd With\n",
                 "Statement(WithBlock(WithHeader(WITH ID:doc) EOL Statement(CallTarget(DOT ProcedureCall(PROCNAME:Save "
                 "ArgumentList(TRUE COMMA FALSE))) EOL) EndWith(END WITH)) EOL)"},
        TreeCase{"If x Then y = 1 Else z = 2\n",
                 "SingleLineIfStatement(SingleLineIf(InlineThen(IfHeader(IF ID:x THEN) Assignment(AssignmentTarget(ID:y EQ) "
                 "INTEGERCONST:1)) InlineElse(ELSE Assignment(AssignmentTarget(ID:z EQ) INTEGERCONST:2))) EOL)"},
        TreeCase{"If a Then x = 1 : y = 2 Else z = 3\n",
                 "SingleLineIfStatement(SingleLineIf(InlineThen(IfHeader(IF ID:a THEN) Assignment(AssignmentTarget(ID:x EQ) "
                 "INTEGERCONST:1) InlineContinuation(EOS Assignment(AssignmentTarget(ID:y EQ) INTEGERCONST:2))) InlineElse(ELSE "
                 "Assignment(AssignmentTarget(ID:z EQ) INTEGERCONST:3))) EOL)"},
        TreeCase{"If a Then : x = 1\n",
                 "SingleLineIfStatement(InlineThen(IfHeader(IF ID:a THEN) InlineContinuation(EOS Assignment(AssignmentTarget("
                 "ID:x EQ) INTEGERCONST:1))) EOL)"},
        TreeCase{"If a Then GoTo done\n",
                 "SingleLineIfStatement(InlineThen(IfHeader(IF ID:a THEN) GotoStatement(GOTO ID:done)) EOL)"},
        TreeCase{"If a Then Else x = 1\n",
                 "SingleLineIfStatement(SingleLineIf(IfHeader(IF ID:a THEN) InlineElse(ELSE Assignment(AssignmentTarget(ID:x "
                 "EQ) INTEGERCONST:1))) EOL)"}));

// A colon ends a statement with EOS and a line end with EOL. The label "handler:" is therefore a
// statement of its own, followed by an empty PlainStatement for the rest of its line. A procedure
// called without Call has a PROCNAME, and after Call it is an ID. "x(1) = 2" is an assignment
// although it begins like a call. Statements made of a single token, such as Print or End alone,
// fold to that token, while "End 2" keeps its EndStatement. A line continued with an underscore
// leaves no trace in the tree.
INSTANTIATE_TEST_SUITE_P(
    SimpleStatements, GrammarTrees,
    testing::Values(
        TreeCase{"\n", "Statement(PlainStatement() EOL)"},
        TreeCase{"x = 1 : y = 2\n",
                 "StatementList(Statement(Assignment(AssignmentTarget(ID:x EQ) INTEGERCONST:1) EOS) "
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) INTEGERCONST:2) EOL))"},
        TreeCase{"On Error GoTo handler\nOn Error Resume Next\nOn Error 11 GoTo 0\nhandler:\nResume Next\n",
                 "StatementList(Statement(OnErrorStatement(OnErrorGoto(ON ERROR GOTO) ID:handler) EOL) "
                 "Statement(OnErrorStatement(OnErrorResume(ON ERROR RESUME) NEXT) EOL) Statement(OnErrorStatement(OnErrorGoto("
                 "ON ERROR INTEGERCONST:11 GOTO) INTEGERCONST:0) EOL) Statement(LABELNAME:handler EOS) "
                 "Statement(PlainStatement() EOL) Statement(ResumeStatement(RESUME NEXT) EOL))"},
        TreeCase{"GoSub a\nReturn\nExit Sub\nStop\nBeep\nYield\n",
                 "StatementList(Statement(GotoStatement(GOSUB ID:a) EOL) Statement(RETURN EOL) Statement(ExitStatement(EXIT "
                 "SUB) EOL) Statement(STOP EOL) Statement(BEEP EOL) Statement(YIELD EOL))"},
        TreeCase{"Set x = New Foo\nSet y = Bind Foo(z)\nSet z = w\nCall Foo(1)\nCall obj.Bar\nErase a, b\nError 1000, \"x\"\n",
                 "StatementList(Statement(SetNewStatement(SET ID:x EQ NewClause(NEW ID:Foo)) EOL) "
                 "Statement(SetBindStatement(SET ID:y EQ BIND ID:Foo LPAREN ID:z RPAREN) EOL) Statement(SetStatement(SET ID:z "
                 "EQ ID:w) EOL) Statement(ExplicitCall(CALL NamePart(ID:Foo Arguments(LPAREN INTEGERCONST:1 RPAREN))) EOL) "
                 "Statement(ExplicitCall(CALL DottedName(ID:obj DOT ID:Bar)) EOL) Statement(EraseStatement(ERASE ID:a COMMA "
                 "ID:b) EOL) Statement(ErrorStatement(ERROR INTEGERCONST:1000 COMMA STRCONST:\"x\") EOL))"},
        TreeCase{"Evaluate \"1\"\nExecute s\nRandomize 5\nSendKeys \"x\", True\nSleep 2\nMessageBox \"x\", 1, \"t\"\n",
                 "StatementList(Statement(EvaluateStatement(EVALUATE STRCONST:\"1\") EOL) Statement(ExecuteStatement(EXECUTE "
                 "ID:s) EOL) Statement(RandomizeStatement(RANDOMIZE INTEGERCONST:5) EOL) Statement(SendKeysStatement(SENDKEYS "
                 "STRCONST:\"x\" COMMA TRUE) EOL) Statement(SleepStatement(SLEEP INTEGERCONST:2) EOL) "
                 "Statement(MessageBoxStatement(MESSAGEBOX STRCONST:\"x\" COMMA INTEGERCONST:1 COMMA STRCONST:\"t\") EOL))"},
        TreeCase{"On Event Click From btn Call Handler\nUse \"lib\"\nUseLSX \"*x\"\n%INCLUDE \"file\"\n",
                 "StatementList(Statement(OnEventStatement(OnEventClause(ON EVENT ID:Click FROM ID:btn) CALL ID:Handler) EOL) "
                 "Statement(UseStatement(USE STRCONST:\"lib\") EOL) Statement(UseLsxStatement(USELSX STRCONST:\"*x\") EOL) "
                 "Statement(IncludeStatement(%INCLUDE STRCONST:\"file\") EOL))"},
        TreeCase{"Let a = 1\nLSet a = \"x\"\nRSet a = \"y\"\nDelete obj\nEnd\nActivateApp \"x\"\nIMESetMode 1\n",
                 "StatementList(Statement(Assignment(AssignmentTarget(LET ID:a EQ) INTEGERCONST:1) EOL) "
                 "Statement(LsetStatement(LSET ID:a EQ STRCONST:\"x\") EOL) Statement(RsetStatement(RSET ID:a EQ "
                 "STRCONST:\"y\") EOL) Statement(DeleteStatement(DELETE ID:obj) EOL) Statement(ENDSTMT EOL) "
                 "Statement(ActivateAppStatement(ACTIVATEAPP STRCONST:\"x\") EOL) Statement(ImeSetModeStatement(IMESETMODE "
                 "INTEGERCONST:1) EOL))"},
        TreeCase{"Print #1, x; y\n",
                 "Statement(PrintStatement(PRINT PoundFileNumber(POUND INTEGERCONST:1) COMMA PrintItems(ID:x SEMICOLON ID:y)) "
                 "EOL)"},
        TreeCase{"Print\n", "Statement(PRINT EOL)"},
        TreeCase{"MsgBox x\nobj.Method 1, 2\nFoo\nx(1) = 2\n",
                 "StatementList(Statement(ProcedureCall(PROCNAME:MsgBox ID:x) EOL) Statement(QualifiedCall(ID:obj DOT "
                 "ProcedureCall(PROCNAME:Method ArgumentList(INTEGERCONST:1 COMMA INTEGERCONST:2))) EOL) "
                 "Statement(ProcedureCall(PROCNAME:Foo Argument()) EOL) Statement(Assignment(AssignmentTarget(NamePart(ID:x "
                 "Arguments(LPAREN INTEGERCONST:1 RPAREN)) EQ) INTEGERCONST:2) EOL))"},
        TreeCase{"On x GoTo a, b\nOn y GoSub c\nEnd 2\nExit For\nCall Me.Go(1)\n",
                 "StatementList(Statement(OnGotoStatement(OnSelector(ON ID:x) GOTO ID:a COMMA ID:b) EOL) "
                 "Statement(OnGotoStatement(OnSelector(ON ID:y) GOSUB ID:c) EOL) Statement(EndStatement(ENDSTMT "
                 "INTEGERCONST:2) EOL) Statement(ExitStatement(EXIT FOR) EOL) Statement(ExplicitCall(CALL MemberReference(ME "
                 "DOT NamePart(ID:Go Arguments(LPAREN INTEGERCONST:1 RPAREN)))) EOL))"},
        TreeCase{"Static Sub S\n  Me.Refresh\nEnd Sub\n",
                 "Statement(SubDefinition(SubHeader(STATIC SubDeclarator(SUB ID:S)) EOL Statement(CallTarget(ME DOT "
                 "ProcedureCall(PROCNAME:Refresh Argument())) EOL) EndSub(END SUB)) EOL)"},
        TreeCase{"Print #1, Tab(5); x, Spc(2)\n",
                 "Statement(PrintStatement(PRINT PoundFileNumber(POUND INTEGERCONST:1) COMMA PrintItems(NamePart(ID:Tab "
                 "Arguments(LPAREN INTEGERCONST:5 RPAREN)) SEMICOLON ID:x COMMA NamePart(ID:Spc Arguments(LPAREN "
                 "INTEGERCONST:2 RPAREN)))) EOL)"},
        TreeCase{"Call Cls..Go(1)\n",
                 "Statement(ExplicitCall(CALL BaseClassQualifier(ID:Cls DOT DOT) NamePart(ID:Go Arguments(LPAREN INTEGERCONST:1 "
                 "RPAREN))) EOL)"},
        TreeCase{"y = \"a\" & _\n \"b\"\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Operation(STRCONST:\"a\" AMP STRCONST:\"b\")) EOL)"}));

// A file number written with # becomes a PoundFileNumber of two tokens; without it, as in the Put
// case, the bare constant stands in the same place, so both shapes must be handled. A record
// number left out of Get shows as two COMMA tokens in a row, with no Argument() placeholder as in
// a procedure call. Lock with "1 To 2" builds a RecordRange, and Unlock without a range ends right
// after the file number. The Lock and Len parts of Open have nodes of their own, while FOR and
// ACCESS stay plain tokens under the statement.
INSTANTIATE_TEST_SUITE_P(
    FileStatements, GrammarTrees,
    testing::Values(
        TreeCase{"Open f For Input Access Read Lock Write As #1 Len = 10\nClose #1, #2\nLine Input #1, s\nInput #1, a, b\n",
                 "StatementList(Statement(OpenStatement(OPEN ID:f FOR INPUT ACCESS READ OpenLockClause(LOCK WRITE) AS "
                 "PoundFileNumber(POUND INTEGERCONST:1) OpenLenClause(LEN EQ INTEGERCONST:10)) EOL) "
                 "Statement(CloseStatement(CLOSE PoundFileNumber(POUND INTEGERCONST:1) COMMA PoundFileNumber(POUND "
                 "INTEGERCONST:2)) EOL) Statement(LineInputStatement(LINE INPUT PoundFileNumber(POUND INTEGERCONST:1) COMMA "
                 "ID:s) EOL) Statement(InputStatement(INPUT PoundFileNumber(POUND INTEGERCONST:1) COMMA ID:a COMMA ID:b) EOL))"},
        TreeCase{"Write #1, a, b\nGet #1, , v\nPut 1, 2, v\nSeek #1, 5\nLock #1, 1 To 2\nUnlock #1\n",
                 "StatementList(Statement(WriteStatement(WRITE PoundFileNumber(POUND INTEGERCONST:1) COMMA ID:a COMMA ID:b) EOL) "
                 "Statement(GetStatement(GET PoundFileNumber(POUND INTEGERCONST:1) COMMA COMMA ID:v) EOL) "
                 "Statement(PutStatement(PUT INTEGERCONST:1 COMMA INTEGERCONST:2 COMMA ID:v) EOL) Statement(SeekStatement(SEEK "
                 "PoundFileNumber(POUND INTEGERCONST:1) COMMA INTEGERCONST:5) EOL) Statement(LockStatement(LOCK "
                 "PoundFileNumber(POUND INTEGERCONST:1) COMMA RecordRange(INTEGERCONST:1 RecordRangeLast(TO INTEGERCONST:2))) "
                 "EOL) Statement(UnlockStatement(UNLOCK PoundFileNumber(POUND INTEGERCONST:1)) EOL))"},
        TreeCase{"Name a As b\nKill f\nMkDir d\nRmDir d\nChDir d\nChDrive d\nFileCopy a, b\nSetFileAttr f, 0\nWidth #1, 80\n"
                 "Reset\n",
                 "StatementList(Statement(NameStatement(NAME ID:a AS ID:b) EOL) Statement(KillStatement(KILL ID:f) EOL) "
                 "Statement(MkdirStatement(MKDIR ID:d) EOL) Statement(RmdirStatement(RMDIR ID:d) EOL) "
                 "Statement(ChdirStatement(CHDIR ID:d) EOL) Statement(ChdriveStatement(CHDRIVE ID:d) EOL) "
                 "Statement(FileCopyStatement(FILECOPY ID:a COMMA ID:b) EOL) Statement(SetFileAttrStatement(SETFILEATTR ID:f "
                 "COMMA INTEGERCONST:0) EOL) Statement(WidthStatement(WIDTH PoundFileNumber(POUND INTEGERCONST:1) COMMA "
                 "INTEGERCONST:80) EOL) Statement(RESET EOL))"}));

// Plus and star share one flat Operation, so "a + b * c" is listed as a, PLUS, b, STAR, c, and
// whoever reads the tree must apply their precedence. Powers do nest: "-a ^ 2" negates the whole
// power, and in "a ^ -b ^ c" the right part is a negated power of its own. Not, And and Or work
// one level above, in Expression. Parentheses stay visible as a Primary. An omitted argument, and
// the empty list of f(), give Argument(). A second pair of parentheses after a name becomes
// SecondArguments.
INSTANTIATE_TEST_SUITE_P(
    Expressions, GrammarTrees,
    testing::Values(
        TreeCase{"x = 1\n", "Statement(Assignment(AssignmentTarget(ID:x EQ) INTEGERCONST:1) EOL)"},
        TreeCase{"y = a + b * c\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Operation(ID:a PLUS ID:b STAR ID:c)) EOL)"},
        TreeCase{"y = -a ^ 2\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Negation(MINUS Power(ID:a HAT INTEGERCONST:2))) EOL)"},
        TreeCase{"y = Not a And b\n", "Statement(Assignment(AssignmentTarget(ID:y EQ) Expression(Not(NOT ID:a) AND ID:b)) EOL)"},
        TreeCase{"y = f(1, , 3)\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) NamePart(ID:f Arguments(LPAREN ArgumentList(INTEGERCONST:1 "
                 "COMMA Argument() COMMA INTEGERCONST:3) RPAREN))) EOL)"},
        TreeCase{"y = f()\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) NamePart(ID:f Arguments(LPAREN Argument() RPAREN))) EOL)"},
        TreeCase{"y = a ^ -b ^ c\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Power(ID:a HAT Negation(MINUS Power(ID:b HAT ID:c)))) EOL)"},
        TreeCase{"y = -(a)\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Negation(MINUS Primary(LPAREN ID:a RPAREN))) EOL)"},
        TreeCase{"y = a Is Nothing Or b Like \"x*\"\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Expression(Operation(ID:a IS NOTHING) OR Operation(ID:b LIKE "
                 "STRCONST:\"x*\"))) EOL)"},
        TreeCase{"y = a.b(1)(2).c + Me.d + Cls..e + .f\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Operation(DottedName(ID:a DOT NamePart(ID:b Arguments(LPAREN "
                 "INTEGERCONST:1 RPAREN) SecondArguments(LPAREN INTEGERCONST:2 RPAREN)) DOT ID:c) PLUS MemberReference(ME DOT "
                 "ID:d) PLUS ObjectReference(BaseClassQualifier(ID:Cls DOT DOT) ID:e) PLUS ObjectReference(DOT ID:f))) EOL)"},
        TreeCase{"y = Len(s) + InStr(1, s) + Error$ + Erl + Evaluate(\"1\") + Execute(\"x\") + Input(5, #1)\n",
                 "Statement(Assignment(AssignmentTarget(ID:y EQ) Operation(BuiltinCall(LEN BuiltinArguments(LPAREN ID:s "
                 "RPAREN)) PLUS BuiltinCall(INSTR BuiltinArguments(LPAREN INTEGERCONST:1 COMMA ID:s RPAREN)) PLUS ERROR$ PLUS "
                 "ERL PLUS BuiltinCall(EVALUATE BuiltinArguments(LPAREN STRCONST:\"1\" RPAREN)) PLUS BuiltinCall(EXECUTE LPAREN "
                 "STRCONST:\"x\" RPAREN) PLUS BuiltinCall(INPUT InputFunctionArguments(LPAREN INTEGERCONST:5 COMMA POUND "
                 "INTEGERCONST:1 RPAREN)))) EOL)"}));

// Malformed scripts: the message names the furthest token any match reached.
struct ErrorCase {
  // A script the grammar must refuse. Most entries fail on a token in the middle, while an
  // unclosed block fails only at the end of the input.
  const char* script;
  // The number is a zero-based token index, not a line or column, and line ends count as tokens:
  // in "y = 1 2" the second constant is token 3. The token's name follows, then the surrounding
  // source tokens, each with a space after it.
  const char* message;
};
// The counterpart of the printer for TreeCase, needed because GoogleTest picks the function by
// parameter type.
void PrintTo(const ErrorCase& c, std::ostream* out) { PrintCaseLabel(c.script, out); }

// A separate fixture because its parameter type differs; a parameterized suite has exactly one.
class GrammarErrors : public testing::TestWithParam<ErrorCase> {};

// A script that parses after all also fails here, as ParseErrorText then returns a text that
// matches none of the messages.
TEST_P(GrammarErrors, Throw) { EXPECT_EQ(ParseErrorText(GetParam().script), GetParam().message) << GetParam().script; }

// The reported token is the furthest one reached, which can lie past the word that looks wrong:
// "Public As String" in a class fails at STRING, token 5, not at AS. Three lines of "x = 1" take
// four tokens each, so the bracket in "q = )" is token 12 + 2 = 14. When the input runs out, the
// index equals the number of tokens: "If x Then" and its line end are 0 to 3, and the error is at
// 4. "Next i, j, k" with a single open loop fails at the second NEXT made from the list.
INSTANTIATE_TEST_SUITE_P(
    Malformed, GrammarErrors,
    testing::Values(
        ErrorCase{"Sub Delete\nEnd Sub\n", "Parser barfed at 1: DELETE:Sub Delete \n End Sub \n "},
        ErrorCase{"Option Base Explicit\n", "Parser barfed at 2: EXPLICIT:Option Base Explicit \n "},
        ErrorCase{"Declare Sub S Lib \"x\"\n", "Parser barfed at 5: EOL:S Lib \"x\" \n "},
        ErrorCase{"Class C\n Public As String\nEnd Class\n", "Parser barfed at 5: STRING:\n Public As String \n End Class \n "},
        ErrorCase{"Class C\n Sub As String\nEnd Class\n", "Parser barfed at 5: STRING:\n Sub As String \n End Class \n "},
        ErrorCase{"Do While a\nLoop Until b\n", "Parser barfed at 5: UNTIL:a \n Loop Until b \n "},
        ErrorCase{"For i = 1 To 2\nNext i, j, k\n", "Parser barfed at 10: NEXT:Next i , Next , k \n "},
        ErrorCase{"x = (1\n", "Parser barfed at 4: EOL:= ( 1 \n "},
        ErrorCase{"y = 1 2\n", "Parser barfed at 3: INTEGERCONST:y = 1 2 \n "},
        ErrorCase{"x = 1\ny = 2\nz = 3\nq = )\n", "Parser barfed at 14: RPAREN:\n q = ) \n "},
        ErrorCase{"Open f For Input\n", "Parser barfed at 4: EOL:f For Input \n "},
        ErrorCase{"Get #1, v\n", "Parser barfed at 5: EOL:1 , v \n "},
        ErrorCase{"If x Then\n", "Parser barfed at 4: end of input:x Then \n "},
        ErrorCase{"Sub F\n", "Parser barfed at 3: end of input:Sub F \n "},
        // At most three tokens before the error and eight after it.
        ErrorCase{"a = 0 b c d e f g h i j k\n", "Parser barfed at 3: ID:a = 0 b c d e f g h i j "},
        ErrorCase{"z\na = 0 b c\n", "Parser barfed at 5: ID:a = 0 b c \n "}));

// Parses one realistic module as a whole and checks only the kind of each top-level statement,
// where the tables above check single constructs in depth.
TEST(Grammar, WholeModuleParsesStatementByStatement) {
  // Lines end in CR LF here, unlike in the tables. The module also mixes in a %REM block, an
  // end-of-line comment, a Rem line and a continued line, so these must work next to real
  // statements.
  const char* script =
      "Option Public\r\nOption Declare\r\n%INCLUDE \"lsconst.lss\"\r\nUse \"Helpers\"\r\n"
      "%REM\r\n  Module notes\r\n%END REM\r\n"
      "Const LIMIT = 10 ' the most\r\nDim count As Integer\r\n"
      "Type Pair\r\n  first As Variant\r\n  second As Variant\r\nEnd Type\r\n"
      "Class Counter\r\n  Private total As Long\r\n  Sub New\r\n    total = 0\r\n  End Sub\r\n"
      "  Property Get Value As Long\r\n    Value = total\r\n  End Property\r\n"
      "  Sub Add(n As Long)\r\n    total = total + _\r\n      n\r\n  End Sub\r\nEnd Class\r\n"
      "Sub Initialize\r\n  Dim c As New Counter\r\n  Rem count up\r\n  For i = 1 To LIMIT\r\n    c.Add i\r\n  Next\r\n"
      "  If c.Value > 5 Then Print \"many\" Else Print \"few\"\r\nEnd Sub\r\n"
      "Function Twice(x As Integer) As Integer\r\n  Twice = x * 2\r\nEnd Function\r\n";
  // The parse result belongs to this object, so it has to outlive the walk over the nodes below.
  ParsedScript parsed(script);
  parsed.parser->Parse();
  const ParseNode* list = parsed.parser->Root()->firstChild;
  // Fatal because the loop reads the children as statements. With more than one statement in the
  // module the list node is not folded away.
  ASSERT_EQ(list->ruleId, RULE_STATEMENT_LIST);
  std::string kinds;
  for (const ParseNode* statement = list->firstChild; statement; statement = statement->nextSibling) {
    // Holds because the module has no single-line If at its top level; the one inside Initialize
    // is nested and not visited, but at this level it would have another rule.
    ASSERT_EQ(statement->ruleId, RULE_STATEMENT);
    // The first child decides the kind, as the second one is just the line end.
    kinds += RuleName(statement->firstChild->ruleId);
    kinds += ' ';
  }
  // Ten statements, each name followed by a space. Neither the %REM block nor the comment after
  // the constant adds an entry, and the constant appears as ConstList because it has no modifier.
  EXPECT_EQ(kinds,
            "OptionStatement OptionStatement IncludeStatement UseStatement ConstList DimStatement TypeDefinition "
            "ClassDefinition SubDefinition FunctionDefinition ");
}

}  // namespace

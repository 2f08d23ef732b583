// The outline of a module from its parse tree. Classes, procedures, Use and Declare come
// from their rule nodes; statement lines and their calls from the token leaves of each
// procedure's body.
#include "language/frontend/ScriptOutline.h"

#include <set>
#include <vector>

#include "language/chunks/ParseNodeText.h"
#include "language/frontend/SyntaxErrorText.h"
#include "language/rivovscript/GrammarParser.h"
#include "language/rivovscript/Lexer.h"

namespace {

// Procedure definitions and the record kind each one writes.
struct ProcedureRule {
  int32_t ruleId;
  int32_t nameKeyword;  // the token the procedure's name follows
  const char* kind;
};
constexpr ProcedureRule kProcedureRules[] = {{RULE_SUB_DEFINITION, TK_SUB, "sub"},
                                             {RULE_FUNCTION_DEFINITION, TK_FUNCTION, "function"},
                                             {RULE_PROPERTY_GET_DEFINITION, TK_GET, "get"},
                                             {RULE_PROPERTY_SET_DEFINITION, TK_SET, "set"}};

std::string Plain(const CKRVString& text) {
  return text.GetText() ? std::string(text.GetText(), text.GetLength()) : std::string();
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Unquoted(std::string text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '|')) return text.substr(1, text.size() - 2);
  return text;
}

// A record's field: tabs and line ends would split the record.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

void CollectLeaves(const ParseNode* node, std::vector<const ParseNode*>* leaves) {
  if (!node) return;
  if (node->ruleId == RULE_TOKEN) leaves->push_back(node);
  for (const ParseNode* child = node->firstChild; child; child = child->nextSibling) CollectLeaves(child, leaves);
}

std::vector<const ParseNode*> Leaves(const ParseNode* node) {
  std::vector<const ParseNode*> leaves;
  CollectLeaves(node, &leaves);
  return leaves;
}

// The leaf after the first leaf of `tokenId` among `leaves`, or null.
const ParseNode* LeafAfter(const std::vector<const ParseNode*>& leaves, int32_t tokenId) {
  for (size_t i = 0; i + 1 < leaves.size(); ++i)
    if (leaves[i]->tokenId == tokenId) return leaves[i + 1];
  return nullptr;
}

// The name a Declare gives its external: the leaf after Sub or Function.
const ParseNode* ExternalName(const std::vector<const ParseNode*>& leaves) {
  const ParseNode* name = LeafAfter(leaves, TK_SUB);
  return name ? name : LeafAfter(leaves, TK_FUNCTION);
}

const ProcedureRule* ProcedureRuleOf(const ParseNode* node) {
  for (const ProcedureRule& rule : kProcedureRules)
    if (node->ruleId == rule.ruleId) return &rule;
  return nullptr;
}

class COutlineWriter {
 public:
  COutlineWriter(const ScriptText& script, uint16_t firstLine) : m_script(script), m_firstLine(firstLine) {}

  // Two passes: the names the module defines, then the records.
  std::string Write(const ParseNode* root) {
    CollectCallables(root);
    WriteNode(root, std::string());
    return m_classes + m_uses + m_declares + m_procedures;
  }

 private:
  std::string Text(const ParseNode* leaf) const { return Field(Plain(NodeTokenText(leaf, m_script))); }
  uint32_t Line(const ParseNode* leaf) const { return m_firstLine + static_cast<uint32_t>(leaf->tokenLine) - 1; }

  // Procedures and externals of the module, in upper case: the names a call can be told by.
  void CollectCallables(const ParseNode* node) {
    if (const ProcedureRule* rule = ProcedureRuleOf(node)) {
      if (const ParseNode* name = LeafAfter(Leaves(node->firstChild), rule->nameKeyword))
        m_callables.insert(Upper(Text(name)));
    } else if (node->ruleId == RULE_EXTERNAL_DECLARATION) {
      if (const ParseNode* name = ExternalName(Leaves(node))) m_callables.insert(Upper(Text(name)));
    }
    for (const ParseNode* child = node->firstChild; child; child = child->nextSibling) CollectCallables(child);
  }

  void WriteNode(const ParseNode* node, const std::string& className) {
    if (const ProcedureRule* rule = ProcedureRuleOf(node)) return WriteProcedure(node, *rule, className);
    if (node->ruleId == RULE_EXTERNAL_DECLARATION) return WriteDeclare(node);
    if (node->ruleId == RULE_USE_STATEMENT) {
      if (const ParseNode* name = LeafAfter(Leaves(node), TK_USE)) m_uses += "use\t" + Unquoted(Text(name)) + "\n";
      return;
    }
    std::string inner = className;
    if (node->ruleId == RULE_CLASS_DEFINITION) {
      const ParseNode* name = LeafAfter(Leaves(node->firstChild), TK_CLASS);
      inner = name ? Text(name) : std::string();
      m_classes += "class\t" + inner + "\n";
    }
    for (const ParseNode* child = node->firstChild; child; child = child->nextSibling) WriteNode(child, inner);
  }

  // Declare [Public|Private] Sub|Function NAME Lib LIBRARY [Alias ...] (PARAMETERS): the
  // parameters are the commas at the outer level of the list, plus one.
  void WriteDeclare(const ParseNode* node) {
    const std::vector<const ParseNode*> leaves = Leaves(node);
    const ParseNode* name = ExternalName(leaves);
    const ParseNode* library = LeafAfter(leaves, TK_LIB);
    if (!name || !library) return;
    int depth = 0, parameters = 0;
    for (const ParseNode* leaf : leaves) {
      const int32_t id = leaf->tokenId;
      if (id == TK_RPAREN && --depth == 0) break;
      if (depth == 1 && (parameters == 0 || id == TK_COMMA)) ++parameters;
      if (id == TK_LPAREN) ++depth;
    }
    m_declares += "declare\t" + Text(name) + "\t" + Unquoted(Text(library)) + "\t" + std::to_string(parameters) + "\n";
  }

  // A definition's children: its header, the header's line end, the body, the End line.
  void WriteProcedure(const ParseNode* node, const ProcedureRule& rule, const std::string& className) {
    const std::vector<const ParseNode*> header = Leaves(node->firstChild);
    const ParseNode* name = LeafAfter(header, rule.nameKeyword);
    if (!name || header.empty()) return;
    m_procedures += std::string(rule.kind) + "\t" + Text(name) + "\t" + className + "\t" +
                    std::to_string(Line(header.front())) + "\n";
    const ParseNode* headerEnd = node->firstChild->nextSibling;
    std::vector<const ParseNode*> body;
    for (const ParseNode* child = headerEnd ? headerEnd->nextSibling : nullptr; child && child != node->lastChild;
         child = child->nextSibling)
      CollectLeaves(child, &body);
    WriteStatements(body);
  }

  // One statement record per line a statement starts on (statements after ":" join the
  // line's record, continued lines their statement's). Its calls, in order:
  //  - the procedure a call statement names, with or without Call (not a method after ".");
  //  - any other name that is a procedure or external of this module, unless a member
  //    (after or before ".") or the target of an assignment (a function's result).
  // Calls of procedures in used libraries are seen only as call statements; the compiler
  // drops names it cannot resolve, such as built-in functions.
  void WriteStatements(const std::vector<const ParseNode*>& body) {
    struct Statement {
      uint32_t line;
      std::string calls;
    };
    std::vector<Statement> statements;
    bool atStart = true;
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i]->tokenId == TK_EOL || body[i]->tokenId == TK_EOS) {
        atStart = true;
        continue;
      }
      if (atStart && (statements.empty() || statements.back().line != Line(body[i])))
        statements.push_back({Line(body[i]), std::string()});
      if (IsCall(body, i, atStart)) statements.back().calls += "\t" + Text(body[i]);
      atStart = false;
    }
    for (const Statement& statement : statements)
      m_procedures += "statement\t" + std::to_string(statement.line) + statement.calls + "\n";
  }

  bool IsCall(const std::vector<const ParseNode*>& body, size_t i, bool atStart) const {
    const int32_t id = body[i]->tokenId;
    const int32_t before = i > 0 ? body[i - 1]->tokenId : 0;
    const int32_t after = i + 1 < body.size() ? body[i + 1]->tokenId : 0;
    if (before == TK_DOT || after == TK_DOT) return false;
    if (id == TK_PROCNAME || (id == TK_ID && before == TK_CALL)) return true;
    if (id != TK_ID || (atStart && after == TK_EQ)) return false;
    return m_callables.count(Upper(Text(body[i]))) != 0;
  }

  ScriptText m_script;
  uint16_t m_firstLine;
  std::set<std::string> m_callables;
  std::string m_classes, m_uses, m_declares, m_procedures;
};

// The line the failure names (from 1): the parser's or lexer's, else the last token's.
uint32_t ErrorLine(const CParseException& error, const LexerTokenList& tokens) {
  if (error.Line() > 0) return static_cast<uint32_t>(error.Line());
  return tokens.empty() ? 1 : static_cast<uint32_t>(tokens.back().line);
}

}  // namespace

std::string ScriptOutlineText(std::string_view source, uint16_t firstLine) {
  const std::string script(source);  // the lexer reads up to a NUL
  LexerTokenList tokens;
  try {
    CLexer lexer(script.c_str());
    tokens = lexer.Tokenize();
    CKRVGrammarParser parser(tokens, script.c_str());
    parser.Parse();
    const ParseNode* root = parser.Root();
    return root ? COutlineWriter({script.c_str(), script.size()}, firstLine).Write(root) : std::string();
  } catch (const CParseException& error) {
    const uint32_t line = firstLine + ErrorLine(error, tokens) - 1;
    return "error\t" + std::to_string(line) + "\t" + Field(SyntaxErrorText(error, tokens, script)) + "\n";
  }
}

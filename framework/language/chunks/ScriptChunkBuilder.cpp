// The chunk builder: module lists straight from the tokens, then one walk of the parse tree
// that makes a chunk per declaration the rules name.
#include "language/chunks/ScriptChunkBuilder.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "core/string/LmbcsText.h"
#include "language/chunks/ParseNodeText.h"
#include "language/rivovscript/GrammarParser.h"
#include "language/rivovscript/Lexer.h"
#include "language/rivovscript/ParseException.h"
#include "language/rivovscript/TokenNames.h"
#include "rivov/status.h"

namespace {

// Turns RivovScript source into a tree of chunks. BuildScriptChunks lexes the text, takes the
// module's lists from the tokens, parses those same tokens and lets CChunkBuilder walk the result
// depth-first. A definition rule appends an empty chunk and makes it the parent for its subtree, a
// header rule below it fills in the name, type and start, and an end rule sets the end and cuts
// the body out. That order matters, because the body is the span from the start the header stored
// to the end. CollectUsedLibraries stops after the lexing and never builds a tree.
bool LexScript(const char* script, LexerTokenList& tokens) {
  try {
    CLexer lexer(script);
    tokens = lexer.Tokenize();
    return true;
  } catch (const CParseException&) {
    return false;
  }
}

// A string constant's text without its two delimiters.
CKRVString StringConstantText(const char* script, const LexerToken& token) {
  // The end offset is one past the token. A constant at 10 to 15 has five bytes, so its text is
  // the three bytes from 11; one of exactly two bytes gives an empty text.
  if (token.end - token.start < 2) return CKRVString();
  return CKRVString(script, static_cast<size_t>(token.start) + 1, static_cast<size_t>(token.end - token.start - 2));
}

// Every directive token directly followed by a string constant gives that constant's text.
void CollectDirectiveStrings(const char* script, const LexerTokenList& tokens, int32_t directive,
                             std::vector<CKRVString>& texts) {
  // The bound is written as i + 1 < size because size() - 1 would wrap round to a huge number for
  // an empty token list.
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].id == directive && tokens[i + 1].id == TK_STRCONST)
      texts.push_back(StringConstantText(script, tokens[i + 1]));
  }
}

// Each Option statement as the names of its words' token ids, joined by blanks.
void CollectOptions(const LexerTokenList& tokens, std::vector<CKRVString>& options) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].id != TK_OPTION) continue;
    std::string words;
    // The inner loop moves the outer index, so the words of the statement are not looked at again.
    // It stops at the end-of-line token, which the outer loop then steps over, or at the end of
    // the list.
    for (++i; i < tokens.size() && tokens[i].id != TK_EOL; ++i) {
      if (!words.empty()) words.push_back(' ');
      words += TokenName(tokens[i].id);
    }
    // An Option with nothing after it still adds an entry, an empty one.
    options.emplace_back(words.data(), words.size());
  }
}

// The scope a modifier token gives.
int32_t ScopeOf(const ParseNode* node) {
  // Public is the fallback: whatever is neither of the two tokens, such as the keyword of a header
  // without a modifier, ends up there.
  if (IsTokenLeaf(node, TK_PRIVATE)) return CHUNK_SCOPE_PRIVATE;
  if (IsTokenLeaf(node, TK_STATIC)) return CHUNK_SCOPE_STATIC;
  return CHUNK_SCOPE_PUBLIC;
}

// The range test relies on the constants from CHUNK_SUB to CHUNK_PROPERTY_SET being consecutive
// and all naming procedures; a new kind placed between them would count as one.
bool IsProcedureType(int32_t type) {
  return (type >= CHUNK_SUB && type <= CHUNK_PROPERTY_SET) || type == CHUNK_DECLARE_SUB ||
         type == CHUNK_DECLARE_FUNCTION;
}

// Callers pass temporaries that convert to const char*. These live until the end of the calling
// expression, so the pointers hold during the call. The text is complete before it is returned, so
// a caller may assign the result to a string that is also one of the parts.
CKRVString Joined(std::initializer_list<const char*> parts) {
  std::string text;
  for (const char* part : parts) text += part;
  return CKRVString(text.data(), text.size());
}

// Hands `chunk` to `list` (through its cell) and answers it.
template <class Chunk>
Chunk* Append(ChunkRefList& list, std::unique_ptr<Chunk> chunk) {
  // The cell goes into the list before the pointer is released. Should push_back throw, the
  // unique_ptr still owns the chunk and destroys it.
  list.push_back(chunk->selfRef);
  return chunk.release();
}

// The walk over one parse tree.
class CChunkBuilder {
 public:
  explicit CChunkBuilder(const ScriptText& script) : m_script(script) {}
  void Walk(const ParseNode* node, ChunkRef* current);

 private:
  // Held by reference, so the ScriptText has to outlive the builder.
  const ScriptText& m_script;

  CKRVString Token(const ParseNode* node) const { return NodeTokenText(node, m_script); }
  CKRVString Text(const ParseNode* node) const { return NodeText(node, m_script); }

  // Returns true when the node's children are not to be walked.
  bool MakeChunks(const ParseNode* node, ChunkRef*& current);
  std::unique_ptr<CVariableChunk> NewVariable(ChunkRef* parent, const ParseNode* node) const;
  std::unique_ptr<CVariableChunk> MakeVariableFromItem(const ParseNode* item, ChunkRef* current) const;
  void MakeVariablesFromList(const ParseNode* list, ChunkRef* current) const;
  void MakeNewVariable(const ParseNode* node, ChunkRef* current) const;
  void MakeConstant(const ParseNode* node, ChunkRef* current) const;
  void ReadClassHeader(const ParseNode* header, CScriptChunkImpl* chunk) const;
  void EndChunk(const ParseNode* endNode, CScriptChunkImpl* chunk) const;
  void ReadProcedureHeader(const ParseNode* signature, CFunctionChunk* procedure) const;
  void ReadPropertyHeader(const ParseNode* signature, CFunctionChunk* procedure) const;
  void ReadReturnType(const ParseNode* as, const ParseNode* type, CFunctionChunk* procedure) const;
  void EndProcedureHeader(const ParseNode* signature, CFunctionChunk* procedure) const;
  void ReadParameterList(const ParseNode* list, CFunctionChunk* procedure) const;
  std::unique_ptr<CVariableChunk> MakeParameter(const ParseNode* parameter, CFunctionChunk* procedure) const;
  void SetSectionLine(CScriptChunkImpl* variable, const CScriptChunkImpl* current) const;
};

// `current` is a copy of the caller's pointer, and MakeChunks may replace it. The replacement
// reaches the children of this node only; its siblings still get the caller's chunk, which is how
// the walk leaves a class or procedure without a stack of its own.
void CChunkBuilder::Walk(const ParseNode* node, ChunkRef* current) {
  if (MakeChunks(node, current)) return;
  for (const ParseNode* child = node->firstChild; child; child = child->nextSibling) Walk(child, current);
}

std::unique_ptr<CVariableChunk> CChunkBuilder::NewVariable(ChunkRef* parent, const ParseNode* node) const {
  auto variable = std::make_unique<CVariableChunk>(parent, node);
  variable->decl = StrippedNodeText(node, m_script);
  // The modifier belongs to the member statement, one level above the variable's node. Elsewhere
  // the scope stays as the constructor left it.
  if (IsRule(node->parent, RULE_CLASS_MEMBER_VARIABLE)) variable->scope = ScopeOf(NodeChild(node->parent, 0));
  return variable;
}

// Creates or completes chunks according to the node's rule. `chunk` is fixed on entry, so it
// remains the enclosing chunk even after a case has set `current` to a new one. A case answers
// true when it has read the subtree itself or when nothing below may make a chunk.
bool CChunkBuilder::MakeChunks(const ParseNode* node, ChunkRef*& current) {
  CScriptChunkImpl* chunk = current->chunk;
  switch (node->ruleId) {
    case RULE_CLASS_DEFINITION:
    case RULE_TYPE_DEFINITION: {
      auto* type = Append(chunk->children, std::make_unique<CClassChunk>(
                                               current, node, node->ruleId == RULE_CLASS_DEFINITION ? CHUNK_CLASS : CHUNK_TYPE));
      // From here on the header, the members and the end rule below this node find the new type as
      // their current chunk.
      current = type->selfRef;
      return false;
    }
    case RULE_CLASS_HEAD:
    case RULE_SUB_HEADER:
    case RULE_PROPERTY_GET_HEADER:
    case RULE_PROPERTY_SET_HEADER:
    case RULE_FUNCTION_HEADER:
      // The chunk is the one the enclosing definition rule has just appended, so the definition
      // must be met before its header.
      chunk->scope = ScopeOf(NodeChild(node, 0));
      return false;
    case RULE_CLASS_HEADER:
    case RULE_TYPE_HEADER:
      ReadClassHeader(node, chunk);
      return false;
    case RULE_SUB_DEFINITION:
    case RULE_FUNCTION_DEFINITION:
    case RULE_PROPERTY_GET_DEFINITION:
    case RULE_PROPERTY_SET_DEFINITION: {
      const int32_t type = node->ruleId == RULE_SUB_DEFINITION        ? CHUNK_SUB
                           : node->ruleId == RULE_FUNCTION_DEFINITION ? CHUNK_FUNCTION
                           : node->ruleId == RULE_PROPERTY_GET_DEFINITION ? CHUNK_PROPERTY_GET
                                                                          : CHUNK_PROPERTY_SET;
      auto* procedure = Append(chunk->children, std::make_unique<CFunctionChunk>(current, node, type));
      current = procedure->selfRef;
      return false;
    }
    case RULE_SUB_DECLARATOR:
    case RULE_FUNCTION_SIGNATURE:
    case RULE_PROPERTY_GET_SIGNATURE:
    case RULE_PROPERTY_SET_SIGNATURE:
      // Any current chunk that is not a procedure is left alone. The subtree is skipped either
      // way, since the header readers have already taken the name, parameters and return type from
      // it.
      if (auto* procedure = dynamic_cast<CFunctionChunk*>(chunk)) {
        if (node->ruleId == RULE_SUB_DECLARATOR || node->ruleId == RULE_FUNCTION_SIGNATURE)
          ReadProcedureHeader(node, procedure);
        else
          ReadPropertyHeader(node, procedure);
        // Has to follow the header readers, because it copies the name and return type they set
        // into the return value's variable.
        EndProcedureHeader(node, procedure);
      }
      return true;
    case RULE_EXTERNAL_SUB:
    case RULE_EXTERNAL_FUNCTION: {
      auto* procedure = Append(chunk->children, std::make_unique<CFunctionChunk>(
          current, node, node->ruleId == RULE_EXTERNAL_SUB ? CHUNK_DECLARE_SUB : CHUNK_DECLARE_FUNCTION));
      // Here the modifier is sought as the second child of the parent, unlike in the headers
      // above, where it is the first child of the node itself.
      procedure->scope = ScopeOf(NodeChild(node->parent, 1));
      ReadProcedureHeader(node, procedure);
      EndProcedureHeader(node, procedure);
      return true;
    }
    case RULE_CONST_LIST:
      MakeConstant(node, current);
      return false;
    case RULE_DIM_STATEMENT:
      // Only a bare name directly after the keyword is handled here: `Dim total#` gives a variable
      // total# of type Double. Other forms have a rule node in this place, which the walk reaches
      // next because the case answers false.
      if (const ParseNode* item = NodeChild(node, 1); item && item->ruleId == RULE_TOKEN) {
        std::unique_ptr<CVariableChunk> variable = NewVariable(current, node);
        variable->name = Token(item);
        variable->dataType = DataTypeFromSuffix(variable->name);
        Append(chunk->children, std::move(variable));
      }
      return false;
    case RULE_VARIABLE_DECLARATION_LIST:
      MakeVariablesFromList(node, current);
      // The list has dealt with its declarations itself. Walking on would bring each of them to
      // the RULE_VARIABLE_DECLARATION case below and make its variable twice.
      return true;
    case RULE_VARIABLE_DECLARATION:
    case RULE_MEMBER_VARIABLE: {
      CScriptChunkImpl* variable = Append(chunk->children, MakeVariableFromItem(node, current));
      SetSectionLine(variable, chunk);
      return false;
    }
    case RULE_NEW_VARIABLE:
      MakeNewVariable(node, current);
      return false;
    case RULE_END_CLASS:
    case RULE_END_TYPE:
      EndChunk(node, chunk);
      return false;
    case RULE_END_FUNCTION:
    case RULE_END_PROPERTY:
    case RULE_END_SUB:
      // The end rule can be met while the class is still the current chunk. The procedure it
      // closes is then the class's newest child, and without this step the class would get the
      // procedure's end and body.
      if (chunk->type == CHUNK_CLASS && !chunk->children.empty()) chunk = chunk->children.back()->chunk;
      EndChunk(node, chunk);
      return false;
    case RULE_FORWARD_TYPE_DECLARATION:
    case RULE_FORWARD_PROCEDURE_DECLARATION:
      // A forward declaration makes no chunk. Skipping the subtree also keeps a signature in it
      // from being read into the enclosing procedure.
      return true;
    default:
      return false;
  }
}

std::unique_ptr<CVariableChunk> CChunkBuilder::MakeVariableFromItem(const ParseNode* item, ChunkRef* current) const {
  std::unique_ptr<CVariableChunk> variable = NewVariable(current, item);
  const ParseNode* declarator = NodeChild(item, 0);
  // With a declarator node, the name and the bounds are its first and second child; otherwise the
  // first child is the name itself.
  if (IsRule(declarator, RULE_VARIABLE_DECLARATOR)) {
    variable->name = Token(NodeChild(declarator, 0));
    variable->bounds = Text(NodeChild(declarator, 1));
  } else {
    variable->name = Token(declarator);
  }
  // For `n As Long` the children are n, As and Long, so the type is the third.
  variable->dataType = Token(NodeChild(item, 2));
  return variable;
}

// A bare name in a list takes the whole list as its declaration and no type of its own.
void CChunkBuilder::MakeVariablesFromList(const ParseNode* list, ChunkRef* current) const {
  // Children that are neither a name nor a declaration, such as separators, are passed over.
  for (const ParseNode* child = list->firstChild; child; child = child->nextSibling) {
    if (IsTokenLeaf(child, TK_ID)) {
      std::unique_ptr<CVariableChunk> variable = NewVariable(current, list);
      variable->dataType.SetCString("Variant");
      variable->name = Token(child);
      Append(current->chunk->children, std::move(variable));
    } else if (IsRule(child, RULE_VARIABLE_DECLARATION)) {
      Append(current->chunk->children, MakeVariableFromItem(child, current));
    }
  }
}

void CChunkBuilder::MakeNewVariable(const ParseNode* node, ChunkRef* current) const {
  std::unique_ptr<CVariableChunk> variable = NewVariable(current, node);
  // Replaces the stripped text that NewVariable has set with the node's text as NodeText gives it.
  variable->decl = Text(node);
  // The class name sits one level deeper than in an ordinary declaration, as the second child of
  // the third child.
  variable->dataType = Token(NodeChild(NodeChild(node, 2), 1));
  variable->name = Token(NodeChild(node, 0));
  Append(current->chunk->children, std::move(variable));
}

// Only the first constant of a Const statement makes a chunk.
void CChunkBuilder::MakeConstant(const ParseNode* node, ChunkRef* current) const {
  auto constant = std::make_unique<CConstantChunk>(current, node, CHUNK_CONST);
  // The modifier is the first child of the node above the list.
  constant->scope = ScopeOf(NodeChild(node->parent, 0));
  const ParseNode* definition = NodeChild(node, 1);
  constant->name = Token(NodeChild(definition, 0));
  constant->decl = StrippedNodeText(definition, m_script);
  // A definition is read as name, equals sign and value; the value is taken as one token.
  constant->value = Token(NodeChild(definition, 2));
  Append(current->chunk->children, std::move(constant));
}

void CChunkBuilder::ReadClassHeader(const ParseNode* header, CScriptChunkImpl* chunk) const {
  const ParseNode* keyword = NodeChild(header, 0);
  chunk->decl = Joined({Token(keyword), " ", Text(NodeChild(header, 1))});
  chunk->name = Token(NodeChild(header, 1));
  if (keyword) {
    // The last line is provisional until EndChunk replaces it. The offset stored here is where
    // EndChunk starts the body.
    chunk->firstLine = chunk->lastLine = keyword->tokenLine;
    chunk->sourceBegin = keyword->tokenOffset;
  }
  // In `Class Dog As Animal` the children are Class, Dog, As and Animal. The base is added to the
  // declaration whatever the chunk is, but stored as base class only in a CClassChunk.
  if (const ParseNode* as = NodeChild(header, 2)) {
    const CKRVString base = Token(NodeChild(header, 3));
    chunk->decl = Joined({chunk->decl, " ", Token(as), " ", base});
    if (auto* type = dynamic_cast<CClassChunk*>(chunk)) type->baseClass = base;
  }
}

void CChunkBuilder::EndChunk(const ParseNode* endNode, CScriptChunkImpl* chunk) const {
  // The end node must contain a token, as the leaf is used without a check.
  const ParseNode* last = LastTokenLeaf(LastChildOrSelf(endNode));
  // The end is one past the last byte: when the last token of `End Class` stands at offset 120 and
  // is 5 bytes long, the span ends at 125.
  chunk->sourceEnd = last->tokenOffset + last->tokenLength;
  chunk->lastLine = last->tokenLine;
  chunk->body = ScriptSpan(m_script, chunk->sourceBegin, chunk->sourceEnd);
}

void CChunkBuilder::ReadProcedureHeader(const ParseNode* signature, CFunctionChunk* procedure) const {
  // The children are the keyword, the name with its parameters, and then, when a type is given, As
  // and the type.
  const ParseNode* named = NodeChild(signature, 1);
  procedure->decl = Joined({Token(NodeChild(signature, 0)), Text(named)});
  // The parameter list is the second child of an ordinary signature but the last child of an
  // external one. That last child may be something else, which ReadParameterList ignores.
  if (IsRule(named, RULE_PROCEDURE_SIGNATURE))
    ReadParameterList(NodeChild(named, 1), procedure);
  else if (IsRule(named, RULE_EXTERNAL_PROCEDURE))
    ReadParameterList(LastChildOrSelf(named), procedure);
  // A name with parameters is a node whose first child is the name; a name alone is the token
  // itself.
  procedure->name = Token(named && named->firstChild ? NodeChild(named, 0) : named);
  // A type after As wins over a suffix. Without As, a function named Total# returns Double.
  if (const ParseNode* as = NodeChild(signature, 2))
    ReadReturnType(as, NodeChild(signature, 3), procedure);
  else if (procedure->type == CHUNK_FUNCTION)
    procedure->returnType = DataTypeFromSuffix(procedure->name);
}

void CChunkBuilder::ReadPropertyHeader(const ParseNode* signature, CFunctionChunk* procedure) const {
  procedure->decl = Joined({Token(NodeChild(signature, 0)), " ", Token(NodeChild(signature, 1))});
  // A property has Get or Set after its keyword, so the name, As and the type each sit one place
  // further on than in ReadProcedureHeader.
  const ParseNode* named = NodeChild(signature, 2);
  if (IsRule(named, RULE_PROCEDURE_SIGNATURE)) {
    procedure->name = Token(NodeChild(named, 0));
    procedure->decl = Joined({procedure->decl, Text(named)});
    ReadParameterList(NodeChild(named, 1), procedure);
  } else {
    procedure->name = Token(named);
    procedure->decl = Joined({procedure->decl, " ", procedure->name});
  }
  if (const ParseNode* as = NodeChild(signature, 3)) ReadReturnType(as, NodeChild(signature, 4), procedure);
  // Comes after the As clause, so the suffix decides only when no type was written: `Property Get
  // Rate@` gives Currency.
  if (procedure->returnType.IsEmpty()) procedure->returnType = DataTypeFromSuffix(procedure->name);
}

// "As" and the type after it, added to the declaration.
void CChunkBuilder::ReadReturnType(const ParseNode* as, const ParseNode* type, CFunctionChunk* procedure) const {
  procedure->decl = Joined({procedure->decl, " ", Token(as)});
  if (IsRule(type, RULE_EXTERNAL_TYPE_NAME)) {
    // An external type name can span several tokens, so its whole text is taken. Quotes and outer
    // blanks are removed from the type but stay in the declaration.
    procedure->returnType = TrimBlanksAndQuotes(Text(type));
    procedure->decl = Joined({procedure->decl, Text(type)});
  } else {
    procedure->returnType = Token(type);
    procedure->decl = Joined({procedure->decl, " ", procedure->returnType});
  }
}

// The span starts at the Sub, Function or Property keyword; a procedure with a value gets
// the variable of its return value as its first child.
void CChunkBuilder::EndProcedureHeader(const ParseNode* signature, CFunctionChunk* procedure) const {
  if (const ParseNode* keyword = NodeChild(signature, 0)) {
    procedure->firstLine = procedure->lastLine = keyword->tokenLine;
    procedure->sourceBegin = keyword->tokenOffset;
  }
  // Functions and both kinds of property go on, so a Property Set has this variable too.
  if (procedure->type == CHUNK_SUB || procedure->type == CHUNK_DECLARE_SUB) return;
  std::unique_ptr<CVariableChunk> result = NewVariable(procedure->selfRef, signature);
  result->dataType = procedure->returnType;
  result->name = procedure->name;
  // For a function Area of type Double this reads `Area As Double`, in place of the signature text
  // NewVariable has set.
  result->decl = Joined({procedure->name, " As ", procedure->returnType});
  Append(procedure->children, std::move(result));
}

void CChunkBuilder::ReadParameterList(const ParseNode* list, CFunctionChunk* procedure) const {
  // Callers pass whatever node stands where a list could be; a node of another rule means there
  // are no parameters.
  if (!IsRule(list, RULE_PARAMETER_LIST) && !IsRule(list, RULE_EXTERNAL_PARAMETER_LIST)) return;
  for (const ParseNode* child = list->firstChild; child; child = child->nextSibling) {
    // A bare name is a parameter without an As clause. Separators match none of the three tests.
    if (IsRule(child, RULE_PARAMETER) || IsRule(child, RULE_EXTERNAL_PARAMETER) || IsTokenLeaf(child, TK_ID))
      Append(procedure->parameters, MakeParameter(child, procedure));
  }
}

// A parameter's span runs from its first token to the last token of its subtree.
std::unique_ptr<CVariableChunk> CChunkBuilder::MakeParameter(const ParseNode* parameter,
                                                             CFunctionChunk* procedure) const {
  auto variable = std::make_unique<CVariableChunk>(procedure->selfRef);
  variable->decl = Text(parameter);
  variable->isParameter = 1;
  // This is the first token of the whole parameter, so a leading ByVal is part of the span.
  const ParseNode* first = FirstTokenLeaf(parameter);
  variable->firstLine = variable->lastLine = first->tokenLine;
  variable->sourceBegin = first->tokenOffset;
  const ParseNode* end = parameter;
  if (parameter->ruleId == RULE_TOKEN) {
    variable->name = Token(parameter);
    variable->dataType = DataTypeFromSuffix(variable->name);
  } else {
    // The number of places by which ByVal shifts the children. In `n As Long` As is child 1 and
    // the type child 2; in `ByVal n As Long` they are children 2 and 3.
    int32_t k = 0;
    const ParseNode* declarator = NodeChild(parameter, 0);
    if (IsRule(declarator, RULE_VARIABLE_DECLARATOR)) {
      variable->name = Token(NodeChild(declarator, 0));
      variable->bounds = Text(NodeChild(declarator, 1));
    } else {
      variable->name = Token(declarator);
      // ByVal arrives as an ordinary first child, so it is told from a name by its text, in any
      // case.
      if (CompareText(variable->name, static_cast<uint32_t>(variable->name.GetLength()), "BYVAL", 5,
                      COMPARE_TEXT_NOCASE) == 0) {
        k = 1;
        variable->name = Token(NodeChild(parameter, 1));
      }
    }
    end = LastChildOrSelf(parameter);
    // A child after the name means an As clause; without one the suffix of the name decides the
    // type.
    if (NodeChild(parameter, k + 1)) {
      const ParseNode* type = NodeChild(parameter, k + 2);
      if (IsRule(type, RULE_EXTERNAL_TYPE) || IsRule(type, RULE_EXTERNAL_TYPE_NAME)) {
        variable->dataType = TrimBlanksAndQuotes(Text(type));
        end = LastChildOrSelf(type);
      } else {
        variable->dataType = Token(type);
      }
    } else {
      variable->dataType = DataTypeFromSuffix(variable->name);
    }
  }
  // Until here the end may be an inner node; the offsets are those of its last token.
  end = LastTokenLeaf(end);
  variable->sourceEnd = end->tokenOffset + end->tokenLength;
  variable->lastLine = end->tokenLine;
  variable->body = ScriptSpan(m_script, variable->sourceBegin, variable->sourceEnd);
  return variable;
}

// A variable declared in a method of a class counts its line from the method's first line.
void CChunkBuilder::SetSectionLine(CScriptChunkImpl* variable, const CScriptChunkImpl* current) const {
  // Variables outside a procedure, and those in procedures that do not belong to a class, keep the
  // section line they were made with.
  if (!IsProcedureType(current->type) || !current->parentRef) return;
  if (current->parentRef->chunk->type != CHUNK_CLASS) return;
  // The cast is unchecked. It holds because the one caller passes the chunk MakeVariableFromItem
  // has made.
  static_cast<CVariableChunk*>(variable)->sectionLineNumber = variable->firstLine + current->firstLine - 1;
}

}  // namespace

void CollectUseStatements(const char* script, const LexerTokenList& tokens, std::vector<CKRVString>& libraries) {
  CollectDirectiveStrings(script, tokens, TK_USE, libraries);
}

void CollectUsedLibraries(const char* script, std::vector<CKRVString>& libraries) {
  LexerTokenList tokens;
  // A text that does not lex adds nothing, and the caller is not told. The grammar is not checked,
  // so a script that lexes but does not parse still gives its libraries.
  if (LexScript(script, tokens)) CollectUseStatements(script, tokens, libraries);
}

void CreateChunksFromParseNode(const ParseNode* node, const char* script, ChunkRef* current) {
  const ScriptText text{script, std::strlen(script)};
  CChunkBuilder(text).Walk(node, current);
}

KRVSTATUS BuildScriptChunks(const char* script, ChunkRefList& result, bool moduleRoot, CKRVString* errorText) {
  LexerTokenList tokens;
  try {
    CLexer lexer(script);
    // Lexed here and not through LexScript, because the exception's message is needed below.
    tokens = lexer.Tokenize();
    std::unique_ptr<CScriptChunkImpl> root;
    if (moduleRoot) {
      auto module = std::make_unique<CModuleChunk>();
      CollectDirectiveStrings(script, tokens, TK_PERCENT_INCLUDE, module->includes);
      CollectUseStatements(script, tokens, module->usedLibs);
      CollectOptions(tokens, module->options);
      CollectDirectiveStrings(script, tokens, TK_USELSX, module->lsxNames);
      root = std::move(module);
    } else {
      root = std::make_unique<CUnknownChunk>();
    }
    CKRVGrammarParser parser(tokens, script);
    parser.Parse();
    // An empty parse is no error: the root chunk is then appended without children.
    if (const ParseNode* first = parser.Root() ? parser.Root()->firstChild : nullptr)
      CreateChunksFromParseNode(first, script, root->selfRef);
    // The result is touched only now, so a failure in any earlier step leaves it as it was and the
    // unique_ptr destroys the unfinished tree.
    Append(result, std::move(root));
    return 0;
  } catch (const CParseException& error) {
    if (errorText) *errorText = error.GetMessage();
    return STATUS_SCRIPT_SYNTAX;
  } catch (const std::bad_alloc&) {
    return STATUS_OUT_OF_MEMORY;
  }
}

CKRVString DataTypeFromSuffix(const CKRVString& name) {
  static constexpr struct {
    char suffix;
    const char* type;
  } kSuffixTypes[] = {{'!', "Single"}, {'#', "Double"}, {'$', "String"}, {'%', "Integer"}, {'&', "Long"}, {'@', "Currency"}};
  // In `Total%` the length is 6, and the first 5 bytes must be whole characters for the % to stand
  // alone. When the last byte is the tail of a multi-byte character the count comes out smaller,
  // and a byte that merely looks like a suffix is not taken for one. The suffix stays in the name.
  const size_t length = name.GetLength();
  // The last character is a suffix only when it is a whole single-byte character.
  if (length > 0 && WholeCharBytes(name, static_cast<uint32_t>(length - 1), NativeCharSetInfo()) == length - 1) {
    for (const auto& entry : kSuffixTypes)
      if (name.GetText()[length - 1] == entry.suffix) return CKRVString(entry.type);
  }
  return CKRVString("Variant");
}

CKRVString TrimBlanksAndQuotes(const CKRVString& text) {
  // The test against 0x80 comes first, so bytes of multi-byte characters are never trimmed,
  // whatever isspace says of them in the current locale.
  auto trimmed = [](unsigned char c) { return c < 0x80 && (std::isspace(c) || c == '"'); };
  const char* begin = text.GetText();
  const char* end = begin + text.GetLength();
  while (begin < end && trimmed(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && trimmed(static_cast<unsigned char>(end[-1]))) --end;
  // Blanks and quotes go in any mix, but only at the ends: ` "My Lib" ` becomes `My Lib`. A text
  // of nothing else leaves both pointers equal and gives an empty string.
  return CKRVString(begin, static_cast<size_t>(end - begin));
}

// Building the chunk tree of a RivovScript text from its parse, and the light path that
// lists the libraries its Use statements name.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "language/chunks/ScriptChunk.h"
#include "language/rivovscript/LexerToken.h"

struct ParseNode;

// Appends the module chunk of `script` to `result` and answers 0. When the text does not lex
// or parse it appends nothing and answers STATUS_SCRIPT_SYNTAX, with the parser's message in
// `errorText` when given (STATUS_OUT_OF_MEMORY when memory ran out). The caller owns the
// appended cell (DestroyChunkRef). Without `moduleRoot` the root is a CUnknownChunk and the
// module's lists are not collected.
[[nodiscard]] KRVSTATUS BuildScriptChunks(const char* script, ChunkRefList& result, bool moduleRoot = true,
                                          CKRVString* errorText = nullptr);

// Appends the library named by every Use statement (the list is not cleared).
void CollectUsedLibraries(const char* script, std::vector<CKRVString>& libraries);
void CollectUseStatements(const char* script, const LexerTokenList& tokens, std::vector<CKRVString>& libraries);

// Makes the chunks of `node` and its subtree below the chunk `current` names.
void CreateChunksFromParseNode(const ParseNode* node, const char* script, ChunkRef* current);

// The data type a name's suffix character gives ("Variant" without one).
CKRVString DataTypeFromSuffix(const CKRVString& name);
// The text without leading and trailing white space and double quotes.
CKRVString TrimBlanksAndQuotes(const CKRVString& text);

// Syntax-colouring tokenizers: split formula, RivovScript or Java source (LMBCS) into runs
// of one category each, for the code preview to colour. Display only: every input is
// accepted and every byte lands in exactly one run.
#pragma once
#include <cstdint>
#include <vector>

// Run categories; the converter colours 1 as "Keyword", 3 "Directive", 4 "Comment", the
// rest "Identifier".
enum ColorTokenCategory : int32_t {
  COLOR_PLAIN = 0,
  COLOR_KEYWORD = 1,
  COLOR_IDENTIFIER = 2,
  COLOR_DIRECTIVE = 3,
  COLOR_COMMENT = 4,
};

// One run: runs follow one another from the text's first byte; their lengths add up to
// the text's length.
struct CColorToken {
  int32_t length;
  int32_t category;
};

using CColorTokenList = std::vector<CColorToken>;

// Tokenizers: stateless; Tokenize appends the runs of a NUL-terminated text and answers true.
class CColorParser {
 public:
  virtual ~CColorParser() = default;
  virtual bool Tokenize(const char* text, CColorTokenList& runs) = 0;
  // Tokenize, with neighbouring runs of one category merged into one, so that a writer
  // emits one text record per run. The runs are appended to `runs` (an earlier run there is
  // never merged with them); an empty text succeeds with none; false when Tokenize fails,
  // with `runs` as it was.
  bool TokenizeMerged(const char* text, CColorTokenList& runs);
};

class CFormulaParser : public CColorParser {
 public:
  bool Tokenize(const char* text, CColorTokenList& runs) override;
};

class CRivovScriptParser : public CColorParser {
 public:
  bool Tokenize(const char* text, CColorTokenList& runs) override;
};

class CJavaParser : public CColorParser {
 public:
  bool Tokenize(const char* text, CColorTokenList& runs) override;
};

// Keyword lists of the tokenizers: RivovScript words in any case; Java words whose first
// letter is the keyword's own (lower case) and whose other letters match in any case.
bool IsRivovScriptKeyword(const char* word, int32_t length);
bool IsJavaKeyword(const char* word, int32_t length);

// Test helpers: lex and parse a script and show the result as text.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "language/rivovscript/GrammarParser.h"
#include "language/rivovscript/Lexer.h"
#include "language/rivovscript/LexerToken.h"
#include "language/rivovscript/ParseException.h"
#include "language/rivovscript/ParseTreeText.h"
#include "language/rivovscript/TokenNames.h"

// The tokens of a script and their parser, which borrows them (and is destroyed first).
struct ParsedScript {
  explicit ParsedScript(const char* text) : source(text) {
    CLexer lexer(text);
    tokens = lexer.Tokenize();
    parser = std::make_unique<CKRVGrammarParser>(tokens, text);
  }
  // The tree under the root after a parse (the root itself left out).
  std::string Tree() {
    parser->Parse();
    return FormatParseTree(parser->Root()->firstChild, parser->SourceText());
  }

  std::string source;
  LexerTokenList tokens;
  std::unique_ptr<CKRVGrammarParser> parser;
};

// Tokens as "NAME" or "NAME:text" (for names, labels and literals), blank-separated.
inline std::string TokenText(const char* text) {
  CLexer lexer(text);
  LexerTokenList tokens = lexer.Tokenize();
  std::string out;
  for (const LexerToken& token : tokens) {
    if (!out.empty()) out += ' ';
    out += TokenName(token.id);
    switch (token.id) {
      case TK_ID: case TK_PROCNAME: case TK_LABELNAME: case TK_INTEGERCONST: case TK_FLOATCONST: case TK_STRCONST:
        (out += ':').append(text + token.start, static_cast<size_t>(token.end - token.start));
        break;
      default:
        break;
    }
  }
  return out;
}

inline std::string TreeText(const char* text) { return ParsedScript(text).Tree(); }

// The message of the CParseException the parse throws, or "no exception".
inline std::string ParseErrorText(const char* text) {
  try {
    ParsedScript script(text);
    script.parser->Parse();
  } catch (const CParseException& error) {
    return error.GetMessage().GetText();
  }
  return "no exception";
}

// A label of a case's text for test names: its first letters and digits ("_" for the
// rest) and a hash of the whole text, so that different texts get different labels.
inline void PrintCaseLabel(const char* text, std::ostream* out) {
  std::string label;
  uint32_t hash = 2166136261u;
  for (const char* c = text; *c; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    if (label.size() < 32)
      label += (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ? *c : '_';
  }
  char suffix[12];
  std::snprintf(suffix, sizeof suffix, "_%08x", hash);
  *out << label << suffix;
}

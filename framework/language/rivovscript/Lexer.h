// CLexer: splits RivovScript source (LMBCS) into LexerToken records for the grammar parser
// and the script-chunk builder. Comments, continuations and %REM blocks are dropped; fix-up
// passes then settle bare End, labels, keywords used as names, calls without Call and
// Next with two variables. Text it cannot classify ends the list early, without an error.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "language/rivovscript/LexerToken.h"
#include "language/text/ScriptChars.h"

class CLexer {
 public:
  // Lexing: one lexer per text; Tokenize is called once.
  explicit CLexer(const char* text);
  ~CLexer();
  CLexer(const CLexer&) = delete;
  CLexer& operator=(const CLexer&) = delete;

  // The tokens, handed over to the caller. Throws CParseException when a statement calls Me.
  LexerTokenList Tokenize();

 private:
  // Scanning the text.
  void SkipBlanksAndComments();
  bool NextToken();
  bool IsRemLine() const;
  bool ConsumeLineEnd();
  void SkipRestOfLine();
  bool ScanDirective();
  bool ScanDirectiveWord(const std::string& word);
  void SkipRemBlock();
  bool ScanIdentifierHead();
  bool ScanIdentifierChar();
  void ScanIdentifierRest();
  bool ScanTypeSuffix();
  bool ScanIdentifier();
  bool IsKeyword(int32_t from, int32_t to, int32_t* id) const;
  bool ScanNumber();
  bool ScanFloat();
  bool ScanExponent();
  bool ScanFloatSuffix();
  bool ScanInteger();
  bool ScanIntegerSuffix();
  bool ScanString();
  bool ScanStringCharacter(char delimiter);
  bool ScanOperator();
  bool Emit(int32_t start);
  void Append(int32_t id, int32_t start, int32_t end, uint8_t isKeyword, int32_t line);

  // Character helpers over the text.
  void Advance() { m_position += m_chars.Step(m_position); }
  bool AtLineEndByte() const;
  bool ByteIs(char c) const { return m_position < m_length && m_text[m_position] == c; }
  bool TakeByte(char c);
  bool TakeAnyOf(const char* bytes);
  bool TakeRun(bool (*accepts)(char));
  void SkipLineEndBytes();
  std::string UpperWord(int32_t from, int32_t to) const;

  // Fix-up passes over the finished list.
  void FixUpTokens();
  void MarkEndStatements();
  void MarkLabels();
  void ReclassifyKeywords();
  void MarkCallStatements();
  void MarkCallStatement(size_t first);
  void SplitNextVariables();
  int32_t IdAt(size_t index) const { return index < m_tokens.size() ? m_tokens[index].id : 0; }

  std::unique_ptr<char[]> m_text;
  int32_t m_length;
  CScriptChars m_chars;
  int32_t m_position = 0;
  LexerTokenList m_tokens;
  int32_t m_currentId = 0;
  uint8_t m_keywordPending = 0;
  size_t m_scanIndex = 0;
  int32_t m_line = 1;
  uint8_t m_atLineBegin = 1;
  uint8_t m_inRemBlock = 0;
  uint8_t m_suffixSeen = 0;
};

// CKRVTextPattern: a search pattern over platform text, compiled to a regular expression
// that runs on UTF-16 (ICU's engine). WildcardToRegex builds one from a literal text, a
// wildcard pattern or an expression; the formula functions search literally.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/messages/MessageTable.h"

// Pattern options; the formula functions pass 24 (a literal, case-sensitive search).
enum : int32_t {
  TEXT_PATTERN_EXPRESSION = 1,   // the pattern text is the expression itself
  TEXT_PATTERN_WILDCARDS = 2,    // "*" and "?" match word characters; "\" quotes
  TEXT_PATTERN_WHOLE_WORDS = 4,
  TEXT_PATTERN_MATCH_CASE = 8,     // without it letters match in either case
  TEXT_PATTERN_KEEP_ACCENTS = 16,  // texts are converted without folding accents
  TEXT_PATTERN_FUNCTIONS = 24,
};
// The pattern length meaning "up to the NUL".
constexpr uint16_t TEXT_PATTERN_NUL_TERMINATED = 0xFFFF;

class CKRVTextPattern {
 public:
  explicit CKRVTextPattern(int32_t options);
  ~CKRVTextPattern();
  CKRVTextPattern(const CKRVTextPattern&) = delete;
  CKRVTextPattern& operator=(const CKRVTextPattern&) = delete;

  // Compiles `expression` (ignoring case unless the options match it); on failure the
  // pattern holds no expression.
  void Compile(const std::u16string& expression);
  bool HasExpression() const { return m_expression != nullptr; }

  // The first match at or after character `*start` of the text: 0 with `*matchStart` and
  // `*matchEnd` its character indexes (equal for an empty match) and `*start` just after it
  // (one further for an empty match); STATUS_PATTERN_WITHOUT_EXPRESSION without expression,
  // MSG_SEARCH_TEXT_NOT_FOUND when there is none. The text before `*start` is still the
  // subject's: "\A" matches only at its very start, "\b" and look-behinds see it.
  KRVSTATUS Find(const char* text, uint16_t length, uint32_t* start, uint32_t* matchStart,
                 uint32_t* matchEnd) const;
  // The text in UTF-16, accents folded unless the options keep them.
  std::u16string ToWide(const char* text, uint16_t length) const;

 private:
  struct Expression;  // the compiled expression (the engine's own object)
  struct Subject;     // the text last searched, converted once for the searches that follow
  int32_t m_options;
  std::unique_ptr<Expression> m_expression;
  mutable std::mutex m_subjectLock;
  mutable std::unique_ptr<Subject> m_subject;
};

std::unique_ptr<CKRVTextPattern> WildcardToRegex(const char* pattern, uint16_t length, int32_t options);

// Reading the arguments of one call of a custom rule function from the formula text that
// starts at the function's name. Positions count bytes of that unchanged text, so the
// caller replaces exactly the call.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/messages/MessageTable.h"

// Whether the text holds a character no argument may hold (@ & | ( ;).
bool HasArgumentStopChar(std::string_view text);
// The text without blanks (spaces, tabs) at either end.
std::string TrimBlanks(std::string_view text);

class RuleCallReader {
 public:
  // Reading starts behind the name and its "(".
  RuleCallReader(std::string_view text, std::string_view name) : m_text(text), m_at(name.size()) {}

  size_t Position() const { return m_at; }
  bool AtEnd() const { return m_at >= m_text.size(); }
  bool At(char c) const { return !AtEnd() && m_text[m_at] == c; }
  bool StartsWith(std::string_view prefix) const { return m_text.substr(m_at).starts_with(prefix); }
  void Skip(size_t bytes) { m_at += bytes; }
  // Skips spaces and tabs (and double quotes when asked).
  void SkipBlanks(bool quotesToo = false);
  // Steps over `c` after blanks; false when something else stands there.
  bool Take(char c);
  // The position of the next `c` from here, or npos.
  size_t Find(char c) const { return m_text.find(c, m_at); }

  // The text up to the next `c`, which is stepped over; false when there is none.
  bool ReadUpTo(char c, std::string* argument);
  // A double-quoted argument (the reader stands on the opening quote): "\\" gives one
  // backslash, "\"" a quote, any other backslash stays; characters are stepped over whole.
  // MSG_BAD_FORMULA when the text ends inside the quotes.
  KRVSTATUS ReadQuoted(std::string* argument);
  // Steps to the call's ")" with no stop character before it and answers its position in
  // `*close`; MSG_BAD_FORMULA otherwise.
  KRVSTATUS ReadClose(size_t* close);

 private:
  std::string_view m_text;
  size_t m_at;
};

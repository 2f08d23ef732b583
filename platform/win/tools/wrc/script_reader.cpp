// Tokenizer of resource scripts.
#include "script_reader.h"

#include <cctype>
#include <stdexcept>

namespace wrc {
namespace {

// Being noreturn, this can close ReadString without a return value after it.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

// The cast is needed because isalnum is undefined for negative values, which UTF-8 bytes are where
// char is signed. Digits and dots count, so 0x10 is one word, while -5 is a "-" followed by a
// word.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// A quoted string: "" and \" are quotes; \\ \n \r \t \0 as in C.
size_t ReadString(const std::string& text, size_t i, int line, std::string& out) {
  // i comes in at the opening quote, and the result is the position just after the closing one.
  // The decoded text is appended to out.
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') Fail(line, "unterminated string");
    if (c == '"') {
      // Must be tested before the return, or a doubled quote would end the string halfway.
      if (i + 1 < text.size() && text[i + 1] == '"') { out += '"'; ++i; continue; }
      return i + 1;
    }
    if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        default: out += e; break;
      }
      continue;
    }
    out += c;
  }
  Fail(line, "unterminated string");
}

// The kind is checked too, so a quoted "," at the end of a line does not join the next one.
bool Continues(const Line& line) {
  if (line.tokens.empty()) return false;
  const Token& last = line.tokens.back();
  return last.kind == TokenKind::Punct && (last.text == "," || last.text == "|");
}

}  // namespace

std::vector<Line> ReadScript(const std::string& text) {
  std::vector<Line> lines;
  Line current{1, {}, {}};
  int lineNo = 1;
  bool atLineStart = true;
  auto finishLine = [&](bool joinNext) {
    if (!joinNext) {
      // Blank and comment-only lines are dropped, so a stored line has a directive or at least one
      // token.
      if (!current.tokens.empty() || !current.directive.empty()) lines.push_back(std::move(current));
      // Called before lineNo is advanced, hence the + 1.
      current = Line{lineNo + 1, {}, {}};
    }
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      finishLine(Continues(current));
      ++lineNo;
      ++i;
      atLineStart = true;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) Fail(lineNo, "unterminated comment");
      // Newlines inside a block comment are counted for messages but do not end the logical line.
      for (size_t k = i; k < end; ++k) lineNo += text[k] == '\n';
      i = end + 2;
      continue;
    }
    if (c == '#' && atLineStart && current.tokens.empty()) {
      const size_t end = text.find('\n', i);
      current.number = lineNo;
      current.directive = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      // Stops at the newline itself, so the branch above stores the directive as a line of its
      // own.
      i = end == std::string::npos ? text.size() : end;
      continue;
    }
    // A line starting with "|" continues the previous expression.
    if (atLineStart && c == '|' && current.tokens.empty() && !lines.empty()) {
      // Reopens the stored line, so its first line number is kept. Blank lines in between do not
      // matter, as they were never stored.
      current = std::move(lines.back());
      lines.pop_back();
    }
    atLineStart = false;
    if (current.tokens.empty()) current.number = lineNo;
    if (c == '"') {
      Token token{TokenKind::String, {}};
      i = ReadString(text, i, lineNo, token.text);
      current.tokens.push_back(std::move(token));
    } else if (IsWordChar(c)) {
      size_t end = i;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      current.tokens.push_back({TokenKind::Word, text.substr(i, end - i)});
      i = end;
    } else {
      current.tokens.push_back({TokenKind::Punct, std::string(1, c)});
      ++i;
    }
  }
  // Stores a last line that has no newline after it.
  finishLine(false);
  return lines;
}

}  // namespace wrc

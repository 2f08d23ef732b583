// Splitting source into tokens.
#include "script/lexer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rivov::script {
namespace {

// Turns script source into a flat list of tokens in one pass from left to right. Run looks at the
// character at at_ and picks one reader for it, which moves at_ past what it took and appends to
// the caller's vector; where readers share a character, the order of the tests in Run decides.
// line_ goes up wherever a newline is passed, so tokens carry their source line. The first error
// stops the pass, and a full pass closes with an end token.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool IsWordPart(char c) { return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsSuffix(char c) { return c == '$' || c == '%' || c == '&' || c == '!' || c == '#' || c == '@'; }

// Two-character operators, tried before single characters.
constexpr std::string_view kPairs[] = {"<=", ">=", "<>", "><", "=<", "=>"};
constexpr std::string_view kSingles = "+-*/\\^&=<>(),.;";

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

class Lexer {
 public:
  Lexer(std::string_view source, uint16_t firstLine, std::vector<Token>* tokens)
      : text_(source), line_(firstLine), tokens_(tokens) {}

  bool Run(LexError* error) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        // The statement is ended before line_ goes up, so its end token carries the line it
        // closes.
        EndStatement(true);
        ++at_;
        ++line_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
        ++at_;
      } else if (c == '\'') {
        SkipToLineEnd();
      } else if (c == ':') {
        EndStatement(false);
        // After EndStatement the last token, if there is one, is an end of statement, so the flag
        // cannot land on a word. A colon before the first token leaves no trace.
        if (!tokens_->empty()) tokens_->back().colon = true;
        ++at_;
      } else if (c == '%' && AtLineStart()) {
        // Only a percent sign with nothing but blanks before it on its line gets here; one
        // directly after a name or number was taken as its suffix.
        if (!Directive(error)) return false;
      } else if (c == '_' && Continues()) {
        // Tested before the word branch because an underscore can also start a word. No end of
        // statement is written, so the statement runs on into the next line.
        SkipToLineEnd();
        ++at_;
        ++line_;
      } else if (IsWordStart(c)) {
        Word();
      } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && NextIsDigit())) {
        Number();
      } else if (c == '&' && at_ + 1 < text_.size() && std::strchr("HhOoBb", text_[at_ + 1]) && text_[at_ + 1]) {
        // strchr also finds the zero that ends its string, so the extra test keeps a zero byte in
        // the source from passing as a radix letter.
        if (!Radix(error)) return false;
      } else if (c == '"' || c == '{' || c == '|') {
        if (!String(error)) return false;
      } else if (!Symbol()) {
        *error = {line_, std::string("Illegal character: ") + c};
        return false;
      }
    }
    // Closes a last line that has no newline.
    EndStatement(true);
    Token end;
    end.line = line_;
    tokens_->push_back(end);
    return true;
  }

 private:
  bool AtLineStart() const {
    for (size_t i = at_; i > 0; --i) {
      const char before = text_[i - 1];
      if (before == '\n') return true;
      if (before != ' ' && before != '\t') return false;
    }
    return true;
  }
  bool NextIsDigit() const { return at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1])); }
  // An underscore after white space with only white space or a comment after it.
  bool Continues() const {
    if (at_ == 0 || (text_[at_ - 1] != ' ' && text_[at_ - 1] != '\t')) return false;
    for (size_t i = at_ + 1; i < text_.size() && text_[i] != '\n'; ++i) {
      if (text_[i] == '\'') return true;
      if (text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r') return false;
    }
    // False here only when the underscore is the last character of the text.
    return at_ + 1 < text_.size();
  }
  bool AmpersandJoins() const {
    // At the end of the text, or before a blank, line end, closing parenthesis or comma, the
    // ampersand is a suffix, as in "f(x&)"; in "x&y" it is left for Symbol.
    return at_ + 1 < text_.size() && std::string_view(" \t\r\n),").find(text_[at_ + 1]) == std::string_view::npos;
  }
  void SkipToLineEnd() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

  Token Make(TokenKind kind) const {
    Token token;
    token.kind = kind;
    token.line = line_;
    return token;
  }

  void EndStatement(bool lineEnd) {
    // Runs of separators collapse into one token, and the list never opens with one. For "a:" and
    // then a newline, that single token ends up with both colon and lineEnd set.
    if (tokens_->empty() || tokens_->back().kind == TokenKind::kEndOfStatement) {
      if (lineEnd && !tokens_->empty()) tokens_->back().lineEnd = true;
      return;
    }
    Token end = Make(TokenKind::kEndOfStatement);
    end.lineEnd = lineEnd;
    tokens_->push_back(end);
  }

  // %REM ... %END REM is a comment; other directives (%INCLUDE, %IF) are refused.
  bool Directive(LexError* error) {
    const size_t start = at_;
    SkipToLineEnd();
    const std::string upper = Upper(text_.substr(start, at_ - start));
    if (upper.rfind("%REM", 0) != 0) {
      *error = {line_, "Directive not supported: " + std::string(text_.substr(start, at_ - start))};
      return false;
    }
    // line_ moves on through the block, so an unclosed one is reported at the line that opened it.
    const uint16_t opened = line_;
    while (at_ < text_.size()) {
      // at_ stands on the newline that ended the previous line. On success it is left on the
      // newline after %END REM, which Run then handles as usual.
      ++at_;
      ++line_;
      const size_t lineStart = at_;
      SkipToLineEnd();
      std::string content = Upper(text_.substr(lineStart, at_ - lineStart));
      // On a blank line the search gives npos, which erases the whole content.
      content.erase(0, content.find_first_not_of(" \t"));
      if (content.rfind("%END REM", 0) == 0) return true;
    }
    *error = {opened, "%REM without %END REM"};
    return false;
  }

  void Word() {
    const size_t start = at_;
    while (at_ < text_.size() && IsWordPart(text_[at_])) ++at_;
    Token token = Make(TokenKind::kWord);
    token.text = std::string(text_.substr(start, at_ - start));
    token.upper = Upper(token.text);
    // A suffix follows the word directly; "a&b" is a concatenation, "a& " a Long.
    if (at_ < text_.size() && IsSuffix(text_[at_]) && !(text_[at_] == '&' && AmpersandJoins())) token.suffix = text_[at_++];
    // The newline is not consumed, so Run still ends the statement in front of the comment.
    if (token.upper == "REM" && !token.suffix) {
      SkipToLineEnd();
      return;
    }
    tokens_->push_back(std::move(token));
  }

  void Number() {
    const size_t start = at_;
    bool real = false;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ < text_.size() && text_[at_] == '.') {
      real = true;
      ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // An E belongs to the number only if a digit, or a sign and a digit, follows. "1E-5" is read
    // whole, while in "1Else" the number stops after the 1 and Word reads the rest.
    if (at_ + 1 < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e') &&
        (std::isdigit(static_cast<unsigned char>(text_[at_ + 1])) ||
         ((text_[at_ + 1] == '+' || text_[at_ + 1] == '-') && at_ + 2 < text_.size() &&
          std::isdigit(static_cast<unsigned char>(text_[at_ + 2]))))) {
      real = true;
      at_ += 2;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    const std::string digits(text_.substr(start, at_ - start));
    Token token = Make(TokenKind::kInteger);
    if (at_ < text_.size() && IsSuffix(text_[at_]) && text_[at_] != '$') token.suffix = text_[at_++];
    const double value = std::strtod(digits.c_str(), nullptr);
    // A whole number too large for 32 signed bits becomes a float, whatever its suffix: 2147483648
    // gives kFloat.
    if (real || token.suffix == '!' || token.suffix == '#' || token.suffix == '@' || value > 2147483647.0) {
      token.kind = TokenKind::kFloat;
      token.real = value;
    } else {
      token.integer = std::strtoll(digits.c_str(), nullptr, 10);
    }
    token.text = digits;
    tokens_->push_back(std::move(token));
  }

  // &H, &O and &B literals.
  bool Radix(LexError* error) {
    const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_ + 1])));
    const int base = radix == 'H' ? 16 : radix == 'O' ? 8 : 2;
    at_ += 2;
    const size_t start = at_;
    while (at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    // Hex digits are taken for every base, so that a wrong digit is refused and not split off: for
    // &O18 strtoull stops at the 8 and *end is not zero. On overflow strtoull returns its largest
    // value, which the range test catches.
    const std::string digits(text_.substr(start, at_ - start));
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits.c_str(), &end, base);
    if (digits.empty() || *end || value > 0xFFFFFFFFull) {
      *error = {line_, "Illegal number: &" + std::string(1, radix) + digits};
      return false;
    }
    Token token = Make(TokenKind::kInteger);
    // The suffix is read before the value is settled, because & turns off the 16-bit reading:
    // &HFFFF& is 65535. Larger values wrap at 32 bits, so &HFFFFFFFF is -1.
    if (at_ < text_.size() && (text_[at_] == '%' || text_[at_] == '&')) token.suffix = text_[at_++];
    // Up to four hex digits give an Integer, as the language reads them (&HFFFF is -1).
    token.integer = value <= 0xFFFF && token.suffix != '&' ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
    token.text = "&" + std::string(1, radix) + digits;
    tokens_->push_back(std::move(token));
    return true;
  }

  // "text" with "" for a quote; {text} and |text| with the closing character doubled.
  bool String(LexError* error) {
    const char open = text_[at_];
    const char close = open == '{' ? '}' : open;
    // Strings in braces or bars may span lines, so the opening line is kept for the error; the
    // token is also made here to carry it.
    const uint16_t startLine = line_;
    Token token = Make(TokenKind::kString);
    ++at_;
    for (;;) {
      if (at_ >= text_.size() || (open == '"' && text_[at_] == '\n')) {
        *error = {startLine, "Unterminated string constant"};
        return false;
      }
      const char c = text_[at_++];
      if (c == '\n') ++line_;
      if (c == close) {
        // A doubled closing character stands for one of itself: {a}}b} gives a}b.
        if (at_ < text_.size() && text_[at_] == close) {
          token.text += close;
          ++at_;
          continue;
        }
        break;
      }
      // Carriage returns are dropped in the forms that can span lines, so a CR LF pair in the
      // source becomes a single newline.
      if (c != '\r' || open == '"') token.text += c;
    }
    tokens_->push_back(std::move(token));
    return true;
  }

  bool Symbol() {
    // Pairs go first, or "<=" would come out as "<" and "=". At the last character substr gives
    // one character, which matches no pair.
    for (std::string_view pair : kPairs)
      if (text_.substr(at_, 2) == pair) {
        Token token = Make(TokenKind::kSymbol);
        // Reversed spellings are stored in one form, so users of the tokens need to compare with
        // "<>", "<=" and ">=" only.
        token.text = pair == "><" ? "<>" : pair == "=<" ? "<=" : pair == "=>" ? ">=" : std::string(pair);
        tokens_->push_back(std::move(token));
        at_ += 2;
        return true;
      }
    if (kSingles.find(text_[at_]) == std::string_view::npos) return false;
    Token token = Make(TokenKind::kSymbol);
    token.text = std::string(1, text_[at_++]);
    tokens_->push_back(std::move(token));
    return true;
  }

  // A view, so the source must outlive the lexer; the tokens hold their own copies of the text.
  std::string_view text_;
  size_t at_ = 0;
  uint16_t line_;
  std::vector<Token>* tokens_;
};

}  // namespace

bool Tokenize(std::string_view source, uint16_t firstLine, std::vector<Token>* tokens, LexError* error) {
  // After a failure the vector still holds the tokens read before the error.
  tokens->clear();
  return Lexer(source, firstLine, tokens).Run(error);
}

}  // namespace rivov::script

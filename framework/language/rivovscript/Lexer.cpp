// Scanning of CLexer: blanks, comments and directives, then one token per call of NextToken.
#include "language/rivovscript/Lexer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "language/rivovscript/ParseException.h"
#include "language/rivovscript/TokenNames.h"

namespace {

// The keyword table: upper-case names and ids in open addressing over a hash of the name,
// so that a word costs one hash and mostly one comparison. Every keyword is an ASCII word
// of at most kLongestKeyword bytes (checked when the table is built), kept as two 64-bit
// words padded with zero bytes, so that a comparison is two word compares; kKeywordSlots
// is a power of two well above the number of keywords.
constexpr int32_t kLongestKeyword = 16;
constexpr size_t kKeywordSlots = 1024;
struct PackedWord {
  uint64_t parts[2] = {};
  bool operator==(const PackedWord&) const = default;
};
struct KeywordSlot {
  PackedWord name;  // all zero: a free slot
  int32_t id = 0;
};
using KeywordTable = std::array<KeywordSlot, kKeywordSlots>;

// A word of the text as the table keeps it: the bytes in upper case, zero after the word.
// The text is read a whole PackedWord at a time (kTextPadding zero bytes follow it); ASCII
// lower-case letters are found eight at a time: per byte, the high bit of `from_a` is set
// from 'a' on and that of `past_z` after 'z', and bytes from 0x80 on are left as they are.
static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
constexpr size_t kTextPadding = sizeof(PackedWord);
uint64_t UpperAscii(uint64_t bytes) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t seven = bytes & ~kHigh;
  const uint64_t from_a = seven + kOnes * (0x80 - 'a');
  const uint64_t past_z = seven + kOnes * (0x80 - 'z' - 1);
  return bytes ^ ((from_a & ~past_z & ~bytes & kHigh) >> 2);
}
uint64_t FirstBytes(uint64_t bytes, int32_t count) {
  return count >= 8 ? bytes : count <= 0 ? 0 : bytes & ((uint64_t{1} << (8 * count)) - 1);
}
PackedWord UpperWordAt(const char* text, int32_t length) {
  PackedWord word;
  std::memcpy(word.parts, text, sizeof word.parts);
  word.parts[0] = UpperAscii(FirstBytes(word.parts[0], length));
  word.parts[1] = UpperAscii(FirstBytes(word.parts[1], length - 8));
  return word;
}

size_t SlotOf(const PackedWord& word) {
  const uint64_t mixed = (word.parts[0] ^ (word.parts[1] * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(mixed >> 40) & (kKeywordSlots - 1);
}

const KeywordTable& Keywords() {
  static const KeywordTable table = [] {
    KeywordTable keywords{};
    for (int32_t id : KeywordTokenIds()) {
      const std::string_view name = TokenName(id);
      if (name.empty() || name.size() > static_cast<size_t>(kLongestKeyword) || name[0] < 'A' || name[0] > 'Z')
        continue;
      PackedWord packed;
      std::memcpy(packed.parts, name.data(), name.size());
      size_t slot = SlotOf(packed);
      while (keywords[slot].name != PackedWord{}) slot = (slot + 1) & (kKeywordSlots - 1);
      keywords[slot] = {packed, id};
    }
    return keywords;
  }();
  return table;
}

// Operator texts and their ids; two-character operators are tried first, in this order.
struct OperatorEntry {
  std::string_view text;
  int32_t id;
};
constexpr OperatorEntry kTwoCharOperators[] = {
    {">=", TK_GE}, {"=>", TK_EG}, {"<=", TK_LE}, {"=<", TK_EL}, {"<>", TK_NEQ}, {"><", TK_NEQ2}};
constexpr OperatorEntry kOneCharOperators[] = {
    {"(", TK_LPAREN}, {")", TK_RPAREN}, {",", TK_COMMA}, {":", TK_EOS},   {"=", TK_EQ},
    {"#", TK_POUND},  {"$", TK_DOLLAR}, {".", TK_DOT},   {"+", TK_PLUS},  {"-", TK_MINUS},
    {"*", TK_STAR},   {"/", TK_DIV},    {"&", TK_AMP},   {"^", TK_HAT},   {">", TK_GT},
    {"\\", TK_INTDIV}, {"<", TK_LT},    {";", TK_SEMICOLON}};
// The one-character operators by byte (0: none).
constexpr std::array<int32_t, 256> kOneCharOperatorIds = [] {
  std::array<int32_t, 256> ids{};
  for (const OperatorEntry& op : kOneCharOperators) ids[static_cast<unsigned char>(op.text[0])] = op.id;
  return ids;
}();

// The token list is reserved for one token per this many bytes (scripts average more); it
// grows past that as any vector does.
constexpr int32_t kBytesPerTokenGuess = 3;

bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

// Digit classes of numeric literals: single ASCII bytes.
constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsBinaryDigit(char c) { return c == '0' || c == '1'; }
constexpr bool IsAsciiLetterOrDigit(char c) { return IsDecimalDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Bytes that end a word when an ASCII run of letters and digits stops at them: printable
// ASCII that is no "_" and no type suffix, tabs and line ends.
constexpr std::array<bool, 256> kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (int c = 0x20; c < 0x7F; ++c) ends[c] = !IsAsciiLetterOrDigit(static_cast<char>(c));
  for (char c : std::string_view("_%&@!#$")) ends[static_cast<unsigned char>(c)] = false;
  for (char c : std::string_view("\t\r\n")) ends[static_cast<unsigned char>(c)] = true;
  return ends;
}();

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text and kTextPadding zero bytes (its NUL the first of them).
std::unique_ptr<char[]> CopyText(const char* text, int32_t* length) {
  const size_t bytes = text ? std::strlen(text) : 0;
  *length = static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX - kTextPadding));
  auto copy = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(*length) + kTextPadding);
  if (*length) std::memcpy(copy.get(), text, static_cast<size_t>(*length));
  std::memset(copy.get() + *length, 0, kTextPadding);
  return copy;
}

}  // namespace

CLexer::CLexer(const char* text) : m_text(CopyText(text, &m_length)), m_chars(m_text.get(), m_length) {}

CLexer::~CLexer() = default;

LexerTokenList CLexer::Tokenize() {
  m_tokens.reserve(static_cast<size_t>(m_length) / kBytesPerTokenGuess + 2);
  for (;;) {
    SkipBlanksAndComments();
    if (!NextToken()) break;
  }
  if (!m_tokens.empty()) FixUpTokens();
  return std::exchange(m_tokens, {});
}

// ---- blanks, comments, line ends ------------------------------------------------------

bool CLexer::AtLineEndByte() const { return m_position < m_length && IsLineEndByte(m_text[m_position]); }

bool CLexer::TakeByte(char c) {
  if (!ByteIs(c)) return false;
  ++m_position;
  return true;
}

// Moves past the next byte when it is one of `bytes` (never the text's NUL).
bool CLexer::TakeAnyOf(const char* bytes) {
  if (m_position >= m_length) return false;
  for (const char* b = bytes; *b; ++b) {
    if (*b == m_text[m_position]) {
      ++m_position;
      return true;
    }
  }
  return false;
}

// Moves past one or more bytes that `accepts` takes; false (and no move) when there is none.
bool CLexer::TakeRun(bool (*accepts)(char)) {
  const int32_t start = m_position;
  while (m_position < m_length && accepts(m_text[m_position])) ++m_position;
  return m_position != start;
}

// Moves past a run of line-end bytes, counting its lines.
void CLexer::SkipLineEndBytes() {
  while (AtLineEndByte()) {
    if (m_text[m_position] == '\n') ++m_line;
    ++m_position;
  }
}

void CLexer::SkipBlanksAndComments() {
  for (;;) {
    while (m_position < m_length && m_text[m_position] == ' ') ++m_position;  // the common blank
    while (!AtLineEndByte() && m_chars.IsSpace(m_position)) Advance();
    if (!ByteIs('_')) break;
    // A line continuation: the rest of the line and its line end are dropped.
    while (m_position < m_length && !AtLineEndByte()) Advance();
    SkipLineEndBytes();
  }
  if (ByteIs('\'')) {
    while (m_position < m_length && !AtLineEndByte()) Advance();
  }
}

bool CLexer::ConsumeLineEnd() {
  if (!AtLineEndByte()) return false;
  m_atLineBegin = 1;
  m_currentId = TK_EOL;
  SkipLineEndBytes();
  return true;
}

void CLexer::SkipRestOfLine() {
  while (m_position < m_length && !AtLineEndByte()) Advance();
  ConsumeLineEnd();
}

// A comment line: REM in any case, then white space, a line end or the end of the text.
bool CLexer::IsRemLine() const {
  if (m_length - m_position < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (AsciiUpper(m_text[m_position + i]) != "REM"[i]) return false;
  const int32_t after = m_position + 3;
  return after == m_length || IsLineEndByte(m_text[after]) || m_chars.IsSpace(after);
}

// ---- tokens ---------------------------------------------------------------------------

bool CLexer::NextToken() {
  const int32_t start = m_position;
  if (m_atLineBegin) {
    if (ByteIs('%')) return ScanDirective();
    if (IsRemLine()) {
      SkipRestOfLine();
      SkipBlanksAndComments();
      return true;
    }
  }
  if (ConsumeLineEnd()) {
    Append(TK_EOL, start, m_position, 0, m_line - 1);
    return true;
  }
  if (ScanIdentifier()) return Emit(start);
  m_position = start;
  // Only a digit, "." or "&" can open a number, and only a delimiter a string.
  const char first = m_position < m_length ? m_text[m_position] : '\0';
  if ((IsDecimalDigit(first) || first == '.' || first == '&') && ScanNumber()) return Emit(start);
  if (((first == '"' || first == '|' || first == '{') && ScanString()) || ScanOperator()) return Emit(start);
  return false;
}

bool CLexer::Emit(int32_t start) {
  Append(m_currentId, start, m_position, m_keywordPending, m_line);
  m_keywordPending = 0;
  m_atLineBegin = 0;
  return true;
}

void CLexer::Append(int32_t id, int32_t start, int32_t end, uint8_t isKeyword, int32_t line) {
  m_tokens.push_back(LexerToken{id, start, end, isKeyword, line});
}

std::string CLexer::UpperWord(int32_t from, int32_t to) const {
  std::string word(m_text.get() + from, m_text.get() + to);
  for (char& c : word) c = AsciiUpper(c);
  return word;
}

// ---- directives -----------------------------------------------------------------------

bool CLexer::ScanDirective() {
  ++m_position;  // the "%"
  const int32_t wordStart = m_position;
  if (!ScanIdentifierHead()) return false;
  ScanIdentifierRest();
  return ScanDirectiveWord(UpperWord(wordStart, m_position));
}

bool CLexer::ScanDirectiveWord(const std::string& word) {
  if (word == "REM") {
    if (!m_inRemBlock) SkipRemBlock();  // a %REM inside a block is closed by the same line
    return true;
  }
  if (word == "ENDREM" || word == "END") {
    if (word == "END") {
      SkipBlanksAndComments();
      const int32_t nextStart = m_position;
      if (!ScanIdentifierHead()) return false;
      ScanIdentifierRest();
      if (UpperWord(nextStart, m_position) != "REM") return false;
    }
    if (!m_inRemBlock) return false;
    m_inRemBlock = 0;
    SkipRestOfLine();
    return true;
  }
  if (word == "INCLUDE") {
    SkipBlanksAndComments();
    m_currentId = TK_PERCENT_INCLUDE;
    Append(TK_PERCENT_INCLUDE, m_position, m_position, 0, m_line);
    return true;
  }
  return false;
}

// Drops lines up to and including the line that closes the block (or to the end of the
// text). Only lines that open with "%" are looked at; %INCLUDE lines still make a token.
void CLexer::SkipRemBlock() {
  m_inRemBlock = 1;
  while (m_inRemBlock) {
    SkipRestOfLine();
    SkipBlanksAndComments();
    if (m_position >= m_length) m_inRemBlock = 0;
    else if (ByteIs('%')) ScanDirective();
  }
}

// ---- identifiers and keywords ---------------------------------------------------------

bool CLexer::ScanIdentifierHead() {
  m_suffixSeen = 0;
  const int32_t start = m_position;
  if (m_chars.IsLetter(m_position)) {
    Advance();
    return true;
  }
  if (ByteIs('~')) {
    for (int i = 0; i < 3 && m_position < m_length; ++i) Advance();
    return true;
  }
  if (ByteIs('_')) {
    Advance();
    if (ScanIdentifierChar()) return true;
    m_position = start;
  }
  return false;
}

bool CLexer::ScanIdentifierChar() {
  if (ByteIs('_') && !m_suffixSeen) {
    Advance();
    return true;
  }
  if (m_chars.IsLetterOrDigit(m_position)) {
    Advance();
    return true;
  }
  return ScanTypeSuffix();
}

// Further identifier characters, as many as there are. ASCII letters and digits are
// one-byte characters of their class, so runs of them are taken without the general step,
// and a byte that plainly ends the word needs none either.
void CLexer::ScanIdentifierRest() {
  do {
    while (m_position < m_length && IsAsciiLetterOrDigit(m_text[m_position])) ++m_position;
    if (m_position >= m_length || kEndsWord[static_cast<unsigned char>(m_text[m_position])]) return;
  } while (ScanIdentifierChar());
}

bool CLexer::ScanTypeSuffix() {
  m_suffixSeen = TakeAnyOf("%&@!#$") ? 1 : 0;
  return m_suffixSeen != 0;
}

bool CLexer::IsKeyword(int32_t from, int32_t to, int32_t* id) const {
  const int32_t length = to - from;
  if (length <= 0 || length > kLongestKeyword) return false;
  const PackedWord word = UpperWordAt(m_text.get() + from, length);
  const auto first = static_cast<char>(word.parts[0]);
  if (first < 'A' || first > 'Z') return false;
  const KeywordTable& keywords = Keywords();
  for (size_t slot = SlotOf(word); keywords[slot].name != PackedWord{}; slot = (slot + 1) & (kKeywordSlots - 1)) {
    if (keywords[slot].name == word) {
      *id = keywords[slot].id;
      return true;
    }
  }
  return false;
}

// A word: an identifier, or a keyword when the keyword table holds it. The identifier run
// takes every type suffix (a "$" included), so one scan serves both.
bool CLexer::ScanIdentifier() {
  const int32_t start = m_position;
  m_currentId = TK_ID;
  if (!ScanIdentifierHead()) return false;
  ScanIdentifierRest();
  int32_t id = 0;
  if (IsKeyword(start, m_position, &id)) {
    m_keywordPending = 1;
    m_currentId = id;
  }
  return true;
}

// ---- numbers --------------------------------------------------------------------------

bool CLexer::ScanNumber() {
  m_currentId = TK_FLOATCONST;
  if (ScanFloat()) {
    ScanFloatSuffix();
    return true;
  }
  const int32_t mark = m_position;
  if (TakeRun(IsDecimalDigit) && ScanFloatSuffix()) return true;
  m_position = mark;
  m_currentId = TK_INTEGERCONST;
  if (ScanInteger()) {
    ScanIntegerSuffix();
    return true;
  }
  return false;
}

bool CLexer::ScanFloat() {
  const int32_t start = m_position;
  if (TakeRun(IsDecimalDigit)) {
    if (ScanExponent()) return true;
    const int32_t point = m_position;
    if (TakeByte('.') && TakeRun(IsDecimalDigit)) {
      ScanExponent();
      return true;
    }
    m_position = point;
  }
  m_position = start;
  if (TakeByte('.') && TakeRun(IsDecimalDigit)) {
    ScanExponent();
    return true;
  }
  m_position = start;
  return false;
}

bool CLexer::ScanExponent() {
  const int32_t start = m_position;
  if (TakeByte('E') || TakeByte('e')) {
    if (!TakeByte('+')) TakeByte('-');
    if (TakeRun(IsDecimalDigit)) return true;
  }
  m_position = start;
  return false;
}

bool CLexer::ScanFloatSuffix() { return TakeAnyOf("FfRrDd!#@"); }

bool CLexer::ScanInteger() {
  if (TakeRun(IsDecimalDigit)) return true;
  static constexpr struct {
    char upper, lower;
    bool (*isDigit)(char);
  } kRadixes[] = {{'H', 'h', IsHexDigit}, {'O', 'o', IsOctalDigit}, {'B', 'b', IsBinaryDigit}};
  const int32_t start = m_position;
  for (const auto& radix : kRadixes) {
    if (TakeByte('&') && (TakeByte(radix.upper) || TakeByte(radix.lower)) && TakeRun(radix.isDigit))
      return true;
    m_position = start;
  }
  return false;
}

bool CLexer::ScanIntegerSuffix() { return TakeAnyOf("SsIiLl%&"); }

// ---- strings and operators ------------------------------------------------------------

bool CLexer::ScanString() {
  m_currentId = TK_STRCONST;
  static constexpr std::pair<char, char> kDelimiters[] = {{'"', '"'}, {'|', '|'}, {'{', '}'}};
  const int32_t start = m_position;
  for (const auto& [open, close] : kDelimiters) {
    if (!TakeByte(open)) continue;
    while (ScanStringCharacter(close)) {
    }
    if (TakeByte(close)) return true;
    m_position = start;
  }
  return false;
}

// One character of a string closed by `delimiter`; a doubled delimiter is one character.
bool CLexer::ScanStringCharacter(char delimiter) {
  if (m_position >= m_length) return false;
  if (m_text[m_position] != delimiter) {
    Advance();
    return true;
  }
  if (m_position + 1 < m_length && m_text[m_position + 1] == delimiter) {
    m_position += 2;
    return true;
  }
  return false;
}

bool CLexer::ScanOperator() {
  if (m_position >= m_length) return false;
  const char first = m_text[m_position];
  const char second = m_text[m_position + 1];  // the text's NUL at its end
  for (const OperatorEntry& op : kTwoCharOperators) {
    if (op.text[0] == first && op.text[1] == second) {
      m_position += 2;
      m_currentId = op.id;
      return true;
    }
  }
  const int32_t id = kOneCharOperatorIds[static_cast<unsigned char>(first)];
  if (!id) return false;
  ++m_position;
  m_currentId = id;
  return true;
}

// CDAXRLexer: the colouring of one line of the replace editor for the kinds the editor's
// own lexers do not know (formulas and scripts). A lexer holds no data; it styles the
// line's bytes in order as runs through a style sink.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Styles of the replace editor; the numbers are the editor's style numbers.
enum : uint8_t {
  REPLACE_STYLE_DEFAULT = 32,
  REPLACE_STYLE_NUMBER = 11,
  REPLACE_STYLE_STRING = 12,
  REPLACE_STYLE_KEYWORD = 13,
  REPLACE_STYLE_COMMENT = 14,
  REPLACE_STYLE_REM_BLOCK = 15,
  REPLACE_STYLE_BRACE_STRING = 16,
  REPLACE_STYLE_BAR_STRING = 17,
};

// Where the styles go: the next `length` bytes get `style`; the style of a byte already
// styled.
class IStyleSink {
 public:
  virtual ~IStyleSink() = default;
  virtual void SetStyling(uint32_t length, uint8_t style) = 0;
  virtual uint8_t StyleAt(int64_t position) const = 0;
};

class CDAXRLexer {
 public:
  virtual ~CDAXRLexer() = default;
  // Styles the `length` bytes of the line that starts at `lineStart`; the caller has
  // started styling there.
  virtual void ColourLine(int64_t lineStart, const char* line, uint32_t length, IStyleSink* editor) const = 0;

 protected:
  // Hands the per-byte styles to the sink as runs of equal styles.
  static void EmitRuns(const std::vector<uint8_t>& styles, IStyleSink* editor);
  // Styles the word that starts at `index` (it goes on while `continues` takes the next
  // byte) 13 when `isKeyword` takes its lower-cased text, else 32; the index after it.
  static uint32_t StyleWord(const char* line, uint32_t length, uint32_t index, bool (*continues)(char),
                            bool (*isKeyword)(const std::string&), std::vector<uint8_t>* styles);
  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};

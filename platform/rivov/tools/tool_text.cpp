// UTF-8 checks and the conversions between UTF-8 and LMBCS through TextTranslate.
#include "tool_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "rivov/status.h"
#include "rivov/text.h"

namespace rivov_tool {
namespace {

// A translation call takes at most TEXT_MAX_CHARS_PER_CALL characters; a character is at
// most four bytes in either set, and its translation at most three bytes per input byte
// (an LMBCS byte becomes up to three UTF-8 bytes, a UTF-8 byte up to one and a half LMBCS).
constexpr uint32_t kPieceWindow = 4 * TEXT_MAX_CHARS_PER_CALL;
constexpr uint32_t kOutputPerInputByte = 3;

// The UTF-8 form of the C1 controls, U+0080 to U+009F: this lead byte and a second byte in
// this range.
constexpr uint8_t kC1Lead = 0xC2;
constexpr uint8_t kC1Last = 0x9F;

// What stands for a piece of stored text the platform cannot read.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

size_t CharCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// Every line of the text after the first begins `column` blanks in.
std::string Indented(std::string_view text, size_t column) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(column, ' ');
  }
  return out;
}

// The length of the well-formed UTF-8 character at the start of `text`, 0 when there is none.
// Second bytes narrow after E0, ED, F0 and F4 to keep out overlong forms, surrogates and
// values past U+10FFFF.
size_t Utf8CharLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

// Translates `text` (in character set `from`) a piece at a time. A piece that fails ends the
// translation with nullopt, unless `replacement` is given: then it stands for the piece.
std::optional<std::string> Translate(uint16_t mode, uint16_t from, std::string_view text,
                                     std::optional<std::string_view> replacement = std::nullopt) {
  const CHARSETINFO* info = nullptr;
  if (CharSetInfoLoad(from, &info)) return std::nullopt;
  std::string out, piece;
  while (!text.empty()) {
    const uint32_t window = static_cast<uint32_t>(std::min<size_t>(text.size(), kPieceWindow));
    uint32_t bytes = TextByteCount(info, text.data(), window, TEXT_MAX_CHARS_PER_CALL);
    piece.resize(static_cast<size_t>(bytes) * kOutputPerInputByte + 4);
    const uint32_t written =
        bytes ? TextTranslate(mode, text.data(), bytes, piece.data(), static_cast<uint32_t>(piece.size())) : 0;
    if (written > 0) {
      out.append(piece.data(), written);
    } else if (replacement) {
      out += *replacement;
      bytes = std::max<uint32_t>(bytes, 1);
    } else {
      return std::nullopt;
    }
    text.remove_prefix(bytes);
  }
  return out;
}

// `text` with its control characters and stray bytes escaped; the characters in `kept`
// stay as they are.
std::string Escaped(std::string_view text, std::string_view kept) {
  std::string shown;
  char escape[8];
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text[0]);
    const size_t length = Utf8CharLength(text);
    const bool c1 = length == 2 && byte == kC1Lead && static_cast<uint8_t>(text[1]) <= kC1Last;
    const bool c0 = length == 1 && (byte < 0x20 || byte == 0x7F) && kept.find(text[0]) == std::string_view::npos;
    if (c1) {
      std::snprintf(escape, sizeof escape, "\\u00%02X", static_cast<uint8_t>(text[1]));
      shown += escape;
    } else if (c0 || length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return shown;
}

}  // namespace

std::string ShownText(std::string_view text) { return Escaped(text, {}); }

std::string ShownLines(std::string_view text) { return Escaped(text, "\n\t"); }

std::string ShownName(std::string_view lmbcs) { return ShownText(LmbcsToUtf8(lmbcs)); }

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8CharLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::optional<std::string> Utf8ToLmbcs(std::string_view text) {
  return Translate(TRANSLATE_UTF8_TO_LMBCS, CHARSET_UTF8, text);
}

std::string LmbcsToUtf8(std::string_view text) {
  return Translate(TRANSLATE_LMBCS_TO_UTF8, CHARSET_LMBCS, text, kReplacement).value_or(std::string(kReplacement));
}

std::string CutToChars(std::string_view text, size_t max_chars) {
  size_t chars = 0, keep = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<uint8_t>(text[i]))) continue;
    if (chars + 1 == max_chars) keep = i;
    if (++chars > max_chars) return std::string(text.substr(0, keep)) + std::string(kEllipsis);
  }
  return std::string(text);
}

std::string AlignedColumns(const TextRows& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t i = 0; i + 1 < row.size(); ++i) widths[i] = std::max(widths[i], CharCount(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    size_t column = 0;
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      text += row[i] + std::string(widths[i] - CharCount(row[i]) + 2, ' ');
      column += widths[i] + 2;
    }
    if (!row.empty()) text += Indented(row.back(), column);
    text += '\n';
  }
  return text;
}

std::string StatusText(STATUS status) {
  char text[256] = {};
  StatusTextLoad(0, status, text, sizeof text);
  return text[0] ? LmbcsToUtf8(text) : "error";
}

}  // namespace rivov_tool

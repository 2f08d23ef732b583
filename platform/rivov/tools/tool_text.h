// Text between the terminal and the databases: the command line and the tool's output are
// UTF-8, while titles and text items hold LMBCS. Arguments are checked and converted on
// the way in, stored text on the way out.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov_tool {

// True for well-formed UTF-8: no stray or missing continuation bytes, overlong forms,
// surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Conversions through the platform, a piece of at most its per-call limit at a time.
// Utf8ToLmbcs takes valid UTF-8 and answers nullopt when the platform fails; LmbcsToUtf8
// shows what it cannot read as U+FFFD.
std::optional<std::string> Utf8ToLmbcs(std::string_view text);
std::string LmbcsToUtf8(std::string_view text);

// Text as the tool prints a name: every control character (C0, DEL, C1) written as "\xHH"
// or "\u00HH", as the suite's other tools print them, and every byte that is not UTF-8 as
// "\xHH", so that a name's bytes cannot act on the terminal or break a line. ShownLines
// keeps line feeds and tabs: a value printed over several lines. ShownName takes the
// platform's text.
std::string ShownText(std::string_view text);
std::string ShownLines(std::string_view text);
std::string ShownName(std::string_view lmbcs);

// The platform's text of a status (UTF-8), "error" when it has none.
std::string StatusText(STATUS status);

// UTF-8 text cut to `max_chars` characters, the last of them an ellipsis when it was longer.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
std::string CutToChars(std::string_view text, size_t max_chars);

// Rows of UTF-8 cells as text: every column but the last padded to its widest cell (in
// characters), two blanks between columns, one line per row; the lines of a last cell of
// several lines each begin where that column begins.
using TextRows = std::vector<std::vector<std::string>>;
std::string AlignedColumns(const TextRows& rows);

}  // namespace rivov_tool

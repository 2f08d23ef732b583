// Parsing and editing of ini text.
#include "profile/profile_text.h"

#include <algorithm>

namespace win::detail {
namespace {

// Holds an ini text as a list of lines and answers or edits by scanning them, so there is no
// parsed copy to keep in step. FindSection gives a section's lines as a Span and FindKey finds a
// key's line inside it; reading and changing values build on these two. Edits shift line numbers,
// so a Span is good only until lines_ next changes. Where a section or key occurs twice, lookups
// take the first.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "[name]" -> name; nullopt for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The first ] ends the name and the rest of the line is ignored, so [ Main ] x gives Main.
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// "name=value" -> name; nullopt for comments and lines without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
  const auto trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  // Only the first = separates: path=a=b has the name path, and Value returns a=b.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

std::string Unquote(std::string_view value) {
  value = Trim(value);
  // The length check keeps a lone quote, which would otherwise count as both the opening and the
  // closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes b to be at least as long as a. Bytes
  // outside A to Z are not folded, so accented letters in UTF-8 have to match in case.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
           return fold(x) == fold(y);
         });
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

ProfileText::ProfileText(std::string_view content) {
  // A byte order mark left in place would stand before the first [ and hide that section.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  // One CRLF anywhere makes Text end all lines with CRLF.
  if (content.find("\r\n") != std::string_view::npos) newline_ = "\r\n";
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    // Steps over the line break, so a final one adds no empty line.
    start = end + 1;
  }
}

std::string ProfileText::Text() const {
  std::string out;
  for (const auto& line : lines_) out += line + newline_;
  return out;
}

std::optional<ProfileText::Span> ProfileText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (!name || !SameName(*name, Trim(section))) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
    return Span{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> ProfileText::FindKey(const Span& span, std::string_view key) const {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const auto name = KeyOf(lines_[i]);
    if (name && SameName(*name, Trim(key))) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto line = FindKey(*span, key);
  if (!line) return std::nullopt;
  const std::string& text = lines_[*line];
  // FindKey returns only lines that hold an =, so this find succeeds.
  return Unquote(std::string_view(text).substr(text.find('=') + 1));
}

std::vector<std::string> ProfileText::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : lines_)
    if (const auto name = SectionOf(line)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const auto span = FindSection(section);
  if (!span) return names;
  for (size_t i = span->header + 1; i < span->end; ++i)
    if (const auto name = KeyOf(lines_[i])) names.emplace_back(*name);
  return names;
}

bool ProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string line = std::string(Trim(key)) + "=" + std::string(value);
  auto span = FindSection(section);
  if (!span) {
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    lines_.push_back(line);
    return true;
  }
  if (const auto at = FindKey(*span, key)) {
    // The whole line is compared, so a = 1 is rewritten as a=1 and counts as a change although the
    // value is the same.
    if (lines_[*at] == line) return false;
    lines_[*at] = line;
    return true;
  }
  // After the section's last non-blank line, so blank separators stay below it.
  size_t insert = span->end;
  while (insert > span->header + 1 && Trim(lines_[insert - 1]).empty()) --insert;
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, insert drops
  // from 3 to 2 and the blank line moves down to 3.
  lines_.insert(lines_.begin() + static_cast<long>(insert), line);
  return true;
}

bool ProfileText::AddSection(std::string_view section) {
  if (HasSection(section)) return false;
  lines_.push_back("[" + std::string(Trim(section)) + "]");
  return true;
}

bool ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  const auto span = FindSection(section);
  if (!span) return false;
  const auto at = FindKey(*span, key);
  if (!at) return false;
  // Only the first match goes; a later line with the same name stays and is what Value finds from
  // then on.
  lines_.erase(lines_.begin() + static_cast<long>(*at));
  return true;
}

bool ProfileText::DeleteSection(std::string_view section) {
  const auto span = FindSection(section);
  if (!span) return false;
  // The span's end is exclusive, so the next header stays, while comments and blank lines before
  // it go too.
  lines_.erase(lines_.begin() + static_cast<long>(span->header), lines_.begin() + static_cast<long>(span->end));
  return true;
}

}  // namespace win::detail

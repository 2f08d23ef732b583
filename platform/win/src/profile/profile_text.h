// The text of an ini file as lines: finding sections and keys the way the profile calls
// do (names compare without ASCII case, blanks around names and values are dropped) and
// editing it while keeping every other line as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail {

// Names of sections and keys compare without ASCII case.
bool SameName(std::string_view a, std::string_view b);
bool StartsWithName(std::string_view text, std::string_view prefix);

class ProfileText {
 public:
  explicit ProfileText(std::string_view content);
  std::string Text() const;

  // The value of the first matching key, quotes around it removed.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  bool HasSection(std::string_view section) const { return FindSection(section).has_value(); }

  // Edits; each returns whether the text changed.
  bool AddSection(std::string_view section);
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  struct Span {
    size_t header;  // line of "[section]"
    size_t end;     // one past its last line
  };
  std::optional<Span> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(const Span& span, std::string_view key) const;

  std::vector<std::string> lines_;
  std::string newline_ = "\n";
};

}  // namespace win::detail

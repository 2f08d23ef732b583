// The token vocabulary table, generated from grammar/tokens.table.
#include "language/rivovscript/TokenNames.h"

#include <array>
#include <vector>

namespace {

// Expands one vocabulary table into two views: an array built at compile time that answers name
// lookups by id, and a list of keyword ids.
struct TokenEntry {
  int32_t id;
  const char* name;
  bool keyword;
};

constexpr TokenEntry kTokens[] = {
#include "language/rivovscript/RivovScriptTokenTable.inc"
};

// Names by id; ids without a name stay "".
constexpr std::array<const char*, TK_END_OF_LIST> kNamesById = [] {
  std::array<const char*, TK_END_OF_LIST> names{};
  for (const char*& name : names) name = "";
  for (const TokenEntry& entry : kTokens) names[entry.id] = entry.name;
  return names;
}();

}  // namespace

const char* TokenName(int32_t id) {
  // The range test must come first, as the array has just TK_END_OF_LIST entries.
  return id > 0 && id < TK_END_OF_LIST ? kNamesById[id] : "";
}

CKRVString TokenNameText(int32_t id) {
  const char* name = TokenName(id);
  return *name ? CKRVString(name) : CKRVString();
}

std::span<const int32_t> KeywordTokenIds() {
  // Built on the first call and never changed afterwards, so the returned span stays valid for
  // later callers.
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> keywords;
    for (const TokenEntry& entry : kTokens)
      if (entry.keyword) keywords.push_back(entry.id);
    return keywords;
  }();
  return ids;
}

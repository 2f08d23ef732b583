// Operators of the formula language, and the look-ups of names, operators and keywords.
#include "formula/formula_names.h"

#include <string>
#include <unordered_map>

#include "rivov/formula_codes.h"

namespace rivov::formula {

namespace {

// Answers look-ups between the words of the formula language and their codes, in both directions.
// Operators are few and are searched from the top of the table below; functions and keywords go
// through hash indexes made from their vocabularies on first use. A look-up gives a pointer into a
// table, which the caller does not own, or nullptr. "-" stands in the operator table twice, so the
// operand count decides which entry is meant.
constexpr OperatorName kOperators[] = {
    {FORMULA_OP_OR, "|", 1, 2},
    {FORMULA_OP_AND, "&", 1, 2},
    {FORMULA_OP_NOT, "!", kPrecedenceNot, 1},
    {FORMULA_OP_EQUAL, "=", 3, 2},
    {FORMULA_OP_NOT_EQUAL, "!=", 3, 2},
    {FORMULA_OP_LESS, "<", 3, 2},
    {FORMULA_OP_GREATER, ">", 3, 2},
    {FORMULA_OP_LESS_EQUAL, "<=", 3, 2},
    {FORMULA_OP_GREATER_EQUAL, ">=", 3, 2},
    {FORMULA_OP_ADD, "+", 4, 2},
    {FORMULA_OP_SUBTRACT, "-", 4, 2},
    {FORMULA_OP_MULTIPLY, "*", 5, 2},
    {FORMULA_OP_DIVIDE, "/", 5, 2},
    {FORMULA_OP_PERMUTED_EQUAL, "*=", 3, 2},
    {FORMULA_OP_PERMUTED_NOT_EQUAL, "*!=", 3, 2},
    {FORMULA_OP_PERMUTED_LESS, "*<", 3, 2},
    {FORMULA_OP_PERMUTED_GREATER, "*>", 3, 2},
    {FORMULA_OP_PERMUTED_LESS_EQUAL, "*<=", 3, 2},
    {FORMULA_OP_PERMUTED_GREATER_EQUAL, "*>=", 3, 2},
    {FORMULA_OP_PERMUTED_ADD, "*+", 4, 2},
    {FORMULA_OP_PERMUTED_SUBTRACT, "*-", 4, 2},
    {FORMULA_OP_PERMUTED_MULTIPLY, "**", 5, 2},
    {FORMULA_OP_PERMUTED_DIVIDE, "*/", 5, 2},
    {FORMULA_OP_NEGATE, "-", kPrecedenceUnary, 1},
    {FORMULA_OP_LIST_CONCAT, ":", 7, 2},
};

template <class Table, class Match>
auto FindIn(const Table& table, Match match) -> decltype(&table[0]) {
  for (const auto& entry : table)
    if (match(entry)) return &entry;
  return nullptr;
}

// Bytes outside ASCII stay as they are, and the result does not depend on the locale.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

// The entries of a vocabulary table by folded name and by code, made once.
template <class Entry, class Code>
struct Index {
  std::unordered_map<std::string, const Entry*> by_name;
  std::unordered_map<Code, const Entry*> by_code;
  // The maps keep pointers to the entries, so the table has to outlive the index.
  explicit Index(std::span<const Entry> table) {
    for (const Entry& entry : table) {
      // emplace leaves an existing key alone: when a name or code occurs twice, the first entry in
      // the table wins.
      by_name.emplace(Folded(entry.name), &entry);
      by_code.emplace(entry.code, &entry);
    }
  }
  template <class Key, class Map>
  static const Entry* Find(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
  }
};

// The index is built at the first call, and the language makes sure this happens once even with
// several threads.
const Index<FunctionName, uint16_t>& Functions() {
  static const Index<FunctionName, uint16_t> index(FunctionVocabulary());
  return index;
}

const Index<KeywordName, uint32_t>& Keywords() {
  static const Index<KeywordName, uint32_t> index(KeywordVocabulary());
  return index;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // Unequal lengths end it here, which also keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

const FunctionName* FindFunction(std::string_view name) {
  return Functions().Find(Functions().by_name, Folded(name));
}

const FunctionName* FindFunction(uint16_t code) { return Functions().Find(Functions().by_code, code); }

const OperatorName* FindBinaryOperator(std::string_view text) {
  // The operand count keeps "-" from matching the negation entry, and makes "!" give nullptr, as
  // it has only a one-operand entry.
  return FindIn(kOperators,
                [&](const OperatorName& o) { return o.operands == 2 && o.text == text; });
}

const OperatorName* FindOperator(uint16_t code) {
  return FindIn(kOperators, [&](const OperatorName& o) { return o.code == code; });
}

const KeywordName* FindKeyword(std::string_view name) {
  return Keywords().Find(Keywords().by_name, Folded(name));
}

const KeywordName* FindKeyword(uint32_t code) { return Keywords().Find(Keywords().by_code, code); }

}  // namespace rivov::formula

// Dispatch of operation numbers to the function families, and their shared helpers.
#include "formula/formula_functions.h"

#include <array>
#include <cstring>

#include "formula/formula_names.h"
#include "rivov/formula.h"
#include "rivov/text.h"

namespace rivov::formula {

// Gives nullptr both for a number beyond the table and for a gap inside it, because the slots that
// resize adds start out as null pointers.
FunctionHandler FindHandler(uint16_t code) {
  // One table by operation number, made from the families once.
  static const std::vector<FunctionHandler> handlers = [] {
    std::vector<FunctionHandler> table;
    for (auto family : {OperatorFunctions(), TextFunctions(), NumberFunctions(), TimeFunctions(), NoteFunctions(),
                        ControlFunctions(), ListFunctions(), PatternFunctions(),
                        SessionFunctions()}) {
      for (const auto& entry : family) {
        // The table grows to the highest number met so far, so the families may list their entries
        // in any order; a number listed twice keeps the handler of the later family.
        if (entry.code >= table.size()) table.resize(entry.code + 1u);
        table[entry.code] = entry.handler;
      }
    }
    return table;
  }();
  return code < handlers.size() ? handlers[code] : nullptr;
}

LazyHandler FindLazyHandler(uint16_t code) {
  for (auto family : {LazyControlFunctions(), LazyListFunctions()})
    for (const auto& entry : family)
      if (entry.code == code) return entry.handler;
  return nullptr;
}

// An operator needs exactly its operand count, a function a count within its range. A number found
// in neither name table passes with any count.
bool ArgumentsFit(uint16_t code, size_t count) {
  if (const OperatorName* op = FindOperator(code)) return op->operands == count;
  if (const FunctionName* function = FindFunction(code))
    return count >= function->min_args && (function->max_args == kAnyCount || count <= function->max_args);
  return true;
}

STATUS Require(ValueKind kind, std::span<const FormulaValue> values) {
  for (const auto& value : values)
    if (value.kind != kind) return STATUS_FORMULA_WRONG_TYPE;
  return NOERROR;
}

namespace {

// Loaded at the first call and kept. A failed load is kept too, as nullptr, and CharOffsets then
// steps byte by byte.
const CHARSETINFO* Lmbcs() {
  static const CHARSETINFO* info = [] {
    const CHARSETINFO* loaded = nullptr;
    return CharSetInfoLoad(CHARSET_LMBCS, &loaded) == NOERROR ? loaded : nullptr;
  }();
  return info;
}

}  // namespace

// The kind of `a` alone picks the list to read, so `b` must be of the same kind and both indexes
// in range. Numbers compare by value: 0.0 equals -0.0, and NaN equals nothing, itself included.
bool SameEntry(const FormulaValue& a, size_t i, const FormulaValue& b, size_t j) {
  switch (a.kind) {
    case ValueKind::kText: return a.texts[i] == b.texts[j];
    case ValueKind::kNumber: return a.numbers[i] == b.numbers[j];
    case ValueKind::kTime: return std::memcmp(&a.times[i], &b.times[j], sizeof(TIMEDATE)) == 0;
  }
  return false;
}

size_t IndexIn(const FormulaValue& list, const FormulaValue& value, size_t i) {
  for (size_t j = 0; j < list.size(); ++j)
    if (SameEntry(value, i, list, j)) return j;
  return list.size();
}

size_t ClampCount(double x, size_t max) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0.
  if (!(x > 0)) return 0;
  // The limit is tested before the cast, since casting a double too large for size_t is undefined.
  // With max 5, 2.9 gives 2 and 1e30 gives 5.
  return x >= static_cast<double>(max) ? max : static_cast<size_t>(x);
}

// N characters give N + 1 offsets, so character k spans offsets[k] to offsets[k + 1]. Empty text
// gives the single offset 0.
std::vector<size_t> CharOffsets(std::string_view text) {
  std::vector<size_t> offsets;
  size_t at = 0;
  while (at < text.size()) {
    offsets.push_back(at);
    const char* position = text.data() + at;
    // CharNext takes a 16-bit count, so longer text is capped for each step.
    const size_t remaining = std::min<size_t>(text.size() - at, CHAR_REMAINING_UNKNOWN - 1);
    uint16_t step = Lmbcs() ? CharNext(&position, static_cast<uint16_t>(remaining), Lmbcs()) : 1;
    // A step of 0 still moves one byte on, or the loop would not end.
    at += step == 0 ? 1 : step;
  }
  offsets.push_back(text.size());
  return offsets;
}

std::string TranslateCase(std::string_view text, uint16_t mode) {
  std::string out;
  // Translation takes at most 10000 characters per call: walk longer texts in pieces.
  const auto offsets = CharOffsets(text);
  // Pieces are cut at character offsets, so no multibyte character is split. At half the limit of
  // 10000, a text of 12000 characters goes in pieces of 5000, 5000 and 2000.
  for (size_t first = 0; first + 1 < offsets.size(); first += TEXT_MAX_CHARS_PER_CALL / 2) {
    const size_t last = std::min(first + TEXT_MAX_CHARS_PER_CALL / 2, offsets.size() - 1);
    const std::string_view piece = text.substr(offsets[first], offsets[last] - offsets[first]);
    std::string buffer(piece.size() * 3 + 4, '\0');
    const uint32_t length = TextTranslate(mode, piece.data(), static_cast<uint32_t>(piece.size()),
                                          buffer.data(), static_cast<uint32_t>(buffer.size()));
    // A length of 0 means nothing was translated; the piece is then kept as it was, so no text is
    // lost.
    out.append(length ? buffer.substr(0, length) : std::string(piece));
  }
  return out;
}

int CompareTexts(std::string_view a, std::string_view b, bool ignore_case) {
  return TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                     static_cast<uint32_t>(b.size()),
                     ignore_case ? TEXT_COMPARE_NOCASE : TEXT_COMPARE_EXACT);
}

}  // namespace rivov::formula

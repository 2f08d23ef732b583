// Line classes: each distinct text gets one number, so that the rest of the run compares
// integers. Texts are looked up once, in an open-addressing table keyed by their bytes; in
// the exact mode the table points into the caller's lines, in the other modes into one
// buffer of normalised copies.
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "compare/diff/DiffSide.h"
#include "compare/diff/LineDiff.h"
#include "compare/diff/NormalizeWhitespace.h"

namespace {

// Exact map from text to class: slots hold class numbers, -1 when free; the table is
// kept at most half full.
class CLineClassTable {
 public:
  explicit CLineClassTable(size_t lines) {
    size_t capacity = 16;
    while (capacity < 2 * lines) capacity <<= 1;
    m_slots.assign(capacity, -1);
    m_texts.reserve(lines);
    m_hashes.reserve(lines);
  }

  int32_t ClassOf(std::string_view text) {
    const size_t hash = std::hash<std::string_view>{}(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const int32_t found = m_slots[slot];
      if (found < 0) {
        m_slots[slot] = static_cast<int32_t>(m_texts.size());
        m_texts.push_back(text);
        m_hashes.push_back(hash);
        return m_slots[slot];
      }
      if (m_hashes[found] == hash && m_texts[found] == text) return found;
    }
  }

  int32_t Count() const { return static_cast<int32_t>(m_texts.size()); }

 private:
  std::vector<int32_t> m_slots;
  std::vector<std::string_view> m_texts;
  std::vector<size_t> m_hashes;
};

// The texts of both sides, A first, as the table compares them.
std::vector<std::string_view> ComparedTexts(const char* const* linesA, int32_t countA, const char* const* linesB,
                                            int32_t countB, int whitespaceMode, std::string& normalised) {
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<size_t>(countA) + static_cast<size_t>(countB));
  auto each = [&](auto visit) {
    for (int32_t i = 0; i < countA; ++i) visit(linesA[i]);
    for (int32_t i = 0; i < countB; ++i) visit(linesB[i]);
  };
  if (whitespaceMode == WHITESPACE_EXACT) {
    each([&](const char* line) { texts.emplace_back(line, std::strlen(line)); });
    return texts;
  }
  // Copies go into one buffer first; the views are taken once it no longer moves.
  std::vector<size_t> ends;
  ends.reserve(texts.capacity());
  each([&](const char* line) {
    AppendNormalizedText(line, std::strlen(line), whitespaceMode, normalised);
    ends.push_back(normalised.size());
  });
  size_t start = 0;
  for (size_t end : ends) {
    texts.emplace_back(normalised.data() + start, end - start);
    start = end;
  }
  return texts;
}

}  // namespace

int32_t AssignLineClasses(const char* const* linesA, const char* const* linesB, int whitespaceMode,
                          DiffSide& a, DiffSide& b) {
  std::string normalised;
  const std::vector<std::string_view> texts = ComparedTexts(linesA, a.count, linesB, b.count, whitespaceMode, normalised);
  CLineClassTable table(texts.size());
  a.classes.resize(a.count);
  b.classes.resize(b.count);
  for (int32_t i = 0; i < a.count; ++i) a.classes[i] = table.ClassOf(texts[i]);
  for (int32_t i = 0; i < b.count; ++i) b.classes[i] = table.ClassOf(texts[a.count + i]);
  return table.Count();
}

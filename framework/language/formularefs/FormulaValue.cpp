// FormulaValue and the readers of its list parts.
#include "language/formularefs/FormulaValue.h"

#include <cstring>

#include "design/formula/FormulaLayout.h"
#include "rivov/types.h"
#include "rivov/value.h"

namespace {

// The output buffer of the platform's value rendering.
constexpr uint32_t kValueTextSize = 4096;

// A one-entry list part: the two count words, then the entry's bytes.
std::vector<uint8_t> ListPart(uint16_t first, uint16_t second, const void* data, uint16_t length) {
  std::vector<uint8_t> part(4u + length);
  WriteLittleWord(part.data(), first);
  WriteLittleWord(part.data() + 2, second);
  // Skipped for an empty entry, whose data pointer may be null.
  if (length) std::memcpy(part.data() + 4, data, length);
  return part;
}

}  // namespace

FormulaValue::FormulaValue(uint16_t type, const void* data, uint16_t length) : m_type(type) {
  // Append may change the type: TYPE_TEXT with data becomes TYPE_TEXT_LIST, while without data the
  // value keeps the given type and has no parts.
  if (data) Append(type, data, length);
}

std::unique_ptr<FormulaValue> FormulaValue::Clone() const {
  auto copy = Make(m_type);
  copy->AppendAll(*this);
  return copy;
}

void FormulaValue::Append(uint16_t type, const void* data, uint16_t length) {
  uint16_t stored = type;
  // The two count words. For a text they are the number of entries and the length of the first, so
  // "abc" is stored as 1, 3 and three bytes; for numbers and times they count singles and pairs.
  uint16_t first = 1, second = 0;
  switch (type) {
    case TYPE_TEXT: stored = TYPE_TEXT_LIST; second = length; break;
    case TYPE_NUMBER: stored = TYPE_NUMBER_RANGE; break;
    case TYPE_TIME: stored = TYPE_TIME_RANGE; break;
    case TYPE_TIME_PAIR: stored = TYPE_TIME_RANGE; first = 0; second = 1; break;
    default:
      // Other types, lists among them, are taken over with their bytes unchanged.
      m_type = type;
      if (data) AddPart(std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length));
      return;
  }
  // The count words need 4 of the 65535 bytes a part may have, so an entry may hold at most 65531.
  if (length > 0xFFFF - 4 || (length && !data)) {
    if (m_parts.empty()) m_type = FORMULA_VALUE_UNAVAILABLE;  // a part that cannot be stored
    return;
  }
  m_type = stored;
  AddPart(ListPart(first, second, data, length));
}

void FormulaValue::AppendAll(const FormulaValue& other) {
  // A value that has parts keeps its own type; an empty one takes over the other's, even when the
  // next line then copies nothing.
  if (m_parts.empty()) m_type = other.m_type;
  // Appending a value to itself would insert a vector's elements into that same vector, which is
  // not allowed.
  if (other.m_parts.size() >= FORMULA_VALUE_MERGE_LIMIT || &other == this) return;
  m_parts.insert(m_parts.end(), other.m_parts.begin(), other.m_parts.end());
}

const uint8_t* FormulaValue::GetPartData(int index) const {
  const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  return at < m_parts.size() ? m_parts[at].data() : nullptr;
}

uint16_t FormulaValue::GetPartLength(int index) const {
  const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  return at < m_parts.size() ? static_cast<uint16_t>(m_parts[at].size()) : 0;
}

KRVSTATUS FormulaValue::ToText(CKRVString* out) const {
  if (m_type == FORMULA_VALUE_UNAVAILABLE) {
    out->SetCString("Unavailable");
    return 0;
  }
  if (m_type == FORMULA_VALUE_COMPUTE_REQUIRED) {
    out->SetCString("Compute required");
    return 0;
  }
  std::vector<uint8_t> block(2);
  WriteLittleWord(block.data(), m_type);
  for (const auto& part : m_parts) block.insert(block.end(), part.begin(), part.end());
  // Zeroed, so the text is empty if the rendering writes nothing; its status is not passed on.
  char text[kValueTextSize] = {};
  uint32_t length = 0;
  ValueToText(m_type, block.data(), static_cast<uint32_t>(block.size()), nullptr, text, kValueTextSize, &length);
  out->SetCString(text);
  return 0;
}

TextListPart::TextListPart(const uint8_t* data, uint16_t length) : m_data(data) {
  if (!data || length < 2) return;
  const uint16_t count = ReadLittleWord(data);
  // The table of lengths must lie inside the part before the loop reads it. For "ab" and "c" it
  // ends at byte 6, and the texts bring the total to 9.
  uint32_t needed = 2u + 2u * count;
  if (needed > length) return;
  for (uint16_t i = 0; i < count; ++i) needed += ReadLittleWord(data + 2 + 2 * i);
  // The count stays 0 when the part is too short, and Entry then returns empty texts for every
  // index.
  if (needed <= length) m_count = count;
}

std::string TextListPart::Entry(uint16_t index) const {
  if (index >= m_count) return {};
  // Entry 1 of "ab" and "c" starts at 6 + 2 = 8, behind the table and the entry before it.
  uint32_t at = 2u + 2u * m_count;
  for (uint16_t i = 0; i < index; ++i) at += ReadLittleWord(m_data + 2 + 2 * i);
  return std::string(reinterpret_cast<const char*>(m_data + at), ReadLittleWord(m_data + 2 + 2 * index));
}

NumberListPart::NumberListPart(const uint8_t* data, uint16_t length) : m_data(data) {
  if (!data || length < 4) return;
  const uint16_t singles = ReadLittleWord(data), pairs = ReadLittleWord(data + 2);
  // On failure both counts stay 0. Single, Pair and Number do not check their index, so callers
  // must compare it with the counts first.
  if (4u + 8u * singles + 16u * pairs > length) return;
  m_singles = singles;
  m_pairs = pairs;
}

double NumberListPart::Number(uint16_t index) const {
  double number = 0;
  // Copied bytewise because the number may lie unaligned in the part.
  std::memcpy(&number, Single(index), sizeof number);
  return number;
}

bool BuildTextListPart(const std::vector<std::string>& entries, std::vector<uint8_t>* part) {
  size_t total = 2 + 2 * entries.size();
  for (const auto& entry : entries) total += entry.size();
  // This limit also makes the 16-bit casts below exact; on refusal `part` is left as it was.
  if (total > 0xFFFF) return false;
  part->assign(2 + 2 * entries.size(), 0);
  WriteLittleWord(part->data(), static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteLittleWord(part->data() + 2 + 2 * i, static_cast<uint16_t>(entries[i].size()));
  }
  for (const auto& entry : entries) part->insert(part->end(), entry.begin(), entry.end());
  return true;
}

std::unique_ptr<FormulaValue> MakeTextListValue(const std::vector<std::string>& entries) {
  std::vector<uint8_t> part;
  if (!BuildTextListPart(entries, &part)) return FormulaValue::Make(FORMULA_VALUE_UNAVAILABLE);
  return FormulaValue::Make(TYPE_TEXT_LIST, part.data(), static_cast<uint16_t>(part.size()));
}

#include "search/summary_buffer.h"

#include <cstring>
#include <string>

#include "bytes/little_endian.h"
#include "note/open_note.h"
#include "rivov/item.h"
#include "runtime/text_out.h"
#include "value/value_text.h"

namespace rivov {

namespace {

constexpr size_t kFixedPart = 4;     // total length, item count
constexpr size_t kEntryLengths = 4;  // name length, value length
constexpr size_t kMaxSummary = 0xFFFF;

}  // namespace

std::vector<uint8_t> BuildSummary(const std::vector<SummaryEntry>& entries) {
  size_t count = 0;
  size_t size = kFixedPart;
  for (const SummaryEntry& entry : entries) {
    size_t grown = size + kEntryLengths + entry.name.size() + entry.value.size();
    if (grown > kMaxSummary) break;
    size = grown;
    ++count;
  }
  std::vector<uint8_t> out(size);
  PutU16(&out, 0, static_cast<uint16_t>(size));
  PutU16(&out, 2, static_cast<uint16_t>(count));
  size_t data = kFixedPart + kEntryLengths * count;
  for (size_t i = 0; i < count; ++i) {
    const SummaryEntry& entry = entries[i];
    PutU16(&out, kFixedPart + kEntryLengths * i, static_cast<uint16_t>(entry.name.size()));
    PutU16(&out, kFixedPart + kEntryLengths * i + 2, static_cast<uint16_t>(entry.value.size()));
    std::memcpy(out.data() + data, entry.name.data(), entry.name.size());
    data += entry.name.size();
    std::memcpy(out.data() + data, entry.value.data(), entry.value.size());
    data += entry.value.size();
  }
  return out;
}

bool FindSummaryValue(const void* summary, std::string_view name, std::string_view* value) {
  if (!summary) return false;
  const auto* bytes = static_cast<const uint8_t*>(summary);
  const size_t total = ReadU16(bytes);
  if (total < kFixedPart) return false;
  const size_t count = ReadU16(bytes + 2);
  size_t data = kFixedPart + kEntryLengths * count;
  if (data > total) return false;
  for (size_t i = 0; i < count; ++i) {
    const size_t name_length = ReadU16(bytes + kFixedPart + kEntryLengths * i);
    const size_t value_length = ReadU16(bytes + kFixedPart + kEntryLengths * i + 2);
    if (data + name_length + value_length > total) return false;
    std::string_view entry_name(reinterpret_cast<const char*>(bytes + data), name_length);
    if (SameItemName(entry_name, name)) {
      *value = std::string_view(reinterpret_cast<const char*>(bytes + data + name_length), value_length);
      return true;
    }
    data += name_length + value_length;
  }
  return false;
}

bool FindSummaryItem(const void* summary, std::string_view name, std::span<const uint8_t>* value) {
  std::string_view found;
  if (!FindSummaryValue(summary, name, &found) || found.size() < 2) return false;
  *value = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(found.data()), found.size());
  return true;
}

bool CopySummaryValue(const void* summary, std::string_view name, std::vector<uint8_t>* value) {
  std::span<const uint8_t> found;
  if (!FindSummaryItem(summary, name, &found)) return false;
  value->assign(found.begin(), found.end());
  return true;
}

}  // namespace rivov

RIVOV_API int SummaryValueLocate(const void* summary, const char* name, uint16_t* type, const void** value,
                                 uint16_t* value_length) {
  std::string_view found;
  if (!name || !rivov::FindSummaryValue(summary, name, &found) || found.size() < 2) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(found.data());
  if (type) *type = rivov::ReadU16(bytes);
  if (value) *value = bytes + 2;
  if (value_length) *value_length = static_cast<uint16_t>(found.size() - 2);
  return 1;
}

RIVOV_API int SummaryValueGetText(const void* summary, const char* name, char* buffer, uint16_t size) {
  rivov::CopyTextOut("", buffer, size);
  std::string_view found;
  if (!name || !rivov::FindSummaryValue(summary, name, &found)) return 0;
  std::string text;
  if (rivov::RenderValueText(reinterpret_cast<const uint8_t*>(found.data()), static_cast<uint32_t>(found.size()), "; ",
                             &text))
    return 0;
  rivov::CopyTextOut(text, buffer, size);
  return 1;
}

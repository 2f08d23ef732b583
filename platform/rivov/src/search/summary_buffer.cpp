/*
 * Packs named values into one contiguous summary buffer and finds them in it again. The buffer
 * holds a four-byte head (total length, entry count), then a table of name and value lengths, then
 * the names and values themselves in table order. An entry's position is the sum of the lengths
 * before it, so every look-up goes through one forward walk bounded by the stated total. Look-ups
 * that hand out views or pointers refer to the caller's summary, which must outlive them.
 */
#include "search/summary_buffer.h"

#include <algorithm>
#include <cstring>
#include <span>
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
// The total is stored in 16 bits, so a summary cannot be larger.
constexpr size_t kMaxSummary = 0xFFFF;

}  // namespace

// Two passes: the first settles how many entries fit, because the data starts after a table whose
// size depends on that count. With two entries the data starts at 4 + 4 * 2 = 12.
std::vector<uint8_t> BuildSummary(const std::vector<SummaryEntry>& entries) {
  size_t count = 0;
  size_t size = kFixedPart;
  for (const SummaryEntry& entry : entries) {
    size_t grown = size + kEntryLengths + entry.name.size() + entry.value.size();
    // Stops rather than skips: entries after the first that does not fit are left out even if they
    // are small. The 16-bit casts below lose nothing because of this bound.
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

namespace {

// Calls `visit(name, value)` for the entries of a summary in order, up to the first one
// that does not fit inside it; `visit` answers true to stop.
template <typename Visit>
void WalkSummary(const void* summary, Visit visit) {
  if (!summary) return;
  const auto* bytes = static_cast<const uint8_t*>(summary);
  // The size comes from the buffer itself, so a non-null summary must have at least these two
  // bytes readable.
  const size_t total = ReadU16(bytes);
  if (total < kFixedPart) return;
  const size_t count = ReadU16(bytes + 2);
  size_t data = kFixedPart + kEntryLengths * count;
  // The whole length table must lie inside the total before it is read: three entries need 4 + 12
  // = 16 bytes.
  if (data > total) return;
  for (size_t i = 0; i < count; ++i) {
    const size_t name_length = ReadU16(bytes + kFixedPart + kEntryLengths * i);
    const size_t value_length = ReadU16(bytes + kFixedPart + kEntryLengths * i + 2);
    // Ends the walk, since the position of each later entry depends on this one's lengths.
    if (data + name_length + value_length > total) return;
    const auto* name = reinterpret_cast<const char*>(bytes + data);
    if (visit(std::string_view(name, name_length), std::string_view(name + name_length, value_length))) return;
    data += name_length + value_length;
  }
}

// The look-ups a pass of SummaryValuesLocate decides at once, one bit each.
constexpr size_t kLookupsPerPass = 64;

}  // namespace

// The first entry with the name wins. The view includes the type word, and `*value` is left alone
// when nothing is found.
bool FindSummaryValue(const void* summary, std::string_view name, std::string_view* value) {
  bool found = false;
  WalkSummary(summary, [&](std::string_view entry_name, std::string_view entry_value) {
    if (!SameItemName(entry_name, name)) return false;
    *value = entry_value;
    return found = true;
  });
  return found;
}

bool FindSummaryItem(const void* summary, std::string_view name, std::span<const uint8_t>* value) {
  std::string_view found;
  // A value too short for its type word counts as not found.
  if (!FindSummaryValue(summary, name, &found) || found.size() < 2) return false;
  *value = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(found.data()), found.size());
  return true;
}

// Copies the value, type word included, so the result does not depend on the summary's lifetime.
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
  // On failure the outputs keep their old contents, unlike in SummaryValuesLocate, which clears
  // them first.
  if (!name || !rivov::FindSummaryValue(summary, name, &found) || found.size() < 2) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(found.data());
  if (type) *type = rivov::ReadU16(bytes);
  // Points into the summary just past the type word, at no particular alignment.
  if (value) *value = bytes + 2;
  if (value_length) *value_length = static_cast<uint16_t>(found.size() - 2);
  return 1;
}

RIVOV_API int SummaryValuesLocate(const void* summary, SUMMARY_LOOKUP* lookups, uint16_t count) {
  if (!lookups) return 0;
  int found = 0;
  // One walk serves up to 64 look-ups, one per bit of `decided`: 130 look-ups take three walks, of
  // 64, 64 and 2.
  for (size_t first = 0; first < count; first += rivov::kLookupsPerPass) {
    const std::span<SUMMARY_LOOKUP> pass(lookups + first, std::min<size_t>(count - first, rivov::kLookupsPerPass));
    for (SUMMARY_LOOKUP& lookup : pass) lookup.type = 0, lookup.value = nullptr, lookup.value_length = 0;
    // As SummaryValueLocate: the first entry of a name decides, a value without its type
    // word is none.
    uint64_t decided = 0;
    // Shifting a 64-bit value by 64 is undefined, so a full pass is set apart. Three look-ups give
    // (1 << 3) - 1 = 7.
    const uint64_t all = pass.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << pass.size()) - 1;
    rivov::WalkSummary(summary, [&](std::string_view name, std::string_view value) {
      for (size_t i = 0; i < pass.size(); ++i) {
        SUMMARY_LOOKUP& lookup = pass[i];
        // A look-up without a name is never decided, so its pass walks to the end of the summary.
        if ((decided >> i & 1) || !lookup.name || name.size() != lookup.name_length ||
            !rivov::SameItemName(name, std::string_view(lookup.name, lookup.name_length)))
          continue;
        decided |= uint64_t{1} << i;
        // Goes on with the other look-ups, as several may ask for the same name.
        if (value.size() < 2) continue;
        const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
        lookup.type = rivov::ReadU16(bytes);
        lookup.value = bytes + 2;
        lookup.value_length = static_cast<uint16_t>(value.size() - 2);
        ++found;
      }
      return decided == all;
    });
  }
  return found;
}

RIVOV_API int SummaryValueGetText(const void* summary, const char* name, char* buffer, uint16_t size) {
  // Done before anything can fail, so a return of 0 does not leave old text in the buffer.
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

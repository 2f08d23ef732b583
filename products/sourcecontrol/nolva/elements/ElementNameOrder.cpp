/*
 * Sorts names by byte comparison of collation keys instead of collating each pair anew. Add stores
 * a pointer to the name and appends its ASCII key; Sorted rebuilds the keys with the general
 * writer if one name had none, then sorts pairs of key head and index. The names must outlive
 * Sorted, which reads them again.
 */
#include "nolva/elements/ElementNameOrder.h"

#include <algorithm>
#include <utility>

#include "rivov/text.h"

namespace {

// Room first given to a collation key; a longer one is asked for again.
constexpr uint32_t KEY_ROOM = 128;

int Compare(const CKRVString& a, const CKRVString& b) {
  return TextCompare(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                     static_cast<uint32_t>(b.GetLength()), TEXT_COMPARE_EXACT);
}

}  // namespace

void ElementNameOrder::Add(const CKRVString& name) {
  m_names.push_back(&name);
  // After one failure no more keys are made here, since Sorted makes them anew for all names;
  // ASCII and collator keys cannot be mixed in one order.
  if (m_ascii && !Append(name, &TextAsciiCollationKey)) m_ascii = false;
}

std::vector<size_t> ElementNameOrder::Sorted() {
  if (!m_ascii) {
    m_keys.clear();
    m_ends.clear();
    for (const CKRVString* name : m_names) Append(*name, &TextCollationKey);
  }
  // Must follow the final keys and precede HeadOf, because KeyOf skips m_shared bytes. Keys "abcd"
  // and "abx" share 2, leaving "cd" and "x".
  m_shared = SharedStart();
  std::vector<std::pair<uint64_t, size_t>> order;
  order.reserve(m_names.size());
  for (size_t index = 0; index < m_names.size(); ++index) order.emplace_back(HeadOf(index), index);
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (const int byKey = KeyOf(a.second).compare(KeyOf(b.second))) return byKey < 0;
    return Compare(*m_names[a.second], *m_names[b.second]) < 0;
  });
  std::vector<size_t> indexes;
  indexes.reserve(order.size());
  for (const auto& [head, index] : order) indexes.push_back(index);
  return indexes;
}

bool ElementNameOrder::Append(const CKRVString& name, KeyWriter writer) {
  const auto bytes = static_cast<uint32_t>(name.GetLength());
  char room[KEY_ROOM];
  const uint32_t length = writer(name.GetText(), bytes, TEXT_COMPARE_EXACT, room, KEY_ROOM);
  if (!length && writer == &TextAsciiCollationKey) return false;
  const size_t start = m_keys.size();
  if (length <= KEY_ROOM) {
    m_keys.append(room, length);
  } else {
    m_keys.resize(start + length);
    // The second resize trims the buffer to the length really written.
    m_keys.resize(start + writer(name.GetText(), bytes, TEXT_COMPARE_EXACT, m_keys.data() + start, length));
  }
  m_ends.push_back(m_keys.size());
  return true;
}

std::string_view ElementNameOrder::KeyOf(size_t index) const {
  const size_t start = (index ? m_ends[index - 1] : 0) + m_shared;
  return std::string_view(m_keys).substr(start, m_ends[index] - start);
}

uint64_t ElementNameOrder::HeadOf(size_t index) const {
  const std::string_view key = KeyOf(index);
  uint64_t head = 0;
  // The first byte lands highest and short keys are filled with zeros: "AB" gives
  // 0x4142000000000000, below "ABC".
  for (size_t at = 0; at < sizeof head; ++at)
    head = head << 8 | (at < key.size() ? static_cast<unsigned char>(key[at]) : 0u);
  return head;
}

size_t ElementNameOrder::SharedStart() const {
  if (m_ends.empty()) return 0;
  const std::string_view all(m_keys);
  const std::string_view first = all.substr(0, m_ends[0]);
  size_t shared = first.size();
  for (size_t index = 1; index < m_ends.size() && shared; ++index) {
    const std::string_view key = all.substr(m_ends[index - 1], m_ends[index] - m_ends[index - 1]);
    const size_t common = std::min(shared, key.size());
    shared = static_cast<size_t>(std::mismatch(first.begin(), first.begin() + common, key.begin()).first - first.begin());
  }
  return shared;
}

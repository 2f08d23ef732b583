// The order of a category's element names in the tree: the exact comparison, through
// collation keys made as the names come (while the text is at hand) and kept one after
// another in one buffer: the platform's keys of printable ASCII while every name has one,
// else the collator's for all.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/string/KRVString.h"

class ElementNameOrder {
 public:
  // A name, which must stay where it is until Sorted.
  void Add(const CKRVString& name);
  // The indexes of the names added, in order: by key, equal keys by the exact comparison,
  // equal names as added.
  std::vector<size_t> Sorted();

 private:
  using KeyWriter = uint32_t (*)(const char*, uint32_t, uint16_t, char*, uint32_t);
  // False when the writer has no key for the name.
  bool Append(const CKRVString& name, KeyWriter writer);
  // A key without the start that all keys share, and its first eight bytes as a number in
  // the same order (keys hold no zero byte).
  std::string_view KeyOf(size_t index) const;
  uint64_t HeadOf(size_t index) const;
  size_t SharedStart() const;

  std::vector<const CKRVString*> m_names;
  std::string m_keys;
  std::vector<size_t> m_ends;
  size_t m_shared = 0;
  bool m_ascii = true;
};

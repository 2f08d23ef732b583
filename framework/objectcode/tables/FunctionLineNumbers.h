// CFunctionLineNumbers: the line-number table (section type 17), pairs {key, line} after
// a 4-byte start, indexed key -> line on the first lookup.
#pragma once
#include <cstdint>
#include <map>

#include "objectcode/sections/MultiSection.h"

// Table layout: the bytes before the first pair, and a pair's size.
enum : uint32_t { LINE_TABLE_START = 4, LINE_PAIR_SIZE = 4 };

class CFunctionLineNumbers : public CMultiSection {
 public:
  uint8_t GetType() const override { return 17; }
  void Clear() override;
  // The line of the pair with this key (a later pair replaces an earlier one), or -1.
  int32_t FindLine(uint16_t key);

 private:
  std::map<uint16_t, uint16_t> m_lines;
};

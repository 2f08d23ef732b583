// A set of token ids for one-token matches of the grammar (built at compile time).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "language/rivovscript/RivovScriptTokenIds.h"

struct TokenSet {
  uint64_t bits[(TK_END_OF_LIST + 63) / 64] = {};

  constexpr bool Contains(int32_t id) const {
    return id > 0 && id < TK_END_OF_LIST && (bits[id / 64] >> (id % 64)) & 1u;
  }
  constexpr void Add(int32_t id) {
    if (id > 0 && id < TK_END_OF_LIST) bits[id / 64] |= uint64_t{1} << (id % 64);
  }
  constexpr void Add(const TokenSet& other) {
    for (size_t i = 0; i < sizeof bits / sizeof bits[0]; ++i) bits[i] |= other.bits[i];
  }
};

constexpr TokenSet MakeTokenSet(std::initializer_list<int32_t> ids) {
  TokenSet set;
  for (int32_t id : ids) set.bits[id / 64] |= uint64_t{1} << (id % 64);
  return set;
}

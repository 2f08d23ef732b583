// Helpers of the formula tests: compiling to bytes, decompiling bytes, and the code
// checks a reader of compiled formulas applies (stack depth, item sizes).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rivov/formula.h"
#include "rivov/memory.h"

namespace formula_test {

// Copies a memory block into a vector and frees it, so the handle is dead afterwards and must not
// be freed again by the caller.
inline std::vector<uint8_t> TakeBlock(DHANDLE handle) {
  const auto* data = static_cast<const uint8_t*>(MemLock(handle));
  std::vector<uint8_t> bytes(data, data + MemSize(handle));
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

// On failure the output vector is left as it was and the status is returned for the test to judge.
// An empty column is passed with length 0.
inline STATUS Compile(const std::string& text, std::vector<uint8_t>* out,
                      const std::string& column = "") {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  const STATUS status =
      FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), column.data(),
                     static_cast<uint16_t>(column.size()), &handle, &length, nullptr, nullptr,
                     nullptr);
  if (status == NOERROR) {
    *out = TakeBlock(handle);
    // The reported length must be the block's exact size, with no slack behind the formula.
    EXPECT_EQ(out->size(), length);
  }
  return status;
}

// For formulas that have to compile. A failure is recorded with the source text but does not stop
// the test, and the caller then gets an empty vector.
inline std::vector<uint8_t> MustCompile(const std::string& text, const std::string& column = "") {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(Compile(text, &bytes, column), NOERROR) << text;
  return bytes;
}

inline STATUS Decompile(const std::vector<uint8_t>& bytes, int selection, std::string* text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  const STATUS status = FormulaDecompile(bytes.data(), static_cast<uint16_t>(bytes.size()),
                                         selection, &handle, &length);
  if (status == NOERROR) {
    const auto block = TakeBlock(handle);
    // The text is cut to the reported length instead of the block size, so any spare bytes in the
    // block stay out of it.
    text->assign(reinterpret_cast<const char*>(block.data()), length);
  }
  return status;
}

// Reads a little-endian word: 0x34 0x12 gives 0x1234. There is no bounds check, so at + 1 must lie
// inside the vector.
inline uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The stack-depth check a reader applies to one record's code: true when every item is
// valid, fits, never takes the depth to 0 and leaves exactly one value.
inline bool CodePassesReaderCheck(const std::vector<uint8_t>& code) {
  int depth = 0;
  size_t at = 0;
  while (at < code.size()) {
    const uint16_t word = Word(code, at);
    // The high byte is the argument count and the low byte the code. An item with n arguments
    // takes n values and leaves one, so three arguments change the depth by -2.
    const int n = word >> 8, low = word & 0xFF;
    size_t size = 2;
    int effect = 1 - n;
    if (n != 0) {
      size = low == 251 ? 4 : 2;
    } else if (low == 0 || low == 2) {
      size = 10;
    } else if (low == 1 || low == 5) {
      // A word behind the code gives the length of the data: 3 bytes make a size of 7, which is
      // padded to 8 below.
      size = 4 + Word(code, at + 2);
    } else if (low == 3 || low == 4) {
      // Items with effect 0 leave the depth alone, so one at the very start fails the check
      // because the depth is still 0.
      effect = 0;
    } else if (low == 6) {
      size = 18;
    } else if (low == 174) {
      size = 4, effect = 0;
    } else if (low == 175) {
      size = 6, effect = 0;
    } else if (low == 251) {
      size = 4;
    } else if (low < 32) {
      return false;
    }
    // Items start on even offsets, so an odd size is followed by one pad byte.
    at += size + (size & 1);
    depth += effect;
    if (depth <= 0) return false;
  }
  // An item reaching beyond the end leaves the position past the size, so this comparison rejects
  // it as well.
  return at == code.size() && depth == 1;
}

// Every code record of a compiled formula passes the reader's check.
inline bool FormulaPassesReaderCheck(const std::vector<uint8_t>& formula) {
  // The first word of a formula is its total size in bytes, itself included.
  if (formula.size() < 2 || Word(formula, 0) != formula.size()) return false;
  size_t at = 2;
  while (at < formula.size()) {
    if (at + 4 > formula.size()) return false;
    const uint16_t type = Word(formula, at), length = Word(formula, at + 2);
    // The length covers the record's 4-byte header. A smaller one is refused, and a length of 0
    // would keep the loop on the same record for ever.
    if (length < 4 || at + length > formula.size()) return false;
    size_t code = at + 4;
    if (type == 1 || type == 2 || type == 3 || type == 6) {
      const uint16_t n = Word(formula, code);
      // These types have counted data before the code, padded to an even size: 5 bytes take 2 + 5
      // + 1 = 8.
      code += 2 + n + (n & 1);
    }
    // Records of other types are stepped over by their length without looking inside.
    if (type <= 3 || type == 6 || type == 8) {
      if (!CodePassesReaderCheck(std::vector<uint8_t>(formula.begin() + static_cast<long>(code),
                                                      formula.begin() + static_cast<long>(at + length))))
        return false;
    }
    at += length;
  }
  return true;
}

}  // namespace formula_test

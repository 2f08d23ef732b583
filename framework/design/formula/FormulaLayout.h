// The compiled formula layout: a 16-bit total length, then records {type, length, body};
// record bodies hold code, a sequence of items on a value stack. These functions step and
// check items and records in place, never reading past the bytes the caller holds.
#pragma once
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/formula_codes.h"
#include "rivov/status.h"

// Sizes of the layout (the platform's on-disk format).
enum : uint16_t {
  FORMULA_HEADER_SIZE = 2,   // the total-length word
  FORMULA_RECORD_HEAD = 4,   // record type and record length
  FORMULA_NAMED_HEAD = 6,    // record head and the name (or comment) length word
};

// Code items are stored at even sizes.
inline uint16_t RoundUpEven(uint32_t size) { return static_cast<uint16_t>((size + 1) & ~1u); }

// Code items. DecodeFormulaItem gives the item's size (not rounded) and stack effect from
// its first words; either output may be null. MSG_BAD_FORMULA_EXPRESSION_RECORD for an
// invalid item, MSG_BAD_FORMULA_EXPRESSION when the item does not fit in the `remaining`
// bytes of its code. The operation number is the low byte of the first word, or the second
// word of an extended item (a decoded item only).
KRVSTATUS DecodeFormulaItem(const uint8_t* item, uint32_t remaining, uint16_t* size, int* stackEffect);
uint16_t FormulaOperation(const uint8_t* item);
inline uint8_t FormulaOperandCount(const uint8_t* item) { return item[1]; }

// Code checks: the stack depth and item sizes of one record's code, and whether the code
// uses one of the date operations (the flag byte becomes 1).
KRVSTATUS CheckFormulaCode(const uint8_t* code, uint16_t length);
KRVSTATUS ScanFormulaCode(uint8_t* flag, const uint8_t* code, uint16_t length);

// The record walk. FindFirstFormulaRecord gives the body start (the first type-4 record,
// else the first record); NextFormulaRecord steps to the following record and answers
// MSG_FORMULA_RECORD_NOT_FOUND at the formula's end and MSG_BAD_FORMULA for a record that
// does not fit or cannot advance.
KRVSTATUS FindFirstFormulaRecord(const uint8_t* formula, const uint8_t** record);
KRVSTATUS NextFormulaRecord(const uint8_t* formula, const uint8_t** record);

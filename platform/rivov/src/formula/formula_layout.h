// Reading and writing the compiled formula layout: records inside a formula and code
// items inside a record, stepped with bounds checks so damaged bytes give a status.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/little_endian.h"
#include "rivov/formula_codes.h"
#include "rivov/types.h"

namespace rivov::formula {

// One record of a formula. `name` is set for named records; `code` (or the comment text
// for type 7) follows it.
struct FormulaRecord {
  uint16_t type = 0;
  std::span<const uint8_t> bytes;  // the whole record, head included
  std::string_view name;
  std::span<const uint8_t> code;
};

bool IsNamedRecord(uint16_t type);

// The records of a formula from its body start on (the first type-4 record, else the
// first record), in order; false when the header or a record is damaged.
bool ReadRecords(std::span<const uint8_t> formula, std::vector<FormulaRecord>* records);

// One code item.
struct FormulaItem {
  uint16_t operation = 0;  // low byte of the first word, or the second word when extended
  uint8_t operands = 0;    // high byte of the first word
  uint16_t size = 0;       // rounded up to even
  size_t offset = 0;       // from the start of the code
  std::span<const uint8_t> data;  // constant bytes: f64, time, text or name bytes
  uint16_t target = 0;     // jump, branch: the join offset (absolute within the code)
  uint16_t else_target = 0;  // branch: the else-part offset (absolute)
};

// Decodes the item at `offset`; false when it is invalid or does not fit.
bool DecodeItem(std::span<const uint8_t> code, size_t offset, FormulaItem* item);

// Code items: a number, a text or name constant (u16 length then bytes, padded), an
// 8- or 16-byte time constant, an operation with its operand count (extended from 256 on).
void EmitNumber(std::vector<uint8_t>* code, double value);
void EmitText(std::vector<uint8_t>* code, uint16_t kind, std::string_view bytes);
void EmitBytes(std::vector<uint8_t>* code, uint16_t kind, std::span<const uint8_t> bytes);
void EmitOperation(std::vector<uint8_t>* code, uint16_t operation, uint8_t operands);

// A record appended to a formula under construction (`formula` holds records only; the
// length word is put in front by FinishFormula). Named types get their name first.
void AppendRecord(std::vector<uint8_t>* formula, uint16_t type, std::string_view name,
                  std::span<const uint8_t> body);
// The formula with its length word; nullopt above 65535 bytes.
std::optional<std::vector<uint8_t>> FinishFormula(std::span<const uint8_t> records);

}  // namespace rivov::formula

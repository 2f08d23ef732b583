// Reading and writing the compiled formula layout.
#include "formula/formula_layout.h"

#include <cstring>

namespace rivov::formula {

// SplitRecord and AppendRecord both ask here whether a name precedes the code, which keeps reading
// and writing in step.
bool IsNamedRecord(uint16_t type) {
  return type == FORMULA_RECORD_TEMPORARY || type == FORMULA_RECORD_COLUMN ||
         type == FORMULA_RECORD_FIELD || type == FORMULA_RECORD_ENVIRONMENT ||
         type == FORMULA_RECORD_SUMMARY_ITEM;
}

namespace {

// Splits a record body into name and code (or comment text); false when it does not fit.
bool SplitRecord(FormulaRecord* record) {
  // Skips the type and length words; ReadRecords has already made sure that the record holds these
  // 4 bytes.
  const auto body = record->bytes.subspan(4);
  if (record->type == FORMULA_RECORD_MAIN || record->type == FORMULA_RECORD_EXPRESSION) {
    record->code = body;
    return true;
  }
  const bool named = IsNamedRecord(record->type);
  if (!named && record->type != FORMULA_RECORD_COMMENT) return true;  // opaque
  if (body.size() < 2) return false;
  const uint16_t n = ReadU16(body.data());
  if (body.size() < 2u + n) return false;
  const auto* text = reinterpret_cast<const char*>(body.data() + 2);
  // A name of odd length is followed by a pad byte: with n = 3 the code starts at 2 + 3 + 1 = 6.
  // If the body ends without that byte, the minimum keeps the start inside it and the code is
  // empty.
  const size_t code_start = std::min<size_t>(body.size(), 2u + n + (n & 1u));
  if (named) {
    record->name = std::string_view(text, n);
    record->code = body.subspan(code_start);
  } else {
    // Comment text goes into `code` without its pad byte, and `name` stays empty.
    record->code = body.subspan(2, n);
  }
  return true;
}

}  // namespace

// The records are views into `formula`, which must outlive them. On false, `records` may still
// hold those read before the bad one.
bool ReadRecords(std::span<const uint8_t> formula, std::vector<FormulaRecord>* records) {
  records->clear();
  if (formula.size() < 2) return false;
  const uint16_t total = ReadU16(formula.data());
  // The leading word counts itself, so 2 is a valid formula without records. Bytes after the total
  // are ignored.
  if (total < 2 || total > formula.size()) return false;
  formula = formula.first(total);
  size_t at = 2;
  bool body_started = false;
  while (at < formula.size()) {
    if (formula.size() - at < 4) return false;
    FormulaRecord record;
    record.type = ReadU16(&formula[at]);
    const uint16_t length = ReadU16(&formula[at + 2]);
    if (length < 4 || length > formula.size() - at) return false;  // also ends loops
    record.bytes = formula.subspan(at, length);
    if (!SplitRecord(&record)) return false;
    // Records before the first body-start marker are not read.
    if (record.type == FORMULA_RECORD_BODY_START && !body_started) {
      // The marker itself is then added as the first record; later markers are added like other
      // records and clear nothing.
      records->clear();
      body_started = true;
    }
    records->push_back(record);
    at += length;
  }
  return true;
}

// Decodes the one item at `offset`. The low byte of its first word is the operation and the high
// byte the operand count; adding item->size to the offset leads to the next item.
bool DecodeItem(std::span<const uint8_t> code, size_t offset, FormulaItem* item) {
  if (offset + 2 > code.size()) return false;
  const uint8_t* at = code.data() + offset;
  const uint16_t word = ReadU16(at);
  *item = FormulaItem{};
  item->offset = offset;
  item->operands = static_cast<uint8_t>(word >> 8);
  const uint8_t low = static_cast<uint8_t>(word);
  item->operation = low;
  size_t size = 2;
  // With operands the item is a call, so the low byte is not read as a constant or jump, and only
  // the extended form has a second word.
  if (item->operands != 0) {
    if (low == FORMULA_OP_EXTENDED) size = 4;
  } else {
    switch (low) {
      case FORMULA_ITEM_NUMBER:
      case FORMULA_ITEM_TIME: size = 10; break;
      case FORMULA_ITEM_TEXT:
      case FORMULA_ITEM_NAME:
        if (offset + 4 > code.size()) return false;
        size = 4u + ReadU16(at + 2);
        break;
      case FORMULA_ITEM_STATEMENT_END:
      case FORMULA_ITEM_NO_RESULT: size = 2; break;
      case FORMULA_ITEM_TIME_RANGE: size = 18; break;
      case FORMULA_OP_JUMP:
      case FORMULA_OP_EXTENDED: size = 4; break;
      case FORMULA_OP_BRANCH: size = 6; break;
      default:
        if (low >= FORMULA_ITEM_INVALID_FIRST && low <= FORMULA_ITEM_INVALID_LAST) return false;
    }
  }
  // Items fill whole words: a text of 3 bytes has size 7 and takes 8, and the pad byte must be
  // present too. `data` is cut with the unrounded size and leaves it out.
  const size_t even = size + (size & 1u);
  // This check must come before the reads below, which rely on the whole item lying inside the
  // code.
  if (offset + even > code.size()) return false;
  if (low == FORMULA_OP_EXTENDED) {
    // Constants and jumps have their own items: an extended item never names them.
    item->operation = ReadU16(at + 2);
    if (item->operation < 32 || item->operation == FORMULA_OP_JUMP || item->operation == FORMULA_OP_BRANCH)
      return false;
  }
  if (item->operands == 0) {
    switch (low) {
      case FORMULA_ITEM_NUMBER:
      case FORMULA_ITEM_TIME:
      case FORMULA_ITEM_TIME_RANGE: item->data = code.subspan(offset + 2, size - 2); break;
      case FORMULA_ITEM_TEXT:
      case FORMULA_ITEM_NAME: item->data = code.subspan(offset + 4, size - 4); break;
      case FORMULA_OP_JUMP:
        item->target = static_cast<uint16_t>(offset + ReadU16(at + 2));
        break;
      case FORMULA_OP_BRANCH:
        // The first distance counts from the start of the item, the second from its own word, 4
        // bytes in. At offset 10, distances 6 and 20 give targets 16 and 34.
        item->target = static_cast<uint16_t>(offset + ReadU16(at + 2));
        item->else_target = static_cast<uint16_t>(offset + 4 + ReadU16(at + 4));
        break;
      default: break;
    }
  }
  item->size = static_cast<uint16_t>(even);
  return true;
}

namespace {

// Tests the size of the whole buffer, so an item or record is padded rightly only if it began at
// an even offset.
void PadToEven(std::vector<uint8_t>* out) {
  if (out->size() & 1u) out->push_back(0);
}

}  // namespace

void EmitNumber(std::vector<uint8_t>* code, double value) {
  uint8_t bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  EmitBytes(code, FORMULA_ITEM_NUMBER, bytes);
}

// The stored length leaves out the pad byte, as DecodeItem expects. It has 16 bits, so `bytes`
// must not exceed 65535.
void EmitText(std::vector<uint8_t>* code, uint16_t kind, std::string_view bytes) {
  AppendU16(code, kind);
  AppendU16(code, static_cast<uint16_t>(bytes.size()));
  code->insert(code->end(), bytes.begin(), bytes.end());
  PadToEven(code);
}

// Writes neither a length nor padding: the reader knows the size from `kind`, so `bytes` must have
// exactly that size, such as 8 for a number.
void EmitBytes(std::vector<uint8_t>* code, uint16_t kind, std::span<const uint8_t> bytes) {
  AppendU16(code, kind);
  code->insert(code->end(), bytes.begin(), bytes.end());
}

void EmitOperation(std::vector<uint8_t>* code, uint16_t operation, uint8_t operands) {
  const uint16_t head = static_cast<uint16_t>(operands << 8);
  // Extended numbers go in a word of their own after the marker. The marker's own number must take
  // this form as well, since alone it would be read as the start of an extended item.
  if (operation >= FORMULA_OP_EXTENDED_FIRST || operation == FORMULA_OP_EXTENDED) {
    AppendU16(code, head | FORMULA_OP_EXTENDED);
    AppendU16(code, operation);
  } else {
    AppendU16(code, head | operation);
  }
}

void AppendRecord(std::vector<uint8_t>* formula, uint16_t type, std::string_view name,
                  std::span<const uint8_t> body) {
  const size_t start = formula->size();
  AppendU16(formula, type);
  // Holds the place of the length, which is known only once the name, body and padding are
  // written.
  AppendU16(formula, 0);
  if (IsNamedRecord(type) || type == FORMULA_RECORD_COMMENT) {
    AppendU16(formula, static_cast<uint16_t>(name.size()));
    formula->insert(formula->end(), name.begin(), name.end());
    PadToEven(formula);
  }
  formula->insert(formula->end(), body.begin(), body.end());
  PadToEven(formula);
  const size_t length = formula->size() - start;
  // The length includes the 4-byte header: a 3-byte name and 4 bytes of code give 4 + 2 + 3 + 1 +
  // 4 = 14. One too large for 16 bits is stored as 0, which ReadRecords refuses.
  PutU16(formula, start + 2, static_cast<uint16_t>(length > 0xFFFF ? 0 : length));
}

std::optional<std::vector<uint8_t>> FinishFormula(std::span<const uint8_t> records) {
  // The total includes its own word, so the records may take at most 65533 bytes.
  if (records.size() + 2 > 0xFFFF) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(records.size() + 2);
  AppendU16(&out, static_cast<uint16_t>(records.size() + 2));
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace rivov::formula

// Stepping and checking code items and records of a compiled formula.
#include "design/formula/FormulaLayout.h"

namespace {

// Operations whose use ScanFormulaCode reports: the date and time functions.
constexpr uint16_t kDateOperations[] = {
    FORMULA_FN_NOW,    FORMULA_FN_TODAY,  FORMULA_FN_YESTERDAY, FORMULA_FN_TOMORROW, FORMULA_FN_YEAR,
    FORMULA_FN_MONTH,  FORMULA_FN_DAY,    FORMULA_FN_WEEKDAY,   FORMULA_FN_HOUR,     FORMULA_FN_MINUTE,
    FORMULA_FN_SECOND, FORMULA_FN_DATE,   FORMULA_FN_TIME,      FORMULA_FN_ADJUST,   FORMULA_FN_TEXTTOTIME,
    FORMULA_FN_CREATED, FORMULA_FN_MODIFIED, FORMULA_FN_ACCESSED, FORMULA_FN_TIMEMERGE,
};

bool IsDateOperation(uint16_t operation) {
  for (uint16_t date : kDateOperations)
    if (date == operation) return true;
  return false;
}

// Size and stack effect of an item without operands, by its low byte.
KRVSTATUS DecodePlainItem(const uint8_t* item, uint32_t remaining, uint32_t* size, int* effect) {
  const uint8_t low = item[0];
  *effect = 1;
  switch (low) {
    case FORMULA_ITEM_NUMBER:
    case FORMULA_ITEM_TIME: *size = 10; return 0;
    case FORMULA_ITEM_TEXT:
    case FORMULA_ITEM_NAME:
      if (remaining < 4) return MSG_BAD_FORMULA_EXPRESSION;
      *size = 4u + ReadLittleWord(item + 2);
      return 0;
    case FORMULA_ITEM_STATEMENT_END:
    case FORMULA_ITEM_NO_RESULT: *size = 2; *effect = 0; return 0;
    case FORMULA_ITEM_TIME_RANGE: *size = 18; return 0;
    case FORMULA_OP_JUMP: *size = 4; *effect = 0; return 0;
    case FORMULA_OP_BRANCH: *size = 6; *effect = 0; return 0;
    case FORMULA_OP_EXTENDED: *size = 4; return 0;
    default:
      *size = 2;
      if (low >= FORMULA_ITEM_INVALID_FIRST && low <= FORMULA_ITEM_INVALID_LAST) {
        *effect = 0;
        return MSG_BAD_FORMULA_EXPRESSION_RECORD;
      }
      return 0;
  }
}

// The record at `at` fits when its head and its whole length end at or before `end`; a
// length below the head cannot advance a walk and counts as not fitting.
bool RecordFits(const uint8_t* at, const uint8_t* end) {
  if (end - at < FORMULA_RECORD_HEAD) return false;
  const uint16_t length = ReadLittleWord(at + 2);
  return length >= FORMULA_RECORD_HEAD && length <= end - at;
}

// The formula's end, or null when its length word cannot hold even itself.
const uint8_t* FormulaEnd(const uint8_t* formula) {
  const uint16_t total = ReadLittleWord(formula);
  return total < FORMULA_HEADER_SIZE ? nullptr : formula + total;
}

}  // namespace

KRVSTATUS DecodeFormulaItem(const uint8_t* item, uint32_t remaining, uint16_t* size, int* stackEffect) {
  if (remaining < 2) return MSG_BAD_FORMULA_EXPRESSION;
  uint32_t itemSize = 2;
  int effect = 0;
  KRVSTATUS status = 0;
  if (const uint8_t operands = FormulaOperandCount(item); operands != 0) {
    itemSize = item[0] == FORMULA_OP_EXTENDED ? 4 : 2;
    effect = 1 - operands;
  } else {
    status = DecodePlainItem(item, remaining, &itemSize, &effect);
  }
  if (status == 0 && itemSize > remaining) status = MSG_BAD_FORMULA_EXPRESSION;
  if (size) *size = static_cast<uint16_t>(itemSize);
  if (stackEffect) *stackEffect = effect;
  return status;
}

uint16_t FormulaOperation(const uint8_t* item) {
  return item[0] == FORMULA_OP_EXTENDED ? ReadLittleWord(item + 2) : item[0];
}

KRVSTATUS CheckFormulaCode(const uint8_t* code, uint16_t length) {
  int depth = 0;
  uint32_t position = 0;
  while (position < length) {
    uint16_t size = 0;
    int effect = 0;
    if (KRVSTATUS status = DecodeFormulaItem(code + position, length - position, &size, &effect)) return status;
    depth += effect;
    position += RoundUpEven(size);
    if (depth <= 0) return MSG_FORMULA_STACK_UNDERFLOW;
  }
  if (position != length) return MSG_BAD_FORMULA_EXPRESSION;
  if (depth <= 0) return MSG_FORMULA_STACK_UNDERFLOW;
  if (depth > 1) return MSG_FORMULA_STACK_OVERFLOW;
  return 0;
}

KRVSTATUS ScanFormulaCode(uint8_t* flag, const uint8_t* code, uint16_t length) {
  *flag = 0;
  uint32_t position = 0;
  while (position < length) {
    uint16_t size = 0;
    if (KRVSTATUS status = DecodeFormulaItem(code + position, length - position, &size, nullptr)) return status;
    if (IsDateOperation(FormulaOperation(code + position))) {
      *flag = 1;
      return 0;
    }
    position += RoundUpEven(size);
  }
  return 0;
}

KRVSTATUS FindFirstFormulaRecord(const uint8_t* formula, const uint8_t** record) {
  const uint8_t* end = FormulaEnd(formula);
  if (!end) return MSG_BAD_FORMULA;
  const uint8_t* first = formula + FORMULA_HEADER_SIZE;
  *record = first;
  if (first == end) return MSG_FORMULA_RECORD_NOT_FOUND;
  for (const uint8_t* at = first; RecordFits(at, end);) {
    if (ReadLittleWord(at) == FORMULA_RECORD_BODY_START) {
      *record = at;
      break;
    }
    at += ReadLittleWord(at + 2);
    if (at == end) break;
  }
  return RecordFits(*record, end) ? 0 : MSG_BAD_FORMULA;
}

KRVSTATUS NextFormulaRecord(const uint8_t* formula, const uint8_t** record) {
  const uint8_t* end = FormulaEnd(formula);
  if (!end || !RecordFits(*record, end)) return MSG_BAD_FORMULA;
  const uint8_t* next = *record + ReadLittleWord(*record + 2);
  if (next == end) return MSG_FORMULA_RECORD_NOT_FOUND;
  if (!RecordFits(next, end)) return MSG_BAD_FORMULA;
  *record = next;
  return 0;
}

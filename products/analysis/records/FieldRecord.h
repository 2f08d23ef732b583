// FieldRecord: a field record (kind -118) read for the analyzers: its fixed part and the six
// parts after it (formulas, name, description, text values), and the field's kind word. A
// part that does not lie inside the record is empty, and so is every part after it.
#pragma once
#include <cstdint>
#include <span>

#include "richtext/buffer/RecordReader.h"

class CKRVCDRecord;

// Field flags (the platform's values).
enum : uint16_t {
  FIELD_AUTHORS = 0x0001,
  FIELD_EDITABLE = 0x0002,
  FIELD_NAMES = 0x0004,
  FIELD_COMPOSED = 0x0008,
  FIELD_READERS = 0x0010,
  FIELD_SECTION_FLAG = 0x0020,
  FIELD_NO_TAB = 0x0040,
  FIELD_NEW_FLAGS = 0x0080,
  FIELD_COMPUTED = 0x0100,
  FIELD_KEYWORDS = 0x0200,
  FIELD_SHARED_REF = 0x0800,
  FIELD_CHECKBOX = 0x4000,
  FIELD_RADIO = 0x8000,
  FIELD_KEYWORD_UI = 0xC000,
  // Older flags keep only these bits.
  FIELD_OLD_FLAGS_KEPT = 0xFF8A,
};

// The next `length` bytes of the cursor; empty for 0, and once the cursor has failed.
std::span<const uint8_t> NextPart(CKRVRecordReader& cursor, uint32_t length);

struct FieldRecord {
  uint16_t flags = 0, dataType = 0, delimiters = 0, tabOrder = 0;
  uint32_t numberFormat = 0, timeFormat = 0, fontId = 0;
  std::span<const uint8_t> defaultValue, translation, validation, name, description, textValues;
  bool whole = false;  // the fixed part and every part lie inside the record

  explicit FieldRecord(const CKRVCDRecord& record);
};

// "Editable", "Computed", "CFD" (computed for display) or "CWC" (computed when composed).
const char* FieldKindWord(uint16_t flags);

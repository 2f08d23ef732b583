// A form's field record read part by part through the checked reader: its flags and data
// type, its three formulas, the name and the text value (keyword choices or their formula).
// The link checks read field records only through it.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// Bits of the field record's own flags word that the field checks read (the platform's
// values, stored in every field record).
enum : uint16_t {
  FIELD_FLAG_AUTHORS = 0x0001,
  FIELD_FLAG_NAMES = 0x0004,
  FIELD_FLAG_STORED_DEFAULT = 0x0008,
  FIELD_FLAG_READERS = 0x0010,
  FIELD_FLAG_SECTION = 0x0020,
  FIELD_FLAG_COMPUTED = 0x0100,
  FIELD_FLAG_KEYWORDS = 0x0200,
  FIELD_FLAG_SHARED_REFERENCE = 0x0800,
  FIELD_FLAG_PROTECTED = 0x2000,
  FIELD_FLAG_NEW_VALUES = 0xC000,  // both bits: the user may add choices
};

// The parts point into the record's bytes, which must outlive them.
struct FieldRecordParts {
  uint16_t flags = 0;
  uint16_t dataType = 0;
  const uint8_t* defaultValue = nullptr;
  uint16_t defaultLength = 0;
  const uint8_t* translation = nullptr;
  uint16_t translationLength = 0;
  const uint8_t* validation = nullptr;
  uint16_t validationLength = 0;
  CKRVString name;
  const uint8_t* textValue = nullptr;
  uint16_t textValueLength = 0;

  // Computed for display: computed, and its value not stored as a default.
  bool IsComputedForDisplay() const {
    return (flags & FIELD_FLAG_COMPUTED) && !(flags & FIELD_FLAG_STORED_DEFAULT);
  }
};

// False when the record is shorter than its fixed part or than the parts it states.
bool ReadFieldRecordParts(const void* record, uint32_t length, FieldRecordParts* parts);

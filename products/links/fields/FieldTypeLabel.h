// The label of a field's or an item's type in the field check's difference texts: by the
// platform data type and, for text, by the security and keyword flags.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// Flags of a field map entry beyond the platform's item flags: a protected field, computed
// for display, keywords and a controlled-access section (authors, names and readers use
// the item flags' own bits).
enum : uint16_t {
  FIELD_TYPE_AUTHORS = 0x0020,
  FIELD_TYPE_NAMES = 0x0040,
  FIELD_TYPE_READERS = 0x0400,
  FIELD_TYPE_PROTECTED = 0x0002,
  FIELD_TYPE_COMPUTED_FOR_DISPLAY = 0x2000,
  FIELD_TYPE_KEYWORDS = 0x4000,
  FIELD_TYPE_SECTION = 0x8000,
};
// The authors data type of form fields, stored in a field map as text with authors and names.
constexpr uint16_t FIELD_DATA_TYPE_AUTHORS = 1792;

CKRVString FieldTypeLabel(uint16_t type, uint16_t flags);

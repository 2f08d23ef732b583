// The fixed layout of the hotspot records: the hotspot begin (its type, flags and the length
// of the data after it) and an active object's description with its parameters and storage
// links. The rewrite, the composite's normalisations, the writer and the printers read it.
#pragma once
#include <cstdint>

#include "rivov/ods.h"

// Memory form (packed like the stored form) of structure type 230, and where its fields
// stand in the stored record.
#pragma pack(push, 1)
struct ODS_HOTSPOT_BEGIN_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t Type;
  uint32_t Flags;
  uint16_t DataLength;
};
#pragma pack(pop)
enum : uint16_t {
  HOTSPOT_TYPE_OFFSET = 4,
  HOTSPOT_FLAGS_OFFSET = 6,         // 32-bit
  HOTSPOT_DATA_LENGTH_OFFSET = 10,  // the data follows the fixed part
  HOTSPOT_FIXED_LENGTH = 12,
};

// Hotspot types (values stored in records).
enum : uint16_t {
  HOTSPOT_POPUP = 1,
  HOTSPOT_HOT_REGION = 2,
  HOTSPOT_BUTTON = 3,
  HOTSPOT_FILE = 4,
  HOTSPOT_LINK = 11,
  HOTSPOT_SECTION = 13,
  HOTSPOT_SUBFORM = 14,
  HOTSPOT_ACTIVE_OBJECT = 15,
  HOTSPOT_EMBEDDED_VIEW = 19,
  HOTSPOT_EMBEDDED_NAVIGATOR = 21,
  HOTSPOT_MOUSEOVER = 22,
  HOTSPOT_EMBEDDED_OUTLINE = 27,
};
// Hotspot flags that say what the data is, and that a signature follows it.
enum : uint32_t {
  HOTSPOT_FORMULA = 0x00000010,
  HOTSPOT_CANNED_ACTION = 0x00000080,
  HOTSPOT_SCRIPT = 0x00000100,
  HOTSPOT_URL = 0x00001000,
  HOTSPOT_SIGNED = 0x00010000,
};

// An active object's description (raw type 516) at the start of its hotspot's data: its object
// type, its four texts' lengths (URL, codebase, code name, object name, in stored order) and
// its counts. Then the texts, the parameters (raw type 517: the name's and the formula's
// lengths) and the storage links (raw type 518: the link's length, its type).
enum : uint16_t {
  ODS_ACTIVE_OBJECT = 516,
  ACTIVE_OBJECT_LENGTH = 52,
  ACTIVE_OBJECT_VERSION = 0,
  ACTIVE_OBJECT_TYPE = 2,
  ACTIVE_OBJECT_FLAGS = 4,          // 32-bit
  ACTIVE_OBJECT_WIDTH_UNITS = 8,    // byte
  ACTIVE_OBJECT_HEIGHT_UNITS = 9,   // byte
  ACTIVE_OBJECT_WIDTH = 10,         // 32-bit
  ACTIVE_OBJECT_HEIGHT = 14,        // 32-bit
  ACTIVE_OBJECT_SPACE_UNITS = 18,
  ACTIVE_OBJECT_H_SPACE = 20,
  ACTIVE_OBJECT_V_SPACE = 22,
  ACTIVE_OBJECT_TEXT_LENGTHS = 24,  // four 16-bit lengths
  ACTIVE_OBJECT_STORAGE_LINK_COUNT = 32,
  ACTIVE_OBJECT_PARAMETER_COUNT = 34,
  ACTIVE_OBJECT_RESERVED = 36,      // 16 bytes
  ODS_ACTIVE_PARAMETER = 517,
  ACTIVE_PARAMETER_LENGTH = 6,
  ACTIVE_PARAMETER_NAME_LENGTH = 0,
  ACTIVE_PARAMETER_FORMULA_LENGTH = 2,
  ODS_ACTIVE_STORAGE_LINK = 518,
  ACTIVE_STORAGE_LINK_LENGTH = 8,
  ACTIVE_STORAGE_LINK_TEXT_LENGTH = 0,
  ACTIVE_STORAGE_LINK_TYPE = 2,
};

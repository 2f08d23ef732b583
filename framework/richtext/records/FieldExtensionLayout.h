// The fixed layout of the records that extend a field: the dialog-list lookup, the second
// extension with its number, currency and date/time display, the hint and the data-connection
// names. The rewrites, the render tree and the printers read the same offsets.
#pragma once
#include <cstdint>

#include "rivov/ods.h"

// Memory form (packed like the stored form) of structure type 342, and where its fields
// stand: the database and view names follow the fixed part, then, with the HTML attributes
// bit of Flags2, a length word, a type word and the attributes.
#pragma pack(push, 1)
struct ODS_EXTENDED_FIELD_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t Flags1;
  uint32_t Flags2;
  uint16_t EntryHelper;
  uint16_t DatabaseNameLength;
  uint16_t ViewNameLength;
  uint16_t ColumnNumber;
};
#pragma pack(pop)
enum : uint16_t {
  EXTENDED_FIELD_FLAGS1 = 4,
  EXTENDED_FIELD_FLAGS2 = 8,
  EXTENDED_FIELD_HELPER = 12,
  EXTENDED_FIELD_DATABASE_LENGTH = 14,
  EXTENDED_FIELD_VIEW_LENGTH = 16,
  EXTENDED_FIELD_COLUMN = 18,
};
enum : uint32_t { EXTENDED_FIELD_HTML_ATTRIBUTES = 0x02 };

// The second extension (raw type 672, 80 bytes). Eight short texts follow the fixed part
// first, each as long as one byte says: the decimal, thousands, negative and currency symbols
// (the low byte of a 32-bit field) and the three date and one time separators. Then the four
// parts of the 16-bit lengths below, in this order: the input-enabled formula, the contact
// list's group label, the thumbnail's file name and the online name formula.
enum : uint16_t {
  ODS_FIELD_EXT2 = 672,
  FIELD_EXT2_LENGTH = 80,
  EXT2_NUMERIC_PREFERENCES = 4,
  EXT2_NUMERIC_FLAGS = 5,
  EXT2_DECIMAL = 6,
  EXT2_THOUSANDS = 10,
  EXT2_NEGATIVE = 14,
  EXT2_MILLI_GROUP = 18,
  EXT2_VERTICAL_SPACING = 20,
  EXT2_HORIZONTAL_SPACING = 22,
  EXT2_FIRST_FIELD_LIMIT = 26,
  EXT2_CURRENCY_PREFERENCES = 28,
  EXT2_CURRENCY_TYPE = 29,
  EXT2_CURRENCY_FLAGS = 30,
  EXT2_CURRENCY_SYMBOL = 31,
  EXT2_ISO_COUNTRY = 35,               // 32-bit
  EXT2_THUMBNAIL_WIDTH = 39,
  EXT2_THUMBNAIL_HEIGHT = 41,
  EXT2_THUMBNAIL_NAME = 43,
  EXT2_IM_ONLINE = 45,
  EXT2_DATE_TIME_PREFERENCES = 47,
  EXT2_DATE_TIME_FLAGS = 48,           // 32-bit
  EXT2_DATE_TIME_FLAGS_2 = 52,         // 32-bit
  EXT2_DAY_OF_WEEK = 56,
  EXT2_YEAR = 57,
  EXT2_MONTH = 58,
  EXT2_DAY = 59,
  EXT2_SEPARATORS = 60,                // four bytes
  EXT2_SHOW_DATE = 64,
  EXT2_DATE_SPECIAL = 65,
  EXT2_SHOW_TIME = 66,
  EXT2_TIME_ZONE = 67,
  EXT2_EC_FLAGS = 72,
  EXT2_CHARACTERS = 74,
  EXT2_INPUT_ENABLED = 76,
  EXT2_CONTACT_LIST = 78,
};

// The hint (raw type 742): the hint's length and its flags; the data connection (raw type
// 767): its flags, then the three names' lengths (external field, metadata object, data
// connection resource).
enum : uint16_t {
  ODS_FIELD_HINT = 742,
  FIELD_HINT_LENGTH = 4,
  FIELD_HINT_FLAGS = 6,
  ODS_DECS_FIELD = 767,
  DECS_FIELD_FLAGS = 4,
  DECS_FIELD_LENGTHS = 6,
};
// Hint flags: the hint is the light help text of a rich-text field.
enum : uint16_t { FIELD_HINT_RICH_TEXT_LIGHT = 0x0001 };

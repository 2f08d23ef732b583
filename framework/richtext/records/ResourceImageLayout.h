// The fixed layout of the resource (link) records and of the image records around them: the
// resource with its hints and main part, the native image, the image header and its
// segments, and an image map's element, target and areas. The link rewrite and the printers
// read the same offsets.
#pragma once
#include <cstdint>

// The resource (raw type 631, 26 bytes): the server and file hints follow the fixed part,
// then the main part (after its prefix for a link or a named element). Stored records depend
// on these offsets.
enum : uint16_t {
  ODS_RESOURCE = 631,
  RESOURCE_FIXED_LENGTH = 26,
  RESOURCE_FLAGS = 4,               // 32-bit
  RESOURCE_TYPE = 8,
  RESOURCE_CLASS = 10,
  RESOURCE_MAIN_LENGTH = 12,
  RESOURCE_SERVER_HINT_LENGTH = 14,
  RESOURCE_FILE_HINT_LENGTH = 16,
  RESOURCE_RESERVED = 18,           // 8 bytes
};
// Resource flags: the main part is compiled formula code; a link is held inline.
enum : uint32_t { RESOURCE_MAIN_IS_FORMULA = 0x1, RESOURCE_LINK_INLINE = 0x2 };
// Resource types (any other carries its main part unchanged), and the sizes of the prefix
// before the main part: an inline link, a link reference, a database replica id.
enum : uint16_t {
  RESOURCE_TYPE_URL = 1,
  RESOURCE_TYPE_LINK = 2,
  RESOURCE_TYPE_NAMED_ELEMENT = 3,
  RESOURCE_TYPE_FORMULA = 5,
  RESOURCE_INLINE_LINK_SIZE = 40,
  RESOURCE_LINK_REFERENCE_SIZE = 2,
  RESOURCE_REPLICA_ID_SIZE = 8,
};

// Images (long header): the native image (24 bytes, its URL after it) and the image header
// (28 bytes) share their type, width and height; an image segment (10 bytes) holds its data.
enum : uint16_t {
  NATIVE_IMAGE_FIXED_LENGTH = 24,
  IMAGE_HEADER_FIXED_LENGTH = 28,
  IMAGE_TYPE = 6,
  IMAGE_WIDTH = 8,
  IMAGE_HEIGHT = 10,
  NATIVE_IMAGE_URL_LENGTH = 12,
  NATIVE_IMAGE_FLAGS = 16,          // 32-bit
  NATIVE_IMAGE_RESERVED = 20,       // 32-bit
  IMAGE_HEADER_DATA_SIZE = 12,      // 32-bit
  IMAGE_HEADER_SEGMENT_COUNT = 16,  // 32-bit
  IMAGE_HEADER_FLAGS = 20,          // 32-bit
  IMAGE_HEADER_RESERVED = 24,       // 32-bit
  IMAGE_SEGMENT_FIXED_LENGTH = 10,
  IMAGE_SEGMENT_DATA_SIZE = 6,
  IMAGE_SEGMENT_SIZE = 8,
};

// An image map (word header): its element (raw type 632, 34 bytes, the map's name after
// it), a target (raw type 629, 12 bytes, a formula or a text after it; a double-click's
// target has its own signature) and its areas (30 bytes, a rectangle, circle or counted
// points after them). Stored records depend on these offsets.
enum : uint16_t {
  ODS_MAP_ELEMENT = 632,
  MAP_ELEMENT_FIXED_LENGTH = 34,
  MAP_ELEMENT_FLAGS = 4,            // 32-bit
  MAP_ELEMENT_NAME_LENGTH = 8,
  MAP_ELEMENT_RESERVED = 18,        // 16 bytes
  ODS_TARGET = 629,
  TARGET_FIXED_LENGTH = 12,
  TARGET_LENGTH = 4,
  TARGET_FLAGS = 6,
  TARGET_RESERVED = 8,              // 32-bit
  TARGET_DOUBLE_CLICK_SIGNATURE = 0xFF75,
  AREA_FIXED_LENGTH = 30,
  AREA_FLAGS = 4,                   // 32-bit
  AREA_SHAPE = 8,
  AREA_TAB_INDEX = 10,
  AREA_ACCESS_KEY = 12,
  AREA_RESERVED = 14,               // 16 bytes
};
// Target flags, and area shapes (a default area has no data).
enum : uint16_t { TARGET_IS_FORMULA = 0x0001 };
enum : uint16_t { AREA_SHAPE_RECT = 1, AREA_SHAPE_CIRCLE = 2, AREA_SHAPE_POLYGON = 3, AREA_SHAPE_DEFAULT = 4 };

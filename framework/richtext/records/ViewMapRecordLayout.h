// The fixed layout of the navigator (view-map) records: the drawn shapes with their name and
// label, the action shapes with their action string and extra data, and the dataset with its
// shape defaults and initial view. The rewrites and the printers read the same offsets.
#pragma once
#include <cstdint>

// Every drawn shape, after its header (2 bytes in the byte-length form, 4 in the word-length
// form): its rectangle of four signed 32-bit values, then these; the name and the label
// follow the fixed part. The polygon and polyline of the word form are raw types.
enum : uint16_t {
  VIEWMAP_SHAPE_RECT = 0,
  VIEWMAP_SHAPE_FLAGS = 16,
  VIEWMAP_SHAPE_NAME_LENGTH = 18,
  VIEWMAP_SHAPE_LABEL_LENGTH = 20,
  VIEWMAP_SHAPE_FONT = 22,          // 32-bit
  VIEWMAP_SHAPE_TEXT_COLOR = 26,
  VIEWMAP_SHAPE_ALIGNMENT = 28,
  VIEWMAP_SHAPE_WORD_WRAP = 30,
  VIEWMAP_SHAPE_SPARE = 32,         // four 32-bit words
  VIEWMAP_SHAPE_CORE_LENGTH = 48,   // the shape's own style follows
  ODS_VIEWMAP_POLYGON = 551,
  VIEWMAP_POLYGON_LENGTH = 82,
  ODS_VIEWMAP_POLYLINE = 552,
  VIEWMAP_POLYLINE_LENGTH = 76,
};

// An action shape (structure type 325, word header): the action string and the extra data
// (a script's compiled code) follow the fixed part, in this order.
enum : uint16_t {
  VIEWMAP_ACTION_TOUCHED = 4,
  VIEWMAP_ACTION_CLICKED = 6,
  VIEWMAP_ACTION_OUTLINE_COLOR = 8,
  VIEWMAP_ACTION_FILL_COLOR = 10,
  VIEWMAP_ACTION_TYPE = 12,
  VIEWMAP_ACTION_STRING_LENGTH = 14,
  VIEWMAP_ACTION_OUTLINE_WIDTH = 16,
  VIEWMAP_ACTION_LINE_STYLE = 18,
  VIEWMAP_ACTION_LINK = 20,          // a 40-byte note link
  VIEWMAP_ACTION_EXTRA_LENGTH = 60,
  VIEWMAP_ACTION_DESIGN_TYPE = 62,
  VIEWMAP_ACTION_SPARE = 64,         // two 32-bit words
};
// Action types: what the action string is.
enum : uint16_t {
  VIEWMAP_OPEN_VIEW = 1,
  VIEWMAP_OPEN_NAVIGATOR = 2,
  VIEWMAP_ALIAS_FOLDER = 3,
  VIEWMAP_RUN_SCRIPT = 5,
  VIEWMAP_RUN_FORMULA = 6,
  VIEWMAP_OPEN_URL = 8,
};

// The dataset (structure type 347, word header): its settings, six groups of shape defaults
// and the initial view or folder's name after the fixed part.
enum : uint16_t {
  VIEWMAP_DATASET_VERSION = 4,
  VIEWMAP_DATASET_VIEW_NAME_LENGTH = 6,
  VIEWMAP_DATASET_GRID_SIZE = 8,
  VIEWMAP_DATASET_FLAGS = 10,
  VIEWMAP_DATASET_AUTO_ADJUST = 12,
  VIEWMAP_DATASET_BACKGROUND = 14,
  VIEWMAP_DATASET_SHAPE_DEFAULTS = 80,
  VIEWMAP_DATASET_LINE_DEFAULTS = 108,
  VIEWMAP_DATASET_REGION_DEFAULTS = 132,
  VIEWMAP_DATASET_BUTTON_DEFAULTS = 144,
  VIEWMAP_DATASET_BITMAP_DEFAULTS = 172,
  VIEWMAP_DATASET_TEXTBOX_DEFAULTS = 184,
  VIEWMAP_DATASET_PALETTE_ENTRIES = 212,
  VIEWMAP_DATASET_DESIGN_TYPE = 214,
  VIEWMAP_DATASET_BACKGROUND_VALUE = 216,  // colour group
  VIEWMAP_DATASET_SPARE = 222,             // fourteen 32-bit words
};

// Drawn shapes by signature (the byte of a byte-header record, the word of the others):
// their structure type (types above 471 are raw, the platform's otherwise), their header
// form and the location code of the entry their rewrite pushes.
struct ViewMapShapeLayout {
  int16_t kind;
  uint16_t type;
  bool byteHeader;
  int32_t locationCode;
};
// The layout of a shape record's kind; null for a record that is no drawn shape.
const ViewMapShapeLayout* FindViewMapShape(int16_t kind);

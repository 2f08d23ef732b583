// RecordKinds: the kinds of the rich-text records the analysis reads, each named once. The
// values are the platform's record signatures (signed 16-bit), stored in every rich-text
// item, so stored items depend on them. Kinds the composite itself reads keep their names
// from ItemComposite.h (CD_KIND_PARAGRAPH, CD_KIND_TEXT, CD_KIND_FIELD, CD_KIND_HOTSPOT_*,
// CD_KIND_BEGIN, CD_KIND_END, CD_KIND_EVENT*, CD_KIND_BLOB_PART*, CD_KIND_EMBEDDED_VIEW,
// CD_KIND_EMBEDDED_EXTRA_INFO, CD_KIND_ACTION, CD_KIND_LSOBJECT).
#pragma once
#include <cstdint>

#include "design/itemvalues/ItemComposite.h"

enum : int16_t {
  // Documents and frames: a form's document record, frameset and frame records.
  CD_KIND_DOCUMENT = 134,
  CD_KIND_FRAMESET = -16,
  CD_KIND_FRAME = -15,

  // Paragraph formats, styles, fonts and pass-through HTML.
  CD_KIND_PARAGRAPH_HIDE = -69,
  CD_KIND_PARAGRAPH_FORMULA_REFERENCE = 188,
  CD_KIND_STYLE_NAME = 166,
  CD_KIND_FONT_TABLE = -117,
  CD_KIND_INLINE = -141,
  CD_KIND_HTML_BEGIN = -52,
  CD_KIND_HTML_END = -51,

  // Fields: the records after a field record.
  CD_KIND_EXTENDED_FIELD = -80,
  CD_KIND_SECOND_EXTENDED_FIELD = -2,
  CD_KIND_EMBEDDED_CONTROL = -9,
  CD_KIND_FIELD_HINT = -23,
  CD_KIND_DATA_FLAGS = 98,
  CD_KIND_DATA_SOURCE = -147,
  CD_KIND_KEYWORD = -113,

  // Hotspot ends of older versions, buttons, section bars, actions and auto-launch.
  CD_KIND_HOTSPOT_END_V3 = 170,
  CD_KIND_HOTSPOT_END_V5 = 127,
  CD_KIND_BUTTON = -85,
  CD_KIND_SECTION_BAR = -84,
  CD_KIND_ACTION_EXTENSION = -162,
  CD_KIND_ACTION_LANGUAGE_ENTRY = -161,
  CD_KIND_ACTION_BAR_EXTENSION = 189,
  CD_KIND_ACTION_BAR_COLOURS = -135,
  CD_KIND_AUTO_LAUNCH = -65,

  // Targets, links and references to named resources.
  CD_KIND_TARGET = -14,
  CD_KIND_DOUBLE_CLICK_TARGET = -139,
  CD_KIND_LINK_2 = -111,
  CD_KIND_LINK_EXPORT_2 = -110,
  CD_KIND_LINK_COLOURS = -137,
  CD_KIND_RESOURCE = -10,
  CD_KIND_RESOURCE_V6 = -143,
  CD_KIND_RESOURCE_LINK = -136,

  // HTML attributes, alternate text, borders and colours of the element before them.
  CD_KIND_ID_NAME = -134,
  CD_KIND_CELL_ID_NAME = -133,
  CD_KIND_ALT_TEXT = -54,
  CD_KIND_ALT_TEXT_V5 = -8,
  CD_KIND_HTML_FORMULA = -50,
  CD_KIND_BORDER = -4,
  CD_KIND_BORDER_2 = -153,
  CD_KIND_COLOUR = 210,
  CD_KIND_BACKGROUND_COLOUR = 114,

  // Layers and layout regions.
  CD_KIND_LAYER = 108,
  CD_KIND_LAYER_BACKGROUND = 99,
  CD_KIND_BOX_SIZE = 106,
  CD_KIND_POSITION = 107,
  CD_KIND_LAYOUT_BEGIN = 183,
  CD_KIND_LAYOUT_TEXT = 184,
  CD_KIND_LAYOUT_END = 185,
  CD_KIND_LAYOUT_FIELD = 186,
  CD_KIND_LAYOUT_GRAPHIC = 192,
  CD_KIND_LAYOUT_BUTTON = 194,

  // Tables and their cells.
  CD_KIND_PRE_TABLE_BEGIN = -5,
  CD_KIND_TABLE_BEGIN = 163,
  CD_KIND_TABLE_END = 165,
  CD_KIND_NESTED_TABLE_BEGIN = 207,
  CD_KIND_NESTED_TABLE_END = 209,
  CD_KIND_CELL_BEGIN = 164,
  CD_KIND_NESTED_CELL_BEGIN = 208,
  CD_KIND_TABLE_TIMER = 225,
  CD_KIND_TABLE_TRANSITION = -24,
  CD_KIND_TABLE_EXTENSION = -164,
  CD_KIND_TABLE_LABEL = -29,
  CD_KIND_CELL_COLOURS = 211,
  CD_KIND_ROW_HEIGHT = 226,
  CD_KIND_CELL_IMAGE_REPEAT = -18,

  // Pictures and image maps.
  CD_KIND_GRAPHIC = 153,
  CD_KIND_IMAGE_HEADER = 125,
  CD_KIND_IMAGE_SEGMENT = 124,
  CD_KIND_BITMAP_HEADER = 149,
  CD_KIND_WIN_METAFILE_HEADER = 159,
  CD_KIND_PICTURE_LAST = 160,
  CD_KIND_TRANSPARENCY = 197,
  CD_KIND_ALIGNMENT = 223,
  CD_KIND_FLOAT = 224,
  CD_KIND_CAPTION = -138,
  CD_KIND_MAP = -12,
  CD_KIND_AREA = -11,

  // Embedded elements (the embedded view and its extra information are the composite's).
  CD_KIND_EMBEDDED_OUTLINE = -20,
  CD_KIND_EMBEDDED_SCHEDULE = -3,
  CD_KIND_EMBEDDED_SCHEDULE_EXTENSION = -151,
  CD_KIND_EMBEDDED_DATE_PICKER = -163,
  CD_KIND_EMBEDDED_EDITOR = -1,
  CD_KIND_EMBEDDED_CONTACT_LIST = -168,
  CD_KIND_EMBEDDED_ELEMENT_CONTROL = -22,
};

// The records of a picture's data: the kinds from the bitmap header to the last picture kind,
// the graphic aside, and the transparency.
constexpr bool IsPictureDataKind(int16_t kind) {
  return (kind >= CD_KIND_BITMAP_HEADER && kind <= CD_KIND_PICTURE_LAST && kind != CD_KIND_GRAPHIC) ||
         kind == CD_KIND_TRANSPARENCY;
}

// Texts of the formatters that the framework's message tables do not hold, registered by
// this library under ids of its own (from 72400 on; nothing stored depends on them), and
// the framework's ids the formatters write, grouped by formatter.
#pragma once
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageTable.h"

// Numbers and flags.
enum : KRVSTATUS {
  MSG_TRUE = 71980, MSG_FALSE = 71981,
  MSG_SIZE_VALUE = 69525,  // "Width %d, Height %d"
  MSG_RECT_VALUE = 69652,  // "Left %d, Top %d, Right %d, Bottom %d"
};

// Colours and fonts.
enum : KRVSTATUS {
  MSG_COLOR_NAME_FIRST = 68096, MSG_COLOR_UNRECOGNIZED = 67663,
  MSG_RED = 70450, MSG_GREEN = 70451, MSG_BLUE = 70452, MSG_UNUSED_COMPONENT = 70453, MSG_COMPONENT_FIRST = 70455,
  MSG_COLOR_FLAGS = 70460, MSG_COLOR_RGB = 70461, MSG_COLOR_NONE = 70462, MSG_COLOR_SYSTEM = 70463,
  MSG_COLOR_GRADIENT = 70464,
  MSG_FONT_ATTRIBUTES = 69509, MSG_FONT_COLOR = 69510, MSG_POINT_SIZE = 69511,
  MSG_ATTRIBUTE_FIRST = 69841,  // "Bold" ... "Extrude"
  MSG_ELEMENT_HEADER = 69685, MSG_V5_BACKGROUND_COLOR = 70465,
  MSG_LEFT_TWIPS = 72400, MSG_TOP_TWIPS = 72401, MSG_WIDTH_TWIPS = 72402, MSG_HEIGHT_TWIPS = 72403,
  MSG_BACKGROUND_COLOR = 72404,
};

// Identifiers.
enum : KRVSTATUS { MSG_VIEW_UNID = 69519, MSG_NOTE_UNID = 69520 };

// Number, date and time formats.
enum : KRVSTATUS {
  MSG_DECIMAL_PLACES = 70106, MSG_FORMAT_UNUSED = 70107, MSG_NUMBER_FORMAT = 70108,
  MSG_NUMBER_FORMAT_UNRECOGNIZED = 70113, MSG_NUMBER_ATTRIBUTES = 70114,
  MSG_NUMBER_GENERAL = 72410, MSG_NUMBER_FIXED = 72411, MSG_NUMBER_SCIENTIFIC = 72412, MSG_NUMBER_CURRENCY = 72413,
  MSG_NUMBER_PUNCTUATED = 72414, MSG_NUMBER_PARENTHESES = 72415, MSG_NUMBER_PERCENTAGE = 72416,
  MSG_NUMBER_VARYING = 72417,
  MSG_DATE_FORMAT = 70118, MSG_TIME_FORMAT = 70119, MSG_TIME_SHOW = 70121,
  MSG_DATE_FORMAT_UNRECOGNIZED = 70126, MSG_TIME_FORMAT_UNRECOGNIZED = 70130, MSG_TIME_ZONE_UNRECOGNIZED = 70134,
  MSG_TIME_SHOW_UNRECOGNIZED = 70139,
  MSG_DATE_FORMAT_FIRST = 72420,  // seven texts
  MSG_TIME_FORMAT_FIRST = 72430,  // three texts
  MSG_TIME_ZONE_FIRST = 72433,    // three texts
  MSG_TIME_SHOW_FIRST = 72436,    // four texts
};

// Kinds of things: clipboard formats, images, themes, actions, events, data types.
enum : KRVSTATUS {
  MSG_CLIPBOARD_FIRST = 72440, MSG_CLIPBOARD_UNRECOGNIZED = 69893,  // five texts
  MSG_IMAGE_GIF = 72445, MSG_IMAGE_JPEG = 72446, MSG_IMAGE_UNRECOGNIZED = 70627,
  MSG_THEME_SETTING = 72106, MSG_THEME_FIRST = 72447, MSG_THEME_UNRECOGNIZED = 71618,  // three texts
  MSG_ACTION_TYPE = 70877, MSG_ACTION_TYPE_UNRECOGNIZED = 70878, MSG_ACTION_TYPE_FIRST = 72450,  // four texts
  MSG_EVENT_TYPE = 70871, MSG_EVENT_TYPE_UNRECOGNIZED = 70872,
  MSG_DATA_TYPE_UNRECOGNIZED = 70105,
  MSG_OPERATOR_FIRST = 72455,  // three texts of the modify-field operators
};

// Texts of the node data's own messages; the library registers them for every language.
extern const MessageTableEntry g_FormatterMessages[];

// The small pictures a field box shows in its corners on newer platform releases, chosen from
// the field's data type and flags, and the palette colour of the box's pen that goes with
// them. The ids are bitmap resources of the render library (its resource script).
#pragma once
#include <cstdint>

// Picture resource ids; each keeps its role (what kind of field it marks).
enum : uint16_t {
  FIELD_PICTURE_NONE = 0,
  FIELD_PICTURE_RICH_TEXT = 600,
  FIELD_PICTURE_CHECKBOX = 602,
  FIELD_PICTURE_COMBOBOX = 603,
  FIELD_PICTURE_NUMBER = 606,
  FIELD_PICTURE_RICH_TEXT_LITE = 607,
  FIELD_PICTURE_LISTBOX = 610,
  FIELD_PICTURE_NAMES = 612,
  FIELD_PICTURE_TIME = 617,
  FIELD_PICTURE_PASSWORD = 618,
  FIELD_PICTURE_RADIO = 619,
  FIELD_PICTURE_READERS = 620,
  FIELD_PICTURE_FORMULA = 621,
  FIELD_PICTURE_DIALOG_LIST = 622,
  FIELD_PICTURE_TEXT = 624,
  FIELD_PICTURE_CORNER = 629,
  FIELD_PICTURE_SECRET_CORNER = 630,
};

// Palette colours of a field box's pen on newer releases.
enum : uint8_t { FIELD_PEN_COLOUR = 14, FIELD_PEN_COLOUR_PASSWORD = 2 };

// The box is too narrow for pictures below this width (pixels).
constexpr int32_t FIELD_PICTURE_MIN_WIDTH = 43;

struct FieldPictureChoice {
  uint16_t topLeft = FIELD_PICTURE_NONE;
  uint16_t bottomRight = FIELD_PICTURE_NONE;
  uint8_t penColour = FIELD_PEN_COLOUR;
};

// The pictures of a field record: its data type and flags, and whether an extended field
// record follows it with which list flags.
FieldPictureChoice ChooseFieldPictures(uint16_t dataType, uint16_t flags, bool hasExtendedField, uint32_t listFlags);

// The field-picture tables: by data-type class, then, for text classes, by the field's
// flags (edit kinds, keyword kinds) and the list flags of its extended record.
#include "render/objects/FieldPictures.h"

#include <cstddef>
#include <span>

namespace {

// Flags: the normalised form marker, the bits kept when it is missing, the keyword bit and
// the keyword kind in the top nibble.
constexpr uint16_t kNormalised = 0x0080, kKeptWhenOld = 0xFF8A, kKeyword = 0x0200;
constexpr uint16_t kKeywordCheckbox = 4, kKeywordRadio = 8;

// Data-type classes (high byte) with fixed pictures.
struct ClassPictures {
  uint8_t typeClass;
  FieldPictureChoice pictures;
};
constexpr uint8_t kTextClass = 0x05;
constexpr ClassPictures kClassPictures[] = {
    {0x03, {FIELD_PICTURE_CORNER, FIELD_PICTURE_TIME}},
    {0x04, {FIELD_PICTURE_CORNER, FIELD_PICTURE_NUMBER}},
    {0x06, {FIELD_PICTURE_CORNER, FIELD_PICTURE_RICH_TEXT_LITE}},
    {0x07, {FIELD_PICTURE_CORNER, FIELD_PICTURE_RICH_TEXT}},
};
// Small data types (formulas) with the formula picture.
constexpr uint16_t kFormulaTypes[] = {1, 25};

// Rules matched in order: the first whose masked bits equal its value chooses.
struct FlagRule {
  uint32_t mask;
  uint32_t value;
  FieldPictureChoice pictures;
};
// Edit fields of text classes.
constexpr FlagRule kEditRules[] = {
    {0x0014, 0x0014, {FIELD_PICTURE_CORNER, FIELD_PICTURE_READERS}},
    {0x0004, 0x0004, {FIELD_PICTURE_CORNER, FIELD_PICTURE_NAMES}},
    {0x2000, 0x2000, {FIELD_PICTURE_SECRET_CORNER, FIELD_PICTURE_PASSWORD, FIELD_PEN_COLOUR_PASSWORD}},
    {0, 0, {FIELD_PICTURE_CORNER, FIELD_PICTURE_TEXT}},
};
// Keyword fields by the top nibble of their flags.
constexpr FlagRule kKeywordRules[] = {
    {0xF000, kKeywordCheckbox << 12, {FIELD_PICTURE_CHECKBOX, FIELD_PICTURE_NONE}},
    {0xF000, kKeywordRadio << 12, {FIELD_PICTURE_RADIO, FIELD_PICTURE_NONE}},
};
// Keyword fields of no kind, by their extended record's list flags.
constexpr FlagRule kListRules[] = {
    {0x40000000, 0x40000000, {FIELD_PICTURE_NONE, FIELD_PICTURE_COMBOBOX}},
    {0x80000000, 0x80000000, {FIELD_PICTURE_NONE, FIELD_PICTURE_LISTBOX}},
};
constexpr FieldPictureChoice kDialogList{FIELD_PICTURE_CORNER, FIELD_PICTURE_DIALOG_LIST};

const FlagRule* FirstMatch(std::span<const FlagRule> rules, uint32_t bits) {
  for (const FlagRule& rule : rules)
    if ((bits & rule.mask) == rule.value) return &rule;
  return nullptr;
}

FieldPictureChoice TextFieldPictures(uint16_t flags, bool hasExtendedField, uint32_t listFlags) {
  if (flags & kKeyword) {
    if (const FlagRule* rule = FirstMatch(kKeywordRules, flags)) return rule->pictures;
    if ((flags & 0xF000) == 0) {
      if (!hasExtendedField) return kDialogList;
      if (const FlagRule* rule = FirstMatch(kListRules, listFlags)) return rule->pictures;
    }
  }
  return FirstMatch(kEditRules, flags)->pictures;
}

}  // namespace

FieldPictureChoice ChooseFieldPictures(uint16_t dataType, uint16_t flags, bool hasExtendedField, uint32_t listFlags) {
  if (!(flags & kNormalised)) flags = static_cast<uint16_t>((flags & kKeptWhenOld) | kNormalised);
  const uint8_t typeClass = static_cast<uint8_t>(dataType >> 8);
  if (typeClass == kTextClass) return TextFieldPictures(flags, hasExtendedField, listFlags);
  for (const ClassPictures& entry : kClassPictures)
    if (entry.typeClass == typeClass) return entry.pictures;
  for (uint16_t type : kFormulaTypes)
    if (type == dataType) return {FIELD_PICTURE_CORNER, FIELD_PICTURE_FORMULA};
  return {};
}

// Formatters driven by tables of messages: messages, flag words, enumerations and the
// named values of number and time formats, clipboard formats, images, themes, actions,
// events and data types.
#include <cstring>
#include <iterator>

#include "compare/formatters/FormatterMessages.h"
#include "compare/nodes/DIFFNodeData.h"
#include "core/messages/MessageText.h"

namespace {

// The message formatted with the value; a conversion with "l" takes it as a long.
CKRVString FormatWithValue(KRVSTATUS id, uint32_t value) {
  CKRVString format, text;
  LoadMessageString(id, &format);
  // The argument must have the size the conversion expects, and long is wider than int on some
  // platforms. The text is therefore loaded once just to look for "%l". The long is sign-extended:
  // 0xFFFFFFFF is passed as -1.
  if (std::strstr(format.GetText(), "%l"))
    FormatMessageString(id, &text, static_cast<long>(static_cast<int32_t>(value)));
  else
    FormatMessageString(id, &text, value);
  return text;
}

const NodeFlagEntry kNumberAttributes[] = {
    {1, 0x01, MSG_NUMBER_PUNCTUATED}, {1, 0x02, MSG_NUMBER_PARENTHESES}, {1, 0x04, MSG_NUMBER_PERCENTAGE},
    {1, 0x08, MSG_NUMBER_VARYING},    {0, 0, 0}};

// Tables end at the entry whose text id is 0, not at a value of 0, which is a real format here.
const NodeEnumEntry kNumberFormats[] = {{0, MSG_NUMBER_GENERAL}, {1, MSG_NUMBER_FIXED}, {2, MSG_NUMBER_SCIENTIFIC},
                                        {3, MSG_NUMBER_CURRENCY}, {0, 0}};

// A table of `count` consecutive values from 0 with consecutive texts.
template <size_t N>
struct RunTable {
  // One entry more than the run, for the terminator the lookup stops at.
  NodeEnumEntry entries[N + 1];
  constexpr RunTable(uint32_t firstValue, KRVSTATUS firstText) : entries{} {
    for (size_t k = 0; k < N; ++k) entries[k] = {firstValue + static_cast<uint32_t>(k), firstText + static_cast<KRVSTATUS>(k)};
    entries[N] = {0, 0};
  }
};

// Value 0 takes 72420 and value 6 takes 72426.
constexpr RunTable<7> kDateFormats(0, MSG_DATE_FORMAT_FIRST);
// The texts of time formats, time zones and time shows lie back to back. A fourth time format
// would take 72433, the first time zone text, so a run can grow only if its ids move.
constexpr RunTable<3> kTimeFormats(0, MSG_TIME_FORMAT_FIRST);
constexpr RunTable<3> kTimeZones(0, MSG_TIME_ZONE_FIRST);
constexpr RunTable<4> kTimeShows(0, MSG_TIME_SHOW_FIRST);
constexpr RunTable<3> kThemeSettings(0, MSG_THEME_FIRST);
// This run starts at 1, so a value of 0 gets the unrecognized text; value 3 takes 72452.
constexpr RunTable<4> kActionTypes(1, MSG_ACTION_TYPE_FIRST);

// The jump from 4 to 9 while the texts stay consecutive is why this table is written out instead
// of being a RunTable.
const NodeEnumEntry kClipboardFormats[] = {{1, MSG_CLIPBOARD_FIRST},     {2, MSG_CLIPBOARD_FIRST + 1},
                                           {3, MSG_CLIPBOARD_FIRST + 2}, {4, MSG_CLIPBOARD_FIRST + 3},
                                           {9, MSG_CLIPBOARD_FIRST + 4}, {0, 0}};

const NodeEnumEntry kImageTypes[] = {{1, MSG_IMAGE_GIF}, {2, MSG_IMAGE_JPEG}, {0, 0}};

// Event types: 1 to 21, 22, 256 to 289, 290 and 291.
struct EventTable {
  // Holds 21 + 1 + 34 + 1 + 1 entries and the terminator. Adding an event means raising this size;
  // since the table is built as a constant, writing past the end does not compile.
  NodeEnumEntry entries[59];
  constexpr EventTable() : entries{} {
    size_t at = 0;
    for (uint32_t value = 1; value <= 21; ++value) entries[at++] = {value, 70850 + (value - 1)};
    // Value 21 takes 70870 and the next id, 70871, is the label MSG_EVENT_TYPE, so 22 has its text
    // elsewhere.
    entries[at++] = {22, 71530};
    for (uint32_t value = 256; value <= 289; ++value) entries[at++] = {value, 71532 + (value - 256)};
    entries[at++] = {290, 72071};
    entries[at++] = {291, 72072};
    entries[at] = {0, 0};
  }
};
constexpr EventTable kEventTypes;

// Simple actions by record signature.
const NodeEnumEntry kSimpleActions[] = {
    {0xFF82, 70327}, {0xFF83, 70328}, {0xFF84, 70329}, {0xFF85, 70331}, {0xFF86, 70332}, {0xFF87, 70333},
    {0x0088, 70334}, {0xFF89, 70335}, {0x008A, 70336}, {0x008B, 70337}, {0xFF8C, 70338}, {0xFF8D, 70339},
    {0xFF8E, 70340}, {0xFF8F, 70341}, {0xFF90, 70342}, {0x0091, 70343}, {0xFF92, 70330}, {0, 0}};

// Data types: values 0 to 22 (but 23) run from 70072; the rest are listed.
const NodeEnumEntry kDataTypes[] = {
    {0, 70072},     {1, 70073},     {2, 70074},     {3, 70075},     {4, 70076},     {5, 70077},
    {6, 70078},     {7, 70079},     {8, 70080},     {9, 70081},     {10, 70082},    {11, 70083},
    {12, 70084},    {13, 70085},    {14, 70086},    {15, 70087},    {16, 70088},    {17, 70089},
    {18, 70090},    {19, 70091},    {20, 70092},    {21, 70093},    {22, 70094},    {24, 70095},
    {25, 70096},    {31, 70097},    {256, 70098},   {512, 70099},   {768, 70100},   {769, 70101},
    {1024, 70102},  {1025, 70103},  {1280, 70104},  {1281, 70325},  {1282, 72097},  {1536, 72098},
    {1792, 72099},  {0, 0}};

// Searches in table order and returns the text of the first equal value. The fallback may be 0,
// which callers can test for as "no text".
KRVSTATUS FindEnumText(uint32_t value, const NodeEnumEntry* table, KRVSTATUS fallbackId) {
  for (const NodeEnumEntry* entry = table; entry->textId; ++entry)
    if (entry->value == value) return entry->textId;
  return fallbackId;
}

}  // namespace

// The text is written as loaded, with no value formatted into it; AddPropertyEnum is the one that
// formats.
void CDIFFNodeData::AddPropertyMessage(KRVSTATUS label, KRVSTATUS valueId) {
  CKRVString text;
  LoadMessageString(valueId, &text);
  AddLabelled(label, text.GetText());
}

// Lists the names of the set flags one level below the label, taking each handled mask out of the
// value so that what remains at the end is the bits no entry covers. A value of 0 writes nothing,
// not even the label. Number attributes of 0x13 list the texts for 0x01 and 0x02, then "0x10" for
// the rest.
void CDIFFNodeData::AddPropertyFlags(KRVSTATUS label, uint32_t value, const NodeFlagEntry* table) {
  if (value == 0) return;
  AddLabelAlone(label);
  m_lines.RaiseDepth();
  for (const NodeFlagEntry* entry = table; entry->textId; ++entry) {
    CKRVString text;
    if (entry->kind != 0) {
      // A mask of several bits counts only when all of them are set. Because its bits are then
      // removed, a wider mask must stand before entries that share bits with it.
      if ((value & entry->mask) != entry->mask) continue;
      value &= ~entry->mask;
    } else if (value & entry->mask) {
      // An entry of kind 0 names the absence of its bits: when one is set, the bits are dropped
      // without a text, and when none is, the text is listed. It sees only the bits earlier
      // entries left.
      value &= ~entry->mask;
      continue;
    }
    LoadMessageString(entry->textId, &text);
    m_lines.AddLine(text.GetText());
  }
  m_lines.LowerDepth();
  // The depth is already lowered here, and AddValueHex32 raises it again for its own line, so the
  // leftover bits stand level with the flag names.
  if (value != 0 || !table->textId) AddValueHex32(value);
}

// Known and fallback texts are both formatted with the value, which lets an unrecognized text show
// the number. With NO_LABEL the text becomes a line of its own instead of a property.
void CDIFFNodeData::AddPropertyEnum(KRVSTATUS label, uint32_t value, const NodeEnumEntry* table,
                                    KRVSTATUS fallbackId) {
  const CKRVString text = FormatWithValue(FindEnumText(value, table, fallbackId), value);
  if (label == NO_LABEL)
    m_lines.AddLine(text.GetText());
  else
    AddLabelled(label, text.GetText());
}

// The bytes are decimal places, format, attribute flags and an unused byte. For 2, 1, 3, 0 this
// writes 2 places, the fixed format, the punctuated and parentheses attributes, and 0. With
// attributes of 0 that part is missing altogether.
void CDIFFNodeData::AddPropertyNumberFormat(KRVSTATUS label, const uint8_t format[4]) {
  AddLabelAlone(label);
  AddPropertyByte(MSG_DECIMAL_PLACES, format[0]);
  AddPropertyEnum(MSG_NUMBER_FORMAT, format[1], kNumberFormats, MSG_NUMBER_FORMAT_UNRECOGNIZED);
  AddPropertyFlags(MSG_NUMBER_ATTRIBUTES, format[2], kNumberAttributes);
  AddPropertyByte(MSG_FORMAT_UNUSED, format[3]);
}

void CDIFFNodeData::AddPropertyDateFormat(uint8_t value) {
  AddPropertyEnum(MSG_DATE_FORMAT, value, kDateFormats.entries, MSG_DATE_FORMAT_UNRECOGNIZED);
}

// The four bytes select date format, time format, time zone and the parts shown, in that order.
// Each is looked up separately, so one unrecognized byte does not affect the others.
void CDIFFNodeData::AddPropertyTimeFormat(KRVSTATUS label, const uint8_t format[4]) {
  AddLabelAlone(label);
  AddPropertyDateFormat(format[0]);
  AddPropertyEnum(MSG_TIME_FORMAT, format[1], kTimeFormats.entries, MSG_TIME_FORMAT_UNRECOGNIZED);
  AddPropertyEnum(MSG_TIME_ZONE, format[2], kTimeZones.entries, MSG_TIME_ZONE_UNRECOGNIZED);
  AddPropertyEnum(MSG_TIME_SHOW, format[3], kTimeShows.entries, MSG_TIME_SHOW_UNRECOGNIZED);
}

// Gives the name without writing a line, for use outside the node data too. Type 1 takes text
// 70073; type 23 is not in the table and gets the unrecognized text with its number.
void DataTypeName(uint16_t type, CKRVString& out) {
  out = FormatWithValue(FindEnumText(type, kDataTypes, MSG_DATA_TYPE_UNRECOGNIZED), type);
}

void CDIFFNodeData::AddPropertyDataType(KRVSTATUS label, uint16_t type) {
  CKRVString name;
  DataTypeName(type, name);
  AddLabelled(label, name.GetText());
}

void CDIFFNodeData::AddPropertyClipboardFormat(KRVSTATUS label, uint16_t value) {
  AddPropertyEnum(label, value, kClipboardFormats, MSG_CLIPBOARD_UNRECOGNIZED);
}

void CDIFFNodeData::AddPropertyImageType(KRVSTATUS label, uint16_t value) {
  AddPropertyEnum(label, value, kImageTypes, MSG_IMAGE_UNRECOGNIZED);
}

void CDIFFNodeData::AddPropertyThemeSetting(uint16_t value) {
  AddPropertyEnum(MSG_THEME_SETTING, value, kThemeSettings.entries, MSG_THEME_UNRECOGNIZED);
}

void CDIFFNodeData::AddPropertyActionType(uint32_t value) {
  AddPropertyEnum(MSG_ACTION_TYPE, value, kActionTypes.entries, MSG_ACTION_TYPE_UNRECOGNIZED);
}

void CDIFFNodeData::AddPropertyEventType(uint16_t value, KRVSTATUS label) {
  // A label of 0 selects the general event label.
  AddPropertyEnum(label == 0 ? MSG_EVENT_TYPE : label, value, kEventTypes.entries, MSG_EVENT_TYPE_UNRECOGNIZED);
}

void CDIFFNodeData::AddPropertySimpleActionType(uint16_t signature) {
  // The whole 16-bit signature is compared, high byte included. The fallback of 0 means an unknown
  // signature loads no text, so the action label is written with an empty value rather than with a
  // number.
  const KRVSTATUS id = FindEnumText(signature, kSimpleActions, 0);
  CKRVString name;
  if (id) LoadMessageString(id, &name);
  AddLabelled(MSG_ACTION_TYPE, name.GetText());
}

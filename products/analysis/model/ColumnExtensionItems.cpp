// Repacking the view format's column extensions for the format decoders: a table per
// extension from its stored field to the decoder's, then the texts the walk measured.
#include "model/ColumnExtensionItems.h"

#include <vector>

#include "core/items/LittleEndianWords.h"
#include "writers/FormatDecoders.h"

namespace {

// One field copied from the stored record (offset, width in bytes) to the decoder's form.
struct FieldMove {
  uint16_t from;
  uint16_t to;
  uint8_t width;
};

// The stored date/time extension (type 915): preference, input flags, date order (the high
// word of the flags), styles, separator lengths, displays and zone.
constexpr FieldMove kDateTimeFields[] = {{2, 0, 1},   {3, 1, 1},   {5, 2, 2},   {11, 4, 1},  {12, 5, 1},
                                         {13, 6, 1},  {14, 7, 1},  {19, 12, 1}, {20, 13, 1}, {21, 14, 1},
                                         {22, 15, 1}};
// The stored number extension (type 916): symbol preference and the currency's settings.
constexpr FieldMove kNumberFields[] = {{6, 4, 1}, {30, 17, 1}, {31, 18, 1}, {32, 19, 1}};
// The stored sixth extension (type 918): flags, sequence, narrow view, line count, tile viewer.
constexpr FieldMove kExtension6Fields[] = {{4, 0, 1}, {8, 1, 2}, {10, 3, 2}, {16, 5, 2}, {18, 7, 2}};

// Where the decoders keep the text lengths, and their width.
constexpr uint16_t kDateTimeSeparatorLengths = 8;
constexpr uint16_t kNumberTextLengths[] = {5, 9, 13, 20};
constexpr uint16_t kExtension6TextLengths[] = {11, 9};  // property, then attributes

std::vector<uint8_t> Repack(const ColumnExtension& extension, std::span<const FieldMove> moves, size_t fixed) {
  std::vector<uint8_t> packed(fixed, 0);
  for (const FieldMove& move : moves)
    for (uint8_t k = 0; k < move.width; ++k)
      if (move.from + k < extension.record.size()) packed[move.to + k] = extension.record[move.from + k];
  return packed;
}

void AppendText(std::vector<uint8_t>* packed, std::span<const uint8_t> text) {
  packed->insert(packed->end(), text.begin(), text.end());
}

std::span<const uint8_t> TextOf(const ColumnExtension& extension, uint32_t piece) {
  return piece < extension.data.textCount ? extension.data.texts[piece] : std::span<const uint8_t>{};
}

}  // namespace

void WriteDateTimeExtension(NOTEHANDLE note, const ColumnExtension& extension) {
  std::vector<uint8_t> packed = Repack(extension, kDateTimeFields, DATETIME_FORMAT_EXT_FIXED);
  for (uint32_t i = 0; i < 4; ++i) {
    const std::span<const uint8_t> text = TextOf(extension, i);
    packed[kDateTimeSeparatorLengths + i] = static_cast<uint8_t>(text.size());
    AppendText(&packed, text);
  }
  DecodeDateTimeFormatExt(note, packed);
}

void WriteNumberExtension(NOTEHANDLE note, const ColumnExtension& extension, uint32_t numberFormat) {
  std::vector<uint8_t> packed = Repack(extension, kNumberFields, NUMBER_FORMAT_EXT_FIXED);
  WriteLittleDword(packed.data(), numberFormat);
  for (uint32_t i = 0; i < std::size(kNumberTextLengths); ++i) {
    const std::span<const uint8_t> text = TextOf(extension, i);
    WriteLittleDword(packed.data() + kNumberTextLengths[i], static_cast<uint32_t>(text.size()));
    AppendText(&packed, text);
  }
  DecodeNumberFormatExt(note, packed);
}

void WriteColumnExtension6(NOTEHANDLE note, const ColumnExtension& extension) {
  std::vector<uint8_t> packed = Repack(extension, kExtension6Fields, COLUMN_FORMAT_EXT_FIXED);
  for (uint32_t i = 0; i < std::size(kExtension6TextLengths); ++i) {
    const std::span<const uint8_t> text = TextOf(extension, i);
    WriteLittleWord(packed.data() + kExtension6TextLengths[i], static_cast<uint16_t>(text.size()));
    AppendText(&packed, text);
  }
  DecodeColumnFormatExt(note, packed);
}

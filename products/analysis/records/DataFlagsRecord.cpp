/*
 * Reads the element type and flag words of a data-flags record, replacing the words already in the
 * output.
 */
#include "records/DataFlagsRecord.h"

#include "core/items/LittleEndianWords.h"
#include "richtext/buffer/RecordFixedPart.h"

bool ReadDataFlags(std::span<const uint8_t> record, DataFlags* out) {
  RecordFixedPart part(record, 0, DATA_FLAGS_LENGTH);
  if (!part.IsRead()) return false;
  out->element = part.Word(DATA_FLAGS_ELEMENT);
  out->words.clear();
  const uint8_t* word = nullptr;
  // A count of 5 with bytes for two words gives two.
  for (uint16_t i = 0; i < part.Word(DATA_FLAGS_COUNT) && part.Cursor().Take(sizeof(uint32_t), &word); ++i)
    out->words.push_back(ReadLittleDword(word));
  return true;
}

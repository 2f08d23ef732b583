// Font and paragraph-style id remapping: face bytes through the face map, style
// definitions renumbered in order, references following them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordRewriteSupport.h"
#include "richtext/records/RecordClasses.h"

namespace {

// A record of `signature` with `bodyLength` bytes after its header, `value` at `offset`.
std::string RecordWithWord(uint16_t signature, size_t bodyLength, size_t offset, uint16_t value) {
  // The body is filled with 0x5A rather than zeros, so a stray write beside the id shows when the
  // whole record is compared.
  std::string bytes = WordRecord(signature, std::string(bodyLength, '\x5A'));
  // The offset counts from the start of the record, header included, so 4 is the first word of the
  // body.
  PutWord(bytes, offset, value);
  return bytes;
}

// A byte-header record (signature and length in one byte each).
std::string ByteRecord(uint8_t signature, size_t length) {
  // Here `length` includes the two header bytes, unlike `bodyLength` above. It must be at least 2
  // and fit in one byte.
  std::string bytes(length, '\0');
  bytes[0] = static_cast<char>(signature);
  bytes[1] = static_cast<char>(length);
  return bytes;
}

struct FontCase {
  const char* name;
  uint16_t family;
  std::string record;
  size_t fontOffset;
};

// In 0x0A05 the low byte 5 is the face and lies at the font offset; the high byte 0x0A must stay.
std::vector<FontCase> FontCases() {
  return {
      {"text", 1, RecordWithWord(0xFF85, 8, 4, 0x0A05), 4},
      {"button", 1, RecordWithWord(0xFFAB, 12, 12, 0x0A05), 12},
      {"bar", 1, RecordWithWord(0xFFAC, 8, 8, 0x0A05), 8},
      {"keyword", 1, RecordWithWord(0xFF8F, 8, 4, 0x0A05), 4},
      {"field", 1, RecordWithWord(0xFF8A, 32, 18, 0x0A05), 18},
      {"text effect", 1, RecordWithWord(0xFFC3, 4, 4, 0x0A05), 4},
  };
}

TEST(IdRemap, FontFaceByteFollowsTheMap) {
  uint8_t swap[256];
  uint8_t identity[256];
  for (int i = 0; i < 256; ++i) {
    identity[i] = static_cast<uint8_t>(i);
    // Only face 5 moves, to 9, so 0x0A05 becomes 0x0A09.
    swap[i] = static_cast<uint8_t>(i == 5 ? 9 : i);
  }
  for (const FontCase& c : FontCases()) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(c.family, c.record);
    // The identity map runs first and must change nothing, which lets the same record serve for
    // the second map.
    record->RemapFontIds(identity);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetData()), record->GetLength()), c.record);
    record->RemapFontIds(swap);
    std::string expected = c.record;
    expected[c.fontOffset] = 9;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetData()), record->GetLength()), expected);
  }
}

TEST(IdRemap, StyleNameKeepsItsFontAndShortRecordsStay) {
  uint8_t swap[256];
  // No byte maps to itself here, since 255 - i never equals i, so any byte sent through the map
  // would show.
  for (int i = 0; i < 256; ++i) swap[i] = static_cast<uint8_t>(255 - i);
  const std::string styleName = ByteRecord(0xA6, 44);
  auto record = MakeRecord(1, styleName);
  record->RemapFontIds(swap);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->GetData()), record->GetLength()), styleName);
  // With one body byte the font word at offset 4 is cut off after its first half, and the record
  // must be left alone.
  const std::string shortText = WordRecord(0xFF85, "\x05");
  auto text = MakeRecord(1, shortText);
  text->RemapFontIds(swap);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->GetData()), text->GetLength()), shortText);
}

std::string Data(const CKRVCDRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
}

TEST(IdRemap, DefinitionsAreRenumberedInOrderAndReferencesFollow) {
  // Indexed by old id and holding the new one. Only a pointer is passed on, so the table needs its
  // full size.
  std::vector<uint16_t> newIds(STYLE_ID_TABLE_SIZE);
  uint16_t nextId = 1;
  auto first = MakeRecord(1, RecordWithWord(0xFF82, 66, 4, 7));
  auto second = MakeRecord(1, RecordWithWord(0xFF82, 66, 4, 3));
  // Definitions take numbers in the order they are met: old 7 becomes 1 and old 3 becomes 2. They
  // must run before the references, which read the table they fill.
  first->RemapStyleIds(newIds.data(), &nextId);
  second->RemapStyleIds(newIds.data(), &nextId);
  EXPECT_EQ(GetWord(Data(*first), 4), 1u);
  EXPECT_EQ(GetWord(Data(*second), 4), 2u);
  EXPECT_EQ(nextId, 3u);

  std::string reference = ByteRecord(0x83, 4);
  PutWord(reference, 2, 3);
  auto ref = MakeRecord(1, reference);
  ref->RemapStyleIds(newIds.data(), &nextId);
  EXPECT_EQ(GetWord(Data(*ref), 2), 2u);
  // A reference looks its id up and takes no new number.
  EXPECT_EQ(nextId, 3u);
}

struct StyleCase {
  const char* name;
  std::string record;
  std::vector<size_t> idOffsets;
};

TEST(IdRemap, StyleReferencesTranslateThroughTheTable) {
  // This record holds two style ids, at 2 and at 4, and both must be translated.
  std::string formulaRef = ByteRecord(0xBC, 6);
  PutWord(formulaRef, 2, 3);
  PutWord(formulaRef, 4, 3);
  std::string styleName = ByteRecord(0xA6, 44);
  PutWord(styleName, 6, 3);
  const StyleCase cases[] = {
      {"formula reference", formulaRef, {2, 4}},
      {"style name", styleName, {6}},
      {"hide formula", RecordWithWord(0xFFBB, 10, 4, 3) + std::string("\x01\x00", 2), {4}},
  };
  std::vector<uint16_t> newIds(STYLE_ID_TABLE_SIZE);
  newIds[3] = 7;
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = MakeRecord(1, c.record);
    // 40 is neither the old nor the new id, so a reference that was numbered like a definition
    // would stand out.
    uint16_t nextId = 40;
    record->RemapStyleIds(newIds.data(), &nextId);
    std::string expected = c.record;
    for (size_t offset : c.idOffsets) PutWord(expected, offset, 7);
    EXPECT_EQ(Data(*record), expected);
    EXPECT_EQ(nextId, 40u);
  }
}

}  // namespace

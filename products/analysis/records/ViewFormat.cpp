// The view-format readers: the column section through the checked layout reader, the later
// parts through the framework's walk, each reader stopping at the part it wants.
#include "records/ViewFormat.h"

#include <cstring>

#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "rivov/ods.h"

// The format is converted into the caller's buffer, while the texts are spans into the value
// itself and last only as long as it does. Columns count from 0, and `texts` is filled only after
// the format was read.
KRVSTATUS ViewFormat::GetColumnTexts(uint16_t column, std::span<uint8_t, VIEW_COLUMN_FORMAT_BYTES> format,
                                     std::span<const uint8_t> texts[VIEW_PART_COUNT]) const {
  ViewFormatLayout layout;
  if (!m_value || !ReadViewFormatLayout(m_value, m_length, &layout) || column >= layout.columns.size())
    return MSG_ENTRY_NOT_FOUND;
  const ViewColumnLayout& wanted = layout.columns[column];
  const uint8_t* position = m_value + wanted.formatOffset;
  if (KRVSTATUS status =
          ReadOdsRecord(&position, m_value + m_length, ODS_VIEW_COLUMN_FORMAT, format.data(), format.size()))
    return status;
  for (uint32_t part = 0; part < VIEW_PART_COUNT; ++part)
    texts[part] = {m_value + wanted.PartOffset(static_cast<ViewColumnPart>(part)), wanted.lengths[part]};
  return 0;
}

// Walks from the start of the later parts on each call and counts only parts of the wanted kind.
// After a false answer `part` may hold some other part the walk passed, so it must not be used.
bool ViewFormat::FindPart(ViewFormatPartKind kind, uint16_t index, bool oddSkip, ViewFormatPart* part) const {
  ViewFormatLayout layout;
  if (!m_value || !ReadViewFormatLayout(m_value, m_length, &layout)) return false;
  // An odd length word of table format 2 is followed by a pad word only this reader expects.
  if (oddSkip && layout.dataEnd + 2 <= m_length && (ReadLittleWord(m_value + layout.dataEnd) & 1u))
    layout.dataEnd += 2;
  // The walk is built only now because it takes its start from the layout, whose dataEnd may just
  // have moved, for example from 100 to 102.
  ViewFormatPartWalk walk(m_value, m_length, layout);
  uint16_t seen = 0;
  while (walk.Next(part)) {
    if (part->kind != kind) continue;
    // For index 1 the first match compares 0 and raises `seen` to 1, and the second match is the
    // answer.
    if (seen++ == index) return true;
  }
  return false;
}

// Copies the bytes as stored, without the conversion GetColumnTexts gets from ReadOdsRecord.
// `data` may be null; when given, its pointers lead into the value, and it is complete only if the
// answer is 0.
KRVSTATUS ViewFormat::CopyPart(const ViewFormatPart& part, std::span<uint8_t> out, ViewEntryData* data) const {
  if (part.end - part.offset < out.size()) return MSG_ENTRY_NOT_FOUND;
  std::memcpy(out.data(), m_value + part.offset, out.size());
  if (!data) return 0;
  *data = {};
  data->after = m_value + part.offset + out.size();
  data->record = {m_value + part.offset, part.end - part.offset};
  // The background image is one piece that begins with the fixed part copied.
  const uint32_t skip = part.fixedLength ? 0 : static_cast<uint32_t>(out.size());
  for (uint32_t i = 0; i < part.pieceCount; ++i) {
    const ViewFormatPiece& piece = part.pieces[i];
    // Without this test a piece shorter than the skipped part would wrap the unsigned subtraction
    // below. An image piece of 100 bytes with 26 copied leaves a text of 74 bytes.
    if (skip && piece.length < skip) return MSG_ENTRY_NOT_FOUND;
    data->texts[data->textCount++] = {m_value + piece.offset + skip, static_cast<size_t>(piece.length - skip)};
  }
  return 0;
}

KRVSTATUS ViewFormat::ReadColumnFormats(std::span<uint8_t, VIEW_TABLE3_BYTES> out) const {
  ViewFormatPart part;
  // The only call that asks for the odd skip; the other readers walk from dataEnd as the layout
  // gives it.
  if (!FindPart(VIEW_LATER_TABLE5, 0, true, &part)) return MSG_ENTRY_NOT_FOUND;
  // The part is recognised by its length word.
  if (ReadLittleWord(m_value + part.offset) != VIEW_TABLE3_BYTES) return MSG_ENTRY_NOT_FOUND;
  return CopyPart(part, out, nullptr);
}

KRVSTATUS ViewFormat::ReadColumnFormats2(std::span<uint8_t, VIEW_BACKGROUND_BYTES> out) const {
  ViewFormatPart part;
  if (!FindPart(VIEW_LATER_TABLE6, 0, false, &part)) return MSG_ENTRY_NOT_FOUND;
  return CopyPart(part, out, nullptr);
}

KRVSTATUS ViewFormat::ReadColumnFormats3(std::span<uint8_t, VIEW_IMAGE_BYTES> out, ViewEntryData* data) const {
  ViewFormatPart part;
  if (!FindPart(VIEW_LATER_BACKGROUND, 0, false, &part)) return MSG_ENTRY_NOT_FOUND;
  // The size is tested first so that the kind word is read from inside the part. The cast makes
  // words from 0x8000 up negative before the comparison.
  if (part.end - part.offset < VIEW_IMAGE_BYTES ||
      static_cast<int16_t>(ReadLittleWord(m_value + part.offset)) != CD_KIND_RESOURCE)
    return MSG_ENTRY_NOT_FOUND;
  return CopyPart(part, out, data);
}

// Callers start at 0 and repeat until MSG_ENTRY_NOT_FOUND. The index moves only after a full copy,
// so a damaged entry ends such a loop just as the end of the entries does.
KRVSTATUS ViewFormat::ReadEntry(ViewFormatPartKind kind, uint16_t* index, std::span<uint8_t> out,
                                ViewEntryData* data) const {
  ViewFormatPart part;
  if (!FindPart(kind, *index, false, &part)) return MSG_ENTRY_NOT_FOUND;
  if (KRVSTATUS status = CopyPart(part, out, data)) return status;
  ++*index;
  return 0;
}

// Each extension kind needs an index of its own, since FindPart counts within one kind: index 2 is
// the third VIEW_LATER_FORMAT3 part, whatever lies between.
KRVSTATUS ViewFormat::ReadColumnFormats4(uint16_t* index, std::span<uint8_t, VIEW_DATETIME_EXT_BYTES> out,
                                         ViewEntryData* data) const {
  return ReadEntry(VIEW_LATER_FORMAT3, index, out, data);
}

KRVSTATUS ViewFormat::ReadColumnFormats5(uint16_t* index, std::span<uint8_t, VIEW_NUMBER_EXT_BYTES> out,
                                         ViewEntryData* data) const {
  return ReadEntry(VIEW_LATER_FORMAT4, index, out, data);
}

KRVSTATUS ViewFormat::ReadColumnFormats6(uint16_t* index, std::span<uint8_t, VIEW_NAMES_EXT_BYTES> out,
                                         ViewEntryData* data) const {
  return ReadEntry(VIEW_LATER_FORMAT5, index, out, data);
}

// The span's fixed size becomes the least length CopyPart accepts: a part of 80 bytes is refused
// here, because 84 are wanted, and the index stays.
KRVSTATUS ViewFormat::ReadColumnFormats7(uint16_t* index, std::span<uint8_t, VIEW_EXT6_BYTES> out,
                                         ViewEntryData* data) const {
  return ReadEntry(VIEW_LATER_FORMAT6, index, out, data);
}

// The later parts of a view format, every length measured against the value before a part is
// handed out. A part that runs past the value ends the walk with damage; a column format 2
// without its signature, or a group that finds no bytes left, ends it quietly.
#include "design/itemvalues/ViewFormatPartWalk.h"

#include "core/items/LittleEndianWords.h"
#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"
#include "rivov/records.h"

namespace {

// How a column extension is stored: the column flag that announces it, its type, its
// signature (0 for none; a record without it is not read), where its fixed record keeps the
// lengths of the texts after it (one byte or 16 bits each), and whether an odd text is
// followed by a NUL pad byte.
struct ExtensionLayout {
  ViewFormatPartKind kind;
  uint16_t flag;
  uint16_t type;
  uint16_t signature;
  bool wordLengths;
  bool padded;
  uint32_t textCount;
  uint16_t lengthOffsets[ViewFormatPart::MAX_PIECES];
};
// Column format 4 keeps its lengths in the low bytes of 32-bit values.
constexpr ExtensionLayout kExtensions[] = {
    {VIEW_LATER_FORMAT3, VIEW_COLUMN_HAS_FORMAT3, VIEW_COLUMN_FORMAT3_TYPE, 0, false, false, 4,
     {VIEW_FORMAT3_COUNTS_OFFSET, VIEW_FORMAT3_COUNTS_OFFSET + 1, VIEW_FORMAT3_COUNTS_OFFSET + 2,
      VIEW_FORMAT3_COUNTS_OFFSET + 3}},
    {VIEW_LATER_FORMAT4, VIEW_COLUMN_HAS_FORMAT4, VIEW_COLUMN_FORMAT4_TYPE, VIEW_COLUMN_FORMAT4_SIGNATURE, false,
     false, 4, {8, 12, 16, 33}},
    {VIEW_LATER_FORMAT5, VIEW_COLUMN_HAS_FORMAT5, VIEW_COLUMN_FORMAT5_TYPE, 0, true, true, 2,
     {VIEW_FORMAT5_TEXT_LENGTH_OFFSET, VIEW_FORMAT5_ALIAS_LENGTH_OFFSET}},
    {VIEW_LATER_ALIAS, VIEW_COLUMN_SHARED, 0, 0, true, false, 1, {0}},
    {VIEW_LATER_FORMAT6, VIEW_COLUMN_HAS_FORMAT6, VIEW_COLUMN_FORMAT6_TYPE, VIEW_COLUMN_FORMAT6_SIGNATURE, true, true,
     2, {VIEW_FORMAT6_TEXT_A_OFFSET, VIEW_FORMAT6_TEXT_B_OFFSET}},
};
// The alias has no fixed record: its 16-bit length stands in for one.
constexpr uint16_t kAliasLengthBytes = 2;
// An image record's header: signature and its own length.
constexpr uint16_t kImageHeaderBytes = VIEW_IMAGE_LENGTH_OFFSET + 2;

const ExtensionLayout& ExtensionOf(ViewFormatPartKind kind) { return kExtensions[kind - VIEW_LATER_FORMAT3]; }

uint32_t Even(uint32_t length) { return length + (length & 1u); }

}  // namespace

ViewFormatPartWalk::ViewFormatPartWalk(const uint8_t* value, uint32_t length, const ViewFormatLayout& layout)
    : m_value(value), m_length(length), m_position(layout.dataEnd < length ? layout.dataEnd : length),
      m_columns(static_cast<uint16_t>(layout.columns.size())) {
  InitOdsLengthTable();
}

uint16_t ViewFormatPartWalk::WordAt(uint32_t at) const { return Fits(at, 2) ? ReadLittleWord(m_value + at) : 0; }

bool ViewFormatPartWalk::Next(ViewFormatPart* part) {
  while (!m_ended) {
    switch (TakeStage(part)) {
      case Step::Part:
        m_position = part->end;
        return true;
      case Step::Damage:
        m_status = STATUS_RECORD_PAST_END;
        m_ended = true;
        break;
      case Step::End:
        m_ended = true;
        break;
      case Step::NextStage:
        m_column = 0;
        if (m_stage + 1 == VIEW_LATER_KIND_COUNT) {
          m_ended = true;
        } else {
          m_stage = static_cast<ViewFormatPartKind>(m_stage + 1);
        }
        break;
    }
  }
  return false;
}

ViewFormatPartWalk::Step ViewFormatPartWalk::TakeStage(ViewFormatPart* part) {
  switch (m_stage) {
    case VIEW_LATER_TABLE2: return TakeTable(OdsStructureLength(ODS_VIEW_TABLE_FORMAT2), part);
    case VIEW_LATER_FORMAT2: return TakeFormat2(part);
    case VIEW_LATER_TABLE5: return TakeTable(OwnOdsLength(VIEW_TABLE_FORMAT5_TYPE), part);
    case VIEW_LATER_FORMAT2_DATA: return TakeFormat2Data(part);
    case VIEW_LATER_TABLE6: return TakeTable(OwnOdsLength(VIEW_TABLE_FORMAT6_TYPE), part);
    case VIEW_LATER_BACKGROUND: return TakeBackground(part);
    default: return TakeExtension(part);
  }
}

void ViewFormatPartWalk::StartPart(uint16_t fixedLength, ViewFormatPart* part) const {
  *part = {};
  part->kind = m_stage;
  part->column = m_column;
  part->offset = m_position;
  part->fixedLength = fixedLength;
  part->end = m_position + fixedLength;
}

bool ViewFormatPartWalk::AddPiece(ViewFormatPart* part, uint16_t length, uint16_t lengthOffset, bool padIfNul) const {
  if (!Fits(part->end, length)) return false;
  ViewFormatPiece& piece = part->pieces[part->pieceCount++];
  piece = {part->end, length, lengthOffset, false};
  part->end += length;
  // A reader that cannot tell a pad from data steps over none: only a NUL counts as a pad.
  if (padIfNul && (length & 1u) && Fits(part->end, 1) && m_value[part->end] == 0) {
    piece.padded = true;
    ++part->end;
  }
  return true;
}

// A view-wide record of `length` bytes; the group ends the walk when no bytes remain. The V5
// table format tells whether a background image follows the V6 one.
ViewFormatPartWalk::Step ViewFormatPartWalk::TakeTable(uint16_t length, ViewFormatPart* part) {
  if (m_column > 0) return Step::NextStage;
  if (Remaining() == 0) return Step::End;
  if (Remaining() < length) return Step::Damage;
  if (m_stage == VIEW_LATER_TABLE5)
    m_background = WordAt(m_position + VIEW_TABLE5_FLAGS_OFFSET) & VIEW_TABLE5_BACKGROUND_IMAGE;
  StartPart(length, part);
  return Handed();
}

ViewFormatPartWalk::Step ViewFormatPartWalk::Handed() {
  ++m_column;
  return Step::Part;
}

ViewFormatPartWalk::Step ViewFormatPartWalk::TakeFormat2(ViewFormatPart* part) {
  if (m_column == m_columns) return Step::NextStage;
  if (Remaining() < 2 || WordAt(m_position) != VIEW_FORMAT2_SIGNATURE) return Step::End;
  if (Remaining() < VIEW_FORMAT2_LENGTH) return Step::Damage;
  m_flags.push_back(WordAt(m_position + VIEW_FORMAT2_FLAGS_OFFSET));
  m_hideLengths.push_back(WordAt(m_position + VIEW_FORMAT2_HIDE_LENGTH_OFFSET));
  m_twistieLengths.push_back(WordAt(m_position + VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET));
  StartPart(VIEW_FORMAT2_LENGTH, part);
  return Handed();
}

// A twistie is a resource record of its own length, stored padded to even length.
ViewFormatPartWalk::Step ViewFormatPartWalk::TakeFormat2Data(ViewFormatPart* part) {
  if (m_column == m_columns) return Step::NextStage;
  if (m_column == 0 && Remaining() == 0) return Step::End;
  StartPart(0, part);
  if (!AddPiece(part, m_hideLengths[m_column], 0, false)) return Step::Damage;
  const uint16_t twistie = m_twistieLengths[m_column];
  if (twistie != 0 && twistie != VIEW_NO_TWISTIE) {
    const uint16_t own = Fits(part->end, kImageHeaderBytes) ? WordAt(part->end + VIEW_IMAGE_LENGTH_OFFSET) : 0;
    if (own < kImageHeaderBytes || Even(own) > UINT16_MAX ||
        !AddPiece(part, static_cast<uint16_t>(Even(own)), 0, false))
      return Step::Damage;
  }
  return Handed();
}

// The background image, announced by the V5 flags, is a resource record of its own length
// with the pad byte of an odd one (missing only where the value ends); the walk ends where the
// V6 table format ended the value.
ViewFormatPartWalk::Step ViewFormatPartWalk::TakeBackground(ViewFormatPart* part) {
  if (Remaining() == 0) return Step::End;
  if (!m_background || m_column > 0) return Step::NextStage;
  StartPart(0, part);
  const uint16_t own = Fits(m_position, kImageHeaderBytes) ? WordAt(m_position + VIEW_IMAGE_LENGTH_OFFSET) : 0;
  if (own < kImageHeaderBytes || !Fits(m_position, own)) return Step::Damage;
  AddPiece(part, own, 0, false);
  if (Fits(part->end, 1) && (own & 1u)) ++part->end;
  return Handed();
}

// One column's record of an extension group. Formats 5 and 6 and the aliases begin only
// while bytes remain; a format 4 or 6 without its signature is not read.
ViewFormatPartWalk::Step ViewFormatPartWalk::TakeExtension(ViewFormatPart* part) {
  const ExtensionLayout& layout = ExtensionOf(m_stage);
  if (m_column == 0 && Remaining() == 0 && m_stage >= VIEW_LATER_FORMAT5) return Step::End;
  while (m_column < m_flags.size() && !(m_flags[m_column] & layout.flag)) ++m_column;
  if (m_column == m_flags.size()) return Step::NextStage;
  if (layout.signature && WordAt(m_position) != layout.signature) {
    ++m_column;
    return TakeExtension(part);
  }
  const uint16_t fixed = layout.type ? OwnOdsLength(layout.type) : kAliasLengthBytes;
  if (Remaining() < fixed) return Step::Damage;
  StartPart(fixed, part);
  for (uint32_t i = 0; i < layout.textCount; ++i) {
    const uint16_t at = layout.lengthOffsets[i];
    const uint16_t length = layout.wordLengths ? WordAt(m_position + at) : m_value[m_position + at];
    if (!AddPiece(part, length, at, layout.padded)) return Step::Damage;
  }
  return Handed();
}

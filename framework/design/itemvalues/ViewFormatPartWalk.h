// ViewFormatPartWalk: the checked walk over the parts of a view format behind its column
// section, from table format 2 to the last column extension. It hands out each part with its
// kind, its column and the texts or records that follow its fixed record; the view format's
// rewrite and its printer read the value through it.
#pragma once
#include <cstdint>
#include <vector>

#include "design/itemvalues/ViewFormatLayout.h"
#include "core/messages/MessageTable.h"

// The kinds of parts, in stored order.
enum ViewFormatPartKind : uint8_t {
  VIEW_LATER_TABLE2,        // table format 2
  VIEW_LATER_FORMAT2,       // a column format 2, once per column
  VIEW_LATER_TABLE5,        // the V5 table format
  VIEW_LATER_FORMAT2_DATA,  // a column's hide formula, then its twistie image when it has one
  VIEW_LATER_TABLE6,        // the V6 table format
  VIEW_LATER_BACKGROUND,    // the background image the V5 flags announce
  VIEW_LATER_FORMAT3,       // the column extensions, each group in column order
  VIEW_LATER_FORMAT4,
  VIEW_LATER_FORMAT5,
  VIEW_LATER_ALIAS,
  VIEW_LATER_FORMAT6,
  VIEW_LATER_KIND_COUNT
};

// A text or record behind a part's fixed record. `lengthOffset` is where the fixed record
// holds its length (0 for a piece the fixed record does not measure); `padded` tells that a
// stored pad byte follows it.
struct ViewFormatPiece {
  uint32_t offset;
  uint16_t length;
  uint16_t lengthOffset;
  bool padded;
};

struct ViewFormatPart {
  enum : uint32_t { MAX_PIECES = 4 };
  ViewFormatPartKind kind;
  uint16_t column;        // of a column's part; 0 for the view's own
  uint32_t offset;        // of the part in the value
  uint16_t fixedLength;   // of the fixed record at `offset` (0 for none)
  uint32_t end;           // behind the part and its pads
  uint32_t pieceCount;
  ViewFormatPiece pieces[MAX_PIECES];
};

class ViewFormatPartWalk {
 public:
  // The walk over `length` bytes of value whose column section `layout` read.
  ViewFormatPartWalk(const uint8_t* value, uint32_t length, const ViewFormatLayout& layout);

  // The next part; false at the end of the parts, or at damage: then the status is not 0.
  bool Next(ViewFormatPart* part);
  // 0, or STATUS_RECORD_PAST_END when a part ran past the value; the damaged part's kind
  // and column name it.
  KRVSTATUS GetStatus() const { return m_status; }
  ViewFormatPartKind GetDamagedKind() const { return m_stage; }
  uint16_t GetDamagedColumn() const { return m_column; }
  // Behind the last part handed out: where the bytes the walk does not read begin.
  uint32_t GetPosition() const { return m_position; }

 private:
  // One stage of the walk: a part it made, the walk's end, damage, or the next stage.
  enum class Step { Part, End, Damage, NextStage };
  Step TakeTable(uint16_t length, ViewFormatPart* part);
  Step TakeFormat2(ViewFormatPart* part);
  Step TakeFormat2Data(ViewFormatPart* part);
  Step TakeBackground(ViewFormatPart* part);
  Step TakeExtension(ViewFormatPart* part);
  Step TakeStage(ViewFormatPart* part);

  uint32_t Remaining() const { return m_length - m_position; }
  bool Fits(uint32_t at, uint64_t length) const { return at <= m_length && length <= m_length - at; }
  uint16_t WordAt(uint32_t at) const;
  // A part of the stage's kind at the position, with a fixed record of `fixedLength`.
  void StartPart(uint16_t fixedLength, ViewFormatPart* part) const;
  // Adds a piece of `length` at the part's end; false when it runs past the value.
  bool AddPiece(ViewFormatPart* part, uint16_t length, uint16_t lengthOffset, bool padIfNul) const;
  // Counts the part handed out against its column.
  Step Handed();

  const uint8_t* m_value;
  uint32_t m_length;
  uint32_t m_position;
  uint16_t m_columns;
  ViewFormatPartKind m_stage = VIEW_LATER_TABLE2;
  uint16_t m_column = 0;
  bool m_background = false;
  KRVSTATUS m_status = 0;
  bool m_ended = false;
  std::vector<uint16_t> m_flags;       // of each column format 2 walked
  std::vector<uint16_t> m_hideLengths;
  std::vector<uint16_t> m_twistieLengths;
};

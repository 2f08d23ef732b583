// The item classes whose value is a block of fixed fields: agent information, the calendar
// format of a calendar view, and a list of note links. Each field is read at its offset
// after the type word; a value too short for a field shows the lines so far and one error
// line.
#pragma once
#include "compare/nodes/DIFFItemNodeData.h"

class CDIFFAssistInfoItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

 protected:
  void AddValueLines(const ItemInstance& instance) override;
};

// Shows only the calendar fields, without the header lines.
class CDIFFCalendarItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

 protected:
  bool WritesHeaderLines() const override { return false; }
  void AddValueLines(const ItemInstance& instance) override;
};

class CDIFFNoteLinkListItemNodeData : public CDIFFItemNodeData {
 public:
  using CDIFFItemNodeData::CDIFFItemNodeData;

 protected:
  void AddValueLines(const ItemInstance& instance) override;
};

// Where the calendar format's parts lie in the value after the type word (the platform
// stores them in this order; reports show their fields, nothing is written): the first
// block, the four 32-bit background colours right after it (always there), then the block
// of the colours added in minor version 1.
enum : uint32_t {
  CALENDAR_FIRST_BLOCK_SIZE = 42,
  CALENDAR_BACKGROUND_COLORS_OFFSET = 42,
  CALENDAR_SECOND_BLOCK_OFFSET = 58,
  CALENDAR_SECOND_BLOCK_SIZE = 60,
};

// ViewFormat: readers of one part of a view's $ViewFormat value for the view and column
// analyzers: a column's format and texts, the view-wide tables behind the columns, and the
// n-th column entry of each extension kind. The value is walked with the framework's checked
// walk; nothing is read past it, and a part that is missing or damaged reads as absent.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "design/itemvalues/ViewFormatPartWalk.h"

// Sizes of the parts handed out: the column format in memory form (the platform's type 30)
// and the later parts copied raw (the framework's own length table holds the same values;
// stored values depend on them).
enum : uint16_t {
  VIEW_COLUMN_FORMAT_BYTES = 32,
  VIEW_TABLE3_BYTES = 66,       // type 707
  VIEW_BACKGROUND_BYTES = 8,    // type 913
  VIEW_IMAGE_BYTES = 26,        // type 631, the background image resource's fixed part
  VIEW_DATETIME_EXT_BYTES = 30, // type 915
  VIEW_NUMBER_EXT_BYTES = 52,   // type 916
  VIEW_NAMES_EXT_BYTES = 28,    // type 914
  VIEW_EXT6_BYTES = 84,         // type 918
};

// What follows a part's fixed record: where it ends, the whole part, and its texts in stored
// order (each within the value).
struct ViewEntryData {
  const uint8_t* after = nullptr;
  std::span<const uint8_t> record;
  uint32_t textCount = 0;
  std::span<const uint8_t> texts[ViewFormatPart::MAX_PIECES];
};

class ViewFormat {
 public:
  // The value after its type word; not owned.
  ViewFormat(const uint8_t* value, uint16_t length) : m_value(value), m_length(length) {}

  // The column format of `column` and its item name, title, formula and constant value.
  // Every reader answers 0, or MSG_ENTRY_NOT_FOUND when the part is not there or damaged.
  KRVSTATUS GetColumnTexts(uint16_t column, std::span<uint8_t, VIEW_COLUMN_FORMAT_BYTES> format,
                           std::span<const uint8_t> texts[VIEW_PART_COUNT]) const;
  // The view-wide parts: table format 3, the background record, the background image.
  KRVSTATUS ReadColumnFormats(std::span<uint8_t, VIEW_TABLE3_BYTES> out) const;
  KRVSTATUS ReadColumnFormats2(std::span<uint8_t, VIEW_BACKGROUND_BYTES> out) const;
  KRVSTATUS ReadColumnFormats3(std::span<uint8_t, VIEW_IMAGE_BYTES> out, ViewEntryData* data) const;
  // Entry number *index (from 0) of the date/time, number, names and sixth extensions; the
  // index moves on by one when it is found.
  KRVSTATUS ReadColumnFormats4(uint16_t* index, std::span<uint8_t, VIEW_DATETIME_EXT_BYTES> out,
                               ViewEntryData* data) const;
  KRVSTATUS ReadColumnFormats5(uint16_t* index, std::span<uint8_t, VIEW_NUMBER_EXT_BYTES> out,
                               ViewEntryData* data) const;
  KRVSTATUS ReadColumnFormats6(uint16_t* index, std::span<uint8_t, VIEW_NAMES_EXT_BYTES> out,
                               ViewEntryData* data) const;
  KRVSTATUS ReadColumnFormats7(uint16_t* index, std::span<uint8_t, VIEW_EXT6_BYTES> out, ViewEntryData* data) const;

 private:
  // Part number `index` of `kind` in the walk; `oddSkip` walks as table format 3's reader
  // does, stepping over 2 bytes after a table format 2 whose first word is odd.
  bool FindPart(ViewFormatPartKind kind, uint16_t index, bool oddSkip, ViewFormatPart* part) const;
  // The part's first `out.size()` bytes and what follows them.
  KRVSTATUS CopyPart(const ViewFormatPart& part, std::span<uint8_t> out, ViewEntryData* data) const;
  KRVSTATUS ReadEntry(ViewFormatPartKind kind, uint16_t* index, std::span<uint8_t> out, ViewEntryData* data) const;

  const uint8_t* m_value;
  uint16_t m_length;
};

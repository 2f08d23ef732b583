// The design of a view as the indexer needs it, read from the view note's items:
// selection formula with its summary item list and merged columns ($Formula), the note
// classes it indexes ($FormulaClass), and its columns and table flags ($ViewFormat).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov::view {

// Column flags of the view format (the first flags word of a column format).
inline constexpr uint16_t kColumnSorted = 0x0001;
inline constexpr uint16_t kColumnCategorized = 0x0002;
inline constexpr uint16_t kColumnDescending = 0x0004;
inline constexpr uint16_t kColumnResponse = 0x0010;
// Table flags: a flat view shows responses as main documents.
inline constexpr uint16_t kTableFlat = 0x0002;

struct ViewColumn {
  std::string item_name;
  std::vector<uint8_t> formula;   // compiled, or empty
  std::vector<uint8_t> constant;  // an item value (type word first), or empty
  uint16_t flags = 0;
};

struct ViewDesign {
  uint16_t class_mask = NOTE_CLASS_DOCUMENT;
  std::vector<uint8_t> formula;        // empty: every note of the class mask
  std::vector<std::string> summary_names;  // summary item list of the formula
  std::vector<ViewColumn> columns;
  bool hierarchy = false;  // responses below their parents
  bool all_summary = false;  // entries carry every summary item of the note
};

// Reads the design of `view_id` in `db`; NOTEID_DESIGN_COLLECTION gives the design
// collection (every design note, all summary items).
STATUS ReadViewDesign(DBHANDLE db, NOTEID view_id, ViewDesign* design);

// Parses a view format value (after its type word); false when it is damaged.
bool ParseViewFormat(const uint8_t* data, size_t size, ViewDesign* design);

}  // namespace rivov::view

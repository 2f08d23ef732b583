// The scheme rules, first match wins.
#include "render/objects/TableColourScheme.h"

namespace {

// Picks a cell's scheme colour by walking an ordered rule table and asking the first matching rule
// about the cell's place.
struct CellPlace {
  uint32_t row, column, columns;
};

// A rule: the bits that select it and whether a cell takes the first colour.
struct SchemeRule {
  uint16_t bits;
  bool (*takesFirst)(const CellPlace&);
};

// The order decides when several bits are set: SCHEME_ALL contains the bits of every other rule
// and must come first, and flags of 0x0900 give alternating rows, not a coloured first row.
constexpr SchemeRule kRules[] = {
    {SCHEME_ALL, [](const CellPlace&) { return true; }},
    {SCHEME_ALTERNATE_ROWS, [](const CellPlace& p) { return (p.row & 1) != 0; }},
    {SCHEME_ALTERNATE_COLUMNS, [](const CellPlace& p) { return (p.column & 1) != 0; }},
    {SCHEME_FIRST_ROW, [](const CellPlace& p) { return p.row == 0; }},
    {SCHEME_FIRST_COLUMN, [](const CellPlace& p) { return p.column == 0; }},
    {SCHEME_CORNER, [](const CellPlace& p) { return p.row == 0 || p.column == 0; }},
    {SCHEME_LAST_COLUMN, [](const CellPlace& p) { return p.column + 1 == p.columns; }},
    {SCHEME_LAST_COLUMN_AND_TOP, [](const CellPlace& p) { return p.column + 1 == p.columns || p.row == 0; }},
};

}  // namespace

SchemeColour ChooseSchemeColour(uint16_t tableFlags, uint32_t row, uint32_t column, uint32_t columns) {
  const CellPlace place{row, column, columns};
  // All bits of a rule must be set; a mere overlap would let SCHEME_ALL match any scheme.
  for (const SchemeRule& rule : kRules)
    if ((tableFlags & rule.bits) == rule.bits)
      return rule.takesFirst(place) ? SchemeColour::First : SchemeColour::Second;
  return SchemeColour::None;
}

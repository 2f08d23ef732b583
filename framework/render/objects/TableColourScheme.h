// The colour schemes of newer tables: which of the table's two scheme colours a cell takes
// by its row and column, chosen by the scheme bits of the table record's flag word.
#pragma once
#include <cstdint>

// The scheme bits of the table record's flags (stored values).
enum : uint16_t {
  SCHEME_ALL = 0x6F80,
  SCHEME_CORNER = 0x0080,
  SCHEME_FIRST_ROW = 0x0100,
  SCHEME_FIRST_COLUMN = 0x0200,
  SCHEME_ALTERNATE_COLUMNS = 0x0400,
  SCHEME_ALTERNATE_ROWS = 0x0800,
  SCHEME_LAST_COLUMN_AND_TOP = 0x2000,
  SCHEME_LAST_COLUMN = 0x4000,
};

enum class SchemeColour { None, First, Second };

// Which scheme colour the cell at (row, column) of a table of `columns` columns takes.
SchemeColour ChooseSchemeColour(uint16_t tableFlags, uint32_t row, uint32_t column, uint32_t columns);

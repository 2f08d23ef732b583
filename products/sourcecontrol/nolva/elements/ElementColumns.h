// The nine columns of the element list, by subitem index. The main window saves their
// widths in this order and numbers its Columns menu after them.
#pragma once

enum ElementColumn : int {
  ELEMENT_COLUMN_NAME = 0,
  ELEMENT_COLUMN_ALIAS = 1,
  ELEMENT_COLUMN_TYPE = 2,
  ELEMENT_COLUMN_OWNER = 3,
  ELEMENT_COLUMN_MODIFIED = 4,
  ELEMENT_COLUMN_ISSUE = 5,
  ELEMENT_COLUMN_CHECKED_OUT = 6,
  ELEMENT_COLUMN_COMMENT = 7,
  ELEMENT_COLUMN_LANGUAGE = 8,
  ELEMENT_COLUMN_COUNT = 9,
};

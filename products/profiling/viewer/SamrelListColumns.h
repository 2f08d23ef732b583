// The columns of the viewer's lists, in the order shown: the function lists (the results
// window's and the child-calls pane's) and the source pane's list.
#pragma once

// Columns of a function list.
enum FunctionListColumn : int {
  FUNCTION_COLUMN_NAME = 0,
  FUNCTION_COLUMN_CALLS = 1,
  FUNCTION_COLUMN_WITH_CHILDREN = 2,
  FUNCTION_COLUMN_TIME = 3,
  FUNCTION_COLUMN_PARENT = 4,
  FUNCTION_COLUMN_AVERAGE = 5,
  FUNCTION_COLUMN_AVERAGE_CHILDREN = 6,
  FUNCTION_COLUMN_ELEMENT = 7,
  FUNCTION_COLUMN_ITEM = 8,
};

// Columns of the source list.
enum SourceListColumn : int {
  SOURCE_COLUMN_LINE = 0,
  SOURCE_COLUMN_TEXT = 1,
  SOURCE_COLUMN_COUNT = 2,
  SOURCE_COLUMN_PERCENT = 3,
  SOURCE_COLUMN_TIME = 4,
};

// Ids of the profiling messages: the snapshot reader, the instrumentation and the viewer.
#pragma once
#include <cstdint>

// Values as the product's message table numbers them.
enum : uint32_t {
  MSG_SAMREL_CANNOT_OPEN_RESULTS = 75791,  // error number, path
  MSG_SAMREL_OTHER_VERSION = 75798,
  MSG_SAMREL_NOT_A_SNAPSHOT = 75803,  // the id itself as the number
  MSG_SAMREL_FUNCTION_NOT_LOADED = 75523,  // procedure name
  MSG_SAMREL_JUMP_TOO_BIG = 75524,         // procedure name
  MSG_SAMREL_NO_DECLARATIONS = 75528,      // module name
  MSG_SAMREL_NO_LINES = 75529,             // procedure name
  MSG_SAMREL_HOTSPOT_TOO_BIG = 75526,      // record index, record name
  MSG_SAMREL_NO_DESIGN_SAVE = 76803,
};

// Ids of the server hook's console lines and log documents.
enum : uint32_t {
  MSG_SAMREL_CONFIG_OPEN_ERROR = 76801,  // path
  MSG_SAMREL_LOG_OPEN_ERROR = 76802,     // path
  MSG_SAMREL_LOG_DESIGN_HIDDEN = 68372,  // the framework's text
};

// Ids of the viewer's source lookup (68391 is the framework's text).
enum : uint32_t {
  MSG_SAMREL_SOURCE_MODIFIED = 68391,
  MSG_SAMREL_MODULE_MATCHED = 68371,  // internal result of the module test, no text
};

// Ids of the results window and its panes.
enum : uint32_t {
  MSG_SAMREL_MILLISECONDS = 75777,
  MSG_SAMREL_SECONDS = 75778,
  MSG_SAMREL_COLUMN_FUNCTION = 75780,
  MSG_SAMREL_COLUMN_CALLS = 75781,
  MSG_SAMREL_COLUMN_TIME = 75782,
  MSG_SAMREL_COLUMN_WITH_CHILDREN = 75783,
  MSG_SAMREL_COLUMN_PARENT = 75784,
  MSG_SAMREL_COLUMN_AVERAGE = 75785,
  MSG_SAMREL_COLUMN_AVERAGE_CHILDREN = 75786,
  MSG_SAMREL_FILE_FILTER = 75788,
  MSG_SAMREL_TAB_CHILDREN = 75789,
  MSG_SAMREL_TAB_SOURCE = 75790,
  MSG_SAMREL_CANNOT_SAVE = 75792,  // error number
  MSG_SAMREL_SAVE_QUESTION = 75793,
  MSG_SAMREL_COLUMN_LINE_TIME = 75794,
  MSG_SAMREL_COLUMN_SOURCE = 75795,
  MSG_SAMREL_COLUMN_ELEMENT = 75796,
  MSG_SAMREL_COLUMN_ITEM = 75797,
  MSG_SAMREL_SOURCE_ERROR = 75799,  // status, its text
  MSG_SAMREL_SESSION_ERRORS = 75802,
};

// Ids of the viewer's entry and run control.
enum : uint32_t {
  MSG_SAMREL_HOOK_NOT_RUNNING = 75779,
  MSG_SAMREL_DESIGN_HIDDEN = 75800,
  MSG_SAMREL_NO_DATABASE = 75801,
  MSG_SAMREL_PATH_NOT_SENDABLE = 75804,  // path
  MSG_SAMREL_RUN_NOT_ENDED = 75805,      // seconds waited
  MSG_SAMREL_PART_LEFT_OUT = 75806,      // the part's file name
};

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
};

// Ids of the viewer's source lookup (68391 is the framework's text).
enum : uint32_t {
  MSG_SAMREL_SOURCE_MODIFIED = 68391,
  MSG_SAMREL_MODULE_MATCHED = 68371,  // internal result of the module test, no text
};

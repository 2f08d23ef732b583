// Where the edits of a compiled module write: the header words they maintain, the fields
// of the symbol entries they append, and the sizes and kinds of those entries.
#pragma once
#include <cstdint>

#include "objectcode/tables/SymbolTable.h"

// Header words by byte offset, as the platform's compiler lays out a module: chain heads,
// the initialisation and termination procedures, the first procedure, the symbol-table
// length, the class count, the version byte and the flag word.
enum : uint32_t {
  HEADER_LIBRARY_CHAIN = 32,
  HEADER_PROCEDURE_CHAIN = 64,
  HEADER_CLASS_CHAIN = 184,
  HEADER_INITIALIZE = 26,
  HEADER_TERMINATE = 28,
  HEADER_FIRST_PROCEDURE = 66,
  HEADER_SYMBOL_LENGTH = 22,
  HEADER_SYMBOL_LENGTH_LONG = 352,  // headers of HEADER_LONG_SIZE bytes or more
  HEADER_LONG_SIZE = 512,
  HEADER_CLASS_COUNT = 180,
  HEADER_VERSION = 4,
  HEADER_FLAGS = 6,
};

// Module versions and the flag of a module with extended tables; the string-table length
// past which a module needs them.
enum : uint32_t { MODULE_VERSION_EXTENDED = 4, MODULE_FLAG_EXTENDED = 0x400, STRING_TABLE_PLAIN_MAX = 64511 };

// Fields of appended entries by byte offset (the reader's SYMBOL_FIELD_* name the others).
enum : uint32_t {
  FIELD_VARIABLE_CLASS = 10,   // variables: the class of an object variable
  FIELD_PARAMETER_COUNT = 10,  // declarations
  FIELD_VARIABLE_COUNT = 16,   // procedures and classes: parameters or members
  FIELD_LAST_VARIABLE = 22,
  FIELD_INSTANCE_SIZE = 76,  // classes
  FIELD_EXTENDED_MARK = 80,  // "NEW" and "DELETE" whose code was extended
  FIELD_FRAME_SIZE = 88,     // procedures: the local frame
};

// Entry sizes of the kinds appended, procedure flag words and the extended mark.
enum : uint32_t {
  ENTRY_VARIABLE_SIZE = 16,
  ENTRY_PROCEDURE_SIZE = 152,
  ENTRY_CLASS_SIZE = 92,
  ENTRY_DECLARATION_SIZE = 40,
  ENTRY_LIBRARY_REFERENCE_SIZE = 12,
  VARIABLE_SLOT_SIZE = 4,  // what a member or a local adds to its instance or frame
};
enum : uint16_t {
  PROCEDURE_FLAGS_MODULE = 0x12,
  PROCEDURE_FLAGS_CLASS = 0x13,
  EXTENDED_MARK = 11,
  DECLARATION_PADDING_WORD = 25,
  NO_SOURCE_LINE = 0xFFFF,
};

// Symbol ids at whose offset an entry kind below this starts are kept as plain ids when
// the extended symbol table grows over them.
enum : uint16_t { SYMBOL_KIND_LIMIT = 39 };

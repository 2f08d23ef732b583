// The formula language: compiling formula text to the compiled layout of formula_codes.h,
// printing compiled formulas back as text, the summary item lists and merged column
// formulas that views carry, and computing a formula over a note.
#pragma once
#include "formula_codes.h"
#include "status.h"
#include "types.h"

// Statuses of the formula language (the area's own range). Syntax errors answer
// STATUS_FORMULA_SYNTAX (1281) and give one of these as the finer compile error.
#define STATUS_FORMULA_UNKNOWN_FUNCTION 4360  // no such @function
#define STATUS_FORMULA_UNEXPECTED_TOKEN 4361  // a token where it cannot stand
#define STATUS_FORMULA_UNCLOSED_TEXT 4362     // text constant without its closing quote
#define STATUS_FORMULA_ARGUMENT_COUNT 4363    // wrong number of arguments
#define STATUS_FORMULA_TOO_LONG 4364          // compiled formula above 65535 bytes
#define STATUS_FORMULA_UNKNOWN_KEYWORD 4365   // [keyword] or @@name@@ not known
#define STATUS_FORMULA_TWO_SELECTS 4366       // more than one SELECT statement
#define STATUS_FORMULA_NOT_A_NAME 4367        // := after something other than a name
#define STATUS_FORMULA_DEPTH 4368             // nested deeper than the compiler allows
#define STATUS_FORMULA_EVALUATION 4369        // the formula cannot be computed
#define STATUS_FORMULA_NO_SUCH_CONTEXT 4370   // not a live compute context

// A compute context made by ComputeStart.
typedef uint32_t HCOMPUTE;

// Compiling. `text_length` bytes of LMBCS text; with a column name the formula's value
// becomes that view column (a column formula). The compiled formula is a new memory
// block (`*formula`, `*formula_length` bytes) the caller frees with MemFree. On a syntax
// error the answer is 1281, `*compile_error` the finer status and `*error_offset`,
// `*error_length` the bytes of the bad token; any output may be NULL.
RIVOV_API STATUS FormulaCompile(const char* text, uint16_t text_length, const char* column_name,
                                uint16_t column_name_length, DHANDLE* formula,
                                uint16_t* formula_length, STATUS* compile_error,
                                uint16_t* error_offset, uint16_t* error_length);

// Printing: the canonical text of `length` bytes of compiled formula into a new memory
// block (NUL-terminated; `*text_length` without the NUL). `selection` 1 prints the value
// statement as "SELECT ...". 1315 for a hidden formula, 1292 for damaged bytes.
RIVOV_API STATUS FormulaDecompile(const void* formula, uint16_t length, int selection,
                                  DHANDLE* text, uint16_t* text_length);

// Compiled formulas in memory blocks: the size the formula's own length word gives;
// a summary item name added (once; the block grows); the column formulas of `source`
// merged into `destination`; the text of a formula hidden.
RIVOV_API STATUS FormulaSizeGet(DHANDLE formula, uint16_t* size);
RIVOV_API STATUS FormulaSummaryItemAdd(DHANDLE formula, const char* name, uint16_t name_length);
RIVOV_API STATUS FormulaMerge(DHANDLE source, DHANDLE destination);
RIVOV_API STATUS FormulaHide(DHANDLE formula);

// Computing. ComputeStart copies the formula (`length` bytes) into a new context.
// ComputeEvaluate runs it over a note (NULLHANDLE: no note) and gives the value as a new
// memory block (type word then data) the caller frees; `*matches` is 1 when the value
// selects the note (a non-zero number). Any output may be NULL.
RIVOV_API STATUS ComputeStart(uint16_t flags, const void* formula, uint16_t length,
                              HCOMPUTE* context);
RIVOV_API STATUS ComputeEvaluate(HCOMPUTE context, NOTEHANDLE note, DHANDLE* result,
                                 uint32_t* result_length, int* matches);
RIVOV_API STATUS ComputeStop(HCOMPUTE context);

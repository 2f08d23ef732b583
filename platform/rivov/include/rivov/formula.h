// The formula language: compiling formula text to the compiled layout of formula_codes.h,
// printing compiled formulas back as text, the summary item lists and merged column
// formulas that views carry, and computing a formula over a note.
#pragma once
#include "formula_codes.h"
#include "status.h"
#include "types.h"

// Statuses of the formula language (the area's own range; never stored). Syntax errors answer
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
#define STATUS_FORMULA_VALIDATION 4371        // a field's input validation failed
#define STATUS_FORMULA_NO_FORM 4372           // the note names no form the database has
#define STATUS_FORMULA_SUBSCRIPT 4373         // a list subscript outside the list
#define STATUS_FORMULA_NOT_HERE 4374          // a command acting in a window, without one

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

// Computing with a form: the field formulas of the note's form ("Form" item) run over
// the note in field order: default values (with COMPUTE_DEFAULTS, for absent fields),
// input translations (written into the note) and input validations (@Failure's text
// fails the field). Each failure is reported to the callback with its phase, status and
// a text block (freed by the platform after the call); an answer other than
// COMPUTE_CONTINUE stops. Answers 0 or the first failure's status.
#define COMPUTE_DEFAULTS 0x0001
#define COMPUTE_CONTINUE 2
#define COMPUTE_PHASE_DEFAULT_VALUE 1
#define COMPUTE_PHASE_INPUT_TRANSLATION 2
#define COMPUTE_PHASE_INPUT_VALIDATION 3
#define COMPUTE_PHASE_DEFAULT_LOAD 4
#define COMPUTE_PHASE_DATA_CONVERSION 5
#define COMPUTE_PHASE_FORMULA_SAVE 6
typedef uint16_t (*COMPUTEFORMPROC)(const void* field_record, uint16_t phase, STATUS status, DHANDLE error_text,
                                    uint16_t error_text_length, void* context);
RIVOV_API STATUS NoteComputeWithForm(NOTEHANDLE note, uint32_t flags, COMPUTEFORMPROC callback, void* context);

// Window titles: a computed title (a form's $WindowTitle value as text, at most 1024
// bytes) made into the title of note `note_id`'s window: line breaks and tabs become
// blanks, blanks at the ends go, and the text is cut to fit `size` (at most 128 bytes
// with the NUL) at a character boundary; an empty title reads "Untitled".
#define WINDOW_TITLE_MAX 128
RIVOV_API STATUS WindowTitleFinish(const char* title, uint16_t length, NOTEID note_id, char* out, uint16_t size);

// International settings of this machine, passed to TextToTime by formula functions.
// A fixed 139-byte block; the platform reads dates as TextToTime documents.
#define INTL_SETTINGS_SIZE 139
#pragma pack(push, 1)
typedef struct {
  uint16_t Flags;          // INTL_* below
  uint8_t CurrencyDigits;
  uint8_t Size;            // INTL_SETTINGS_SIZE
  char Currency[7];
  char Thousands[4];
  char Decimal[4];
  char DateSeparator[4];
  char TimeSeparator[4];
  char Yesterday[32];
  char Today[32];
  char Tomorrow[32];
  char AM[8];
  char PM[8];
} INTLSETTINGS;
#pragma pack(pop)
#define INTL_TIME_24_HOUR 0x0001
#define INTL_DATE_YMD 0x0002  // neither order flag: month, day, year
#define INTL_DATE_DMY 0x0004
// The settings come from rivov.ini: DateOrder (YMD, MDY or DMY; YMD when unset) and
// DateSeparator (1 to 3 bytes, no digit, blank or ":"; "-" when unset or unfit).
RIVOV_API void IntlSettingsGet(INTLSETTINGS* settings);

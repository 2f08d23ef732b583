// The formula functions that reference collection evaluates: functions naming design
// elements (their constant arguments become references), functions shaping texts and lists
// (so that names built from constants still arrive), and lookups into views.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "language/formularefs/FormulaEvaluation.h"

// One argument a function reads: its expected type (0: any) and where its value goes.
struct ArgumentRequest {
  uint16_t type;
  const FormulaValue** value;
};

// Evaluates the call at `index`. 0: `*out` holds the result (unavailable when the function
// gives none); any other status leaves the call unevaluated.
KRVSTATUS EvaluateFunctionCall(FormulaInstructionList* list, size_t index, ReferenceCollector* collector,
                               std::unique_ptr<FormulaValue>* out);
// The call's arguments (from the second with `skipFirst`): STATUS_FORMULA_TOO_FEW_ARGUMENTS
// when too few, STATUS_FORMULA_WRONG_TYPE for an unavailable value or another type,
// MSG_BAD_FUNCTION_ARGUMENTS when one is still open.
KRVSTATUS GetCallArguments(FormulaInstructionList* list, size_t index, bool skipFirst,
                           std::initializer_list<ArgumentRequest> requests);

// Builds one text-list part from the entries of `part`, each made by `transform`, and adds
// it to `*out` (made when null). A transform answering non-zero ends the walk with it.
using EntryTransform = KRVSTATUS (*)(const std::string& entry, uint16_t index, std::string* result, const void* extra);
KRVSTATUS ForEachTextListEntry(const FormulaValue& value, int part, EntryTransform transform,
                               std::unique_ptr<FormulaValue>* out, const void* extra);

// Lookups into views (lookup mode): the value of the first entry read, per the last name
// or column asked for.
KRVSTATUS LookupViewValues(ReferenceCollector* collector, const FormulaValue& databases, const FormulaValue& views,
                           const FormulaValue* keys, const FormulaValue& columns, bool byColumn,
                           std::unique_ptr<FormulaValue>* out);
// Item `column` (from 1) of an entry summary as a value; `*out` unchanged when missing.
KRVSTATUS GetSummaryColumnValue(const uint8_t* summary, uint32_t length, int32_t column,
                                std::unique_ptr<FormulaValue>* out);

// The note being evaluated, for a note handle: the evaluator's view of an open note
// through the platform's note and item calls.
#pragma once
#include <memory>

#include "formula/formula_evaluator.h"
#include "rivov/types.h"

namespace rivov::formula {

// A FormulaNote over the open note `note`; FIELD assignments change the open note.
STATUS OpenNoteSource(NOTEHANDLE note, std::unique_ptr<FormulaNote>* source);

}  // namespace rivov::formula

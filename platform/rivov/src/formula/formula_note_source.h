// The note being evaluated, for a note handle: the evaluator's view of an open note
// through the platform's note and item calls.
#pragma once
#include <memory>
#include <string>

#include "formula/formula_evaluator.h"
#include "rivov/types.h"

namespace rivov::formula {

// A FormulaNote over the open note `note`; FIELD assignments change the open note.
STATUS OpenNoteSource(NOTEHANDLE note, std::unique_ptr<FormulaNote>* source);

// The server and file of an open database ("" and "" when unknown).
void DatabaseServerAndFile(DBHANDLE db, std::string* server, std::string* file);

}  // namespace rivov::formula

// Note handles as notes being evaluated.
#include "formula/formula_note_source.h"

#include "rivov/status.h"

namespace rivov::formula {

STATUS OpenNoteSource(NOTEHANDLE, std::unique_ptr<FormulaNote>* source) {
  source->reset();
  return STATUS_INVALID_HANDLE;
}

}  // namespace rivov::formula

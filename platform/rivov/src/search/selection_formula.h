// How a note search asks whether a compiled selection formula selects a note. The
// formula engine installs its evaluator; without one every note of the class mask is
// selected.
#pragma once
#include "rivov/types.h"

namespace rivov {

using SelectionEvaluator = STATUS (*)(DHANDLE formula, NOTEHANDLE note, bool* selected);

// Installs `evaluator` (nullptr = select every note).
void SetSelectionEvaluator(SelectionEvaluator evaluator);
SelectionEvaluator CurrentSelectionEvaluator();

}  // namespace rivov

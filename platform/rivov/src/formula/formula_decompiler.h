// The formula decompiler: compiled formulas back to canonical formula text that compiles
// to the same bytes again.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "rivov/types.h"

namespace rivov::formula {

// The text of `formula`; `selection` prints the value statement as "SELECT ...".
// Answers 0, 1315 (hidden) or 1292 (damaged).
STATUS DecompileFormula(std::span<const uint8_t> formula, bool selection, std::string* text);

}  // namespace rivov::formula

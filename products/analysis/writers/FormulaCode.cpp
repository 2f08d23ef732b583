#include "writers/FormulaCode.h"

#include <algorithm>

#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "xref/FieldCrossReference.h"

KRVSTATUS WriteFormulaCode(NOTEHANDLE note, const char* item, std::span<const uint8_t> formula,
                           FieldCrossReference* xref) {
  const auto length = static_cast<uint16_t>(std::min<size_t>(formula.size(), UINT16_MAX));
  if (xref) xref->ScanFormula(formula.data(), length);
  CKRVString text;
  const KRVSTATUS status = DecompileFormula(formula.data(), length, &text);
  CreateCodeCompoundText(note, item, text, CODE_FORMULA);
  return status;
}

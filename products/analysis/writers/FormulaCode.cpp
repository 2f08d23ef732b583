/*
 * Writes compiled formulas as coloured code text, first scanning them for the field names they
 * read, and takes the compiled bytes out of formula items.
 */
#include "writers/FormulaCode.h"

#include <algorithm>

#include "core/items/ItemInstances.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "xref/FieldCrossReference.h"

KRVSTATUS WriteFormulaCode(NOTEHANDLE note, const char* item, std::span<const uint8_t> formula,
                           FieldCrossReference* xref) {
  // The length passed on is 16 bits wide; a plain cast would wrap 65546 bytes to 10, while the
  // minimum keeps the first 65535.
  const auto length = static_cast<uint16_t>(std::min<size_t>(formula.size(), UINT16_MAX));
  if (xref) xref->ScanFormula(formula.data(), length);
  CKRVString text;
  const KRVSTATUS status = DecompileFormula(formula.data(), length, &text);
  CreateCodeCompoundText(note, item, text, CODE_FORMULA);
  return status;
}

std::string ReadFormulaItem(NOTEHANDLE designNote, const char* item) {
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  // The value starts with its 2-byte type word, so a length of 2 or less holds no formula.
  if (ItemInfo(designNote, item, ItemNameLength(item), nullptr, &type, &value, &length) != 0 || type != TYPE_FORMULA ||
      length <= sizeof(uint16_t))
    return {};
  const auto* bytes = static_cast<const char*>(OSLockObject(value));
  std::string formula = bytes ? std::string(bytes + sizeof(uint16_t), length - sizeof(uint16_t)) : std::string();
  OSUnlockObject(value);
  return formula;
}

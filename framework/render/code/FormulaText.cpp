// Compiled formulas checked by the framework's own reader, then printed by the platform.
#include "render/code/FormulaText.h"

#include "core/items/ItemInstances.h"
#include "core/messages/MessageText.h"
#include "language/formularefs/FormulaRecords.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

void SetText(CKRVString* out, const char* text) {
  if (out) out->AssignCString(text);
}

}  // namespace

KRVSTATUS DecompileFormula(const void* formula, uint16_t length, CKRVString* out, bool selection) {
  SetText(out, "");
  if (length < 2) return 0;
  if (KRVSTATUS status = ValidateCompiledFormula(static_cast<const uint8_t*>(formula), length)) {
    SetText(out, FORMULA_ERROR_TEXT);
    return status;
  }
  DHANDLE text = NULLHANDLE;
  uint16_t textLength = 0;
  if (KRVSTATUS status = FormulaDecompile(formula, length, selection ? 1 : 0, &text, &textLength)) {
    // Only the code bits are compared, so other bits set in the status cannot mask the hidden
    // case; the caller still gets the whole status.
    SetText(out, (status & STATUS_CODE_BITS) == STATUS_FORMULA_HIDDEN ? FORMULA_HIDDEN_TEXT : FORMULA_ERROR_TEXT);
    return status;
  }
  if (out) out->Assign(static_cast<const char*>(OSLockObject(text)), textLength);
  OSUnlockObject(text);
  OSMemFree(text);
  return 0;
}

KRVSTATUS DecompileFormulaItem(NOTEHANDLE note, const char* itemName, CKRVString& out) {
  out.AssignCString("");
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t valueLength = 0;
  if (KRVSTATUS status = ItemInfo(note, itemName, ItemNameLength(itemName), nullptr, &type, &value, &valueLength))
    return status;
  // The length test also guards the subtraction below: it is unsigned, so a shorter value would
  // wrap to a huge length.
  if (type != TYPE_FORMULA || valueLength < 2) return STATUS_ITEM_NOT_FOUND;
  const auto* bytes = static_cast<const uint8_t*>(OSLockObject(value));
  // The two leading bytes are not part of the formula: a 10-byte value gives 8, and a 2-byte value
  // gives 0, hence an empty text with status 0.
  const uint16_t formulaLength = static_cast<uint16_t>(valueLength - 2 > 0xFFFF ? 0xFFFF : valueLength - 2);
  const KRVSTATUS status = DecompileFormula(bytes + 2, formulaLength, &out);
  // The formula is read in place, so the lock has to last through the call above.
  OSUnlockObject(value);
  return status;
}

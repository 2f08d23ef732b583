// CKRVItemFormula::AddViewColumns: a view's selection formula rebuilt with the item names
// and formulas of the view's columns, the way the platform needs it to index the view.
#include <cstring>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "design/formula/FormulaLayout.h"
#include "design/itemvalues/ItemTextValue.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/ods.h"

namespace {

constexpr uint16_t kTableFlagNoReferences = 0x0002;
constexpr uint32_t kWorkBlockSize = 64000;
constexpr uint16_t kCopyAllocFlags = 0x4000;
constexpr char kConflictItem[] = "$Conflict";
constexpr char kRefItem[] = "$REF";

// The body of a compiled formula: from behind the head of its body-start record (or from
// its first record) to the formula's end; false for a formula whose lengths do not fit.
bool FormulaBody(const uint8_t* formula, uint32_t length, const uint8_t** body, uint32_t* bodyLength) {
  if (!formula || length < FORMULA_HEADER_SIZE || ReadLittleWord(formula) > length) return false;
  const uint8_t* record = nullptr;
  if (FindFirstFormulaRecord(formula, &record)) return false;
  const bool bodyStart = ReadLittleWord(record) == FORMULA_RECORD_BODY_START;
  *body = bodyStart ? record + FORMULA_RECORD_HEAD : formula + FORMULA_HEADER_SIZE;
  *bodyLength = static_cast<uint32_t>(formula + ReadLittleWord(formula) - *body);
  return true;
}

// A memory block holding `bytes`; 0 and the block in `holder`.
KRVSTATUS NewBlock(uint16_t flags, uint32_t size, const void* bytes, uint32_t length, CINAPMemoryHandle& holder) {
  DHANDLE block = NULLHANDLE;
  if (KRVSTATUS status = MemAlloc(flags, size, &block)) return status;
  holder.handle = block;
  holder.owns = true;
  if (length == 0) return 0;
  void* target = MemLock(block);
  if (target) std::memcpy(target, bytes, length);
  MemUnlock(block);
  return target ? 0 : MSG_OUT_OF_MEMORY;
}

// Adds one column's item name and formula to the copy.
KRVSTATUS AddColumn(const uint8_t* view, const ViewColumnLayout& column, DHANDLE copy, DHANDLE work) {
  const uint16_t itemNameSize = column.lengths[VIEW_PART_ITEM_NAME], formulaSize = column.lengths[VIEW_PART_FORMULA];
  if (column.lengths[VIEW_PART_CONSTANT] != 0 || itemNameSize == 0) return 0;
  const char* itemName = reinterpret_cast<const char*>(view + column.dataOffset);
  if (KRVSTATUS status = FormulaSummaryItemAdd(copy, itemName, itemNameSize)) return status;
  if (formulaSize == 0) return 0;
  if (formulaSize > kWorkBlockSize) return MSG_UNSUPPORTED_DATATYPE;
  void* target = MemLock(work);
  if (target) std::memcpy(target, view + column.PartOffset(VIEW_PART_FORMULA), formulaSize);
  MemUnlock(work);
  return target ? FormulaMerge(work, copy) : MSG_OUT_OF_MEMORY;
}

}  // namespace

KRVSTATUS CKRVItemFormula::AddViewColumns(const CKRVItemBinary& viewFormat) {
  const uint8_t* body = nullptr;
  uint32_t bodyLength = 0;
  ViewFormatLayout layout;
  if (!FormulaBody(GetData(), GetLength(), &body, &bodyLength) ||
      !ReadViewFormatLayout(viewFormat.GetData(), viewFormat.GetLength(), &layout))
    return MSG_UNSUPPORTED_DATATYPE;

  // The copy: a total length, one body-start record head of length 4, then the body.
  const uint32_t copyLength = FORMULA_HEADER_SIZE + FORMULA_RECORD_HEAD + bodyLength;
  std::vector<uint8_t> start(copyLength);
  WriteLittleWord(start.data(), static_cast<uint16_t>(copyLength));
  WriteLittleWord(start.data() + FORMULA_HEADER_SIZE, FORMULA_RECORD_BODY_START);
  WriteLittleWord(start.data() + FORMULA_HEADER_SIZE + 2, FORMULA_RECORD_HEAD);
  std::memcpy(start.data() + FORMULA_HEADER_SIZE + FORMULA_RECORD_HEAD, body, bodyLength);
  CINAPMemoryHandle copy, work;
  if (KRVSTATUS status = NewBlock(kCopyAllocFlags, copyLength, start.data(), copyLength, copy)) return status;
  if (KRVSTATUS status = NewBlock(0, kWorkBlockSize, nullptr, 0, work)) return status;

  for (const ViewColumnLayout& column : layout.columns) {
    if (KRVSTATUS status = AddColumn(viewFormat.GetData(), column, copy.handle, work.handle)) return status;
  }
  if (KRVSTATUS status = FormulaSummaryItemAdd(copy.handle, kConflictItem, sizeof kConflictItem - 1)) return status;
  if (!(layout.tableFlags & kTableFlagNoReferences)) {
    if (KRVSTATUS status = FormulaSummaryItemAdd(copy.handle, kRefItem, sizeof kRefItem - 1)) return status;
  }
  uint16_t size = 0;
  if (KRVSTATUS status = FormulaSizeGet(copy.handle, &size)) return status;
  const void* rebuilt = MemLock(copy.handle);
  const KRVSTATUS status = rebuilt ? SetData(rebuilt, size) : MSG_OUT_OF_MEMORY;
  MemUnlock(copy.handle);
  return status;
}

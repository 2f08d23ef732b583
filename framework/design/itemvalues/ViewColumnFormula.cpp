// CKRVItemFormula::AddViewColumns: a view's selection formula rebuilt with the item names
// and formulas of the view's columns, the way the platform needs it to index the view.
#include <cstring>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "design/formula/FormulaLayout.h"
#include "design/itemvalues/ItemTextValue.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/ods.h"

namespace {

// Layout numbers of view formats: the table format (structure 29) with the column count at
// offset 2 and the flags at offset 6, the column formats (structure 30) with the sizes of a
// column's item name, title, formula and constant value at offsets 4, 6, 8 and 10, then
// each column's texts in that order.
constexpr uint32_t kTableColumnsOffset = 2;
constexpr uint32_t kTableFlagsOffset = 6;
constexpr uint16_t kTableFlagNoReferences = 0x0002;
constexpr uint32_t kColumnSizesOffset = 4;
constexpr uint32_t kWorkBlockSize = 64000;
constexpr uint16_t kCopyAllocFlags = 0x4000;
constexpr char kConflictItem[] = "$Conflict";
constexpr char kRefItem[] = "$REF";

struct ViewColumn {
  const uint8_t* itemName;
  uint16_t itemNameSize;
  const uint8_t* formula;
  uint16_t formulaSize;
  uint16_t constantSize;
};

// The columns of a view format; false when its sizes do not fit its bytes.
bool ReadViewColumns(const uint8_t* view, uint32_t length, std::vector<ViewColumn>* columns, uint16_t* tableFlags) {
  const uint32_t tableLength = OdsLength(ODS_VIEW_TABLE_FORMAT);
  const uint32_t columnLength = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  if (!view || length < tableLength) return false;
  const uint16_t count = ReadLittleWord(view + kTableColumnsOffset);
  *tableFlags = ReadLittleWord(view + kTableFlagsOffset);
  uint32_t texts = tableLength + uint32_t{count} * columnLength;
  if (texts > length) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* sizes = view + tableLength + i * columnLength + kColumnSizesOffset;
    const uint16_t nameSize = ReadLittleWord(sizes), titleSize = ReadLittleWord(sizes + 2),
                   formulaSize = ReadLittleWord(sizes + 4), constantSize = ReadLittleWord(sizes + 6);
    const uint32_t end = texts + nameSize + titleSize + formulaSize + constantSize;
    if (end > length) return false;
    columns->push_back({view + texts, nameSize, view + texts + nameSize + titleSize, formulaSize, constantSize});
    texts = end;
  }
  return true;
}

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
KRVSTATUS AddColumn(const ViewColumn& column, DHANDLE copy, DHANDLE work) {
  if (column.constantSize != 0 || column.itemNameSize == 0) return 0;
  if (KRVSTATUS status = FormulaSummaryItemAdd(copy, reinterpret_cast<const char*>(column.itemName), column.itemNameSize))
    return status;
  if (column.formulaSize == 0) return 0;
  if (column.formulaSize > kWorkBlockSize) return MSG_UNSUPPORTED_DATATYPE;
  void* target = MemLock(work);
  if (target) std::memcpy(target, column.formula, column.formulaSize);
  MemUnlock(work);
  return target ? FormulaMerge(work, copy) : MSG_OUT_OF_MEMORY;
}

}  // namespace

KRVSTATUS CKRVItemFormula::AddViewColumns(const CKRVItemBinary& viewFormat) {
  const uint8_t* body = nullptr;
  uint32_t bodyLength = 0;
  std::vector<ViewColumn> columns;
  uint16_t tableFlags = 0;
  if (!FormulaBody(GetData(), GetLength(), &body, &bodyLength) ||
      !ReadViewColumns(viewFormat.GetData(), viewFormat.GetLength(), &columns, &tableFlags))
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

  for (const ViewColumn& column : columns) {
    if (KRVSTATUS status = AddColumn(column, copy.handle, work.handle)) return status;
  }
  if (KRVSTATUS status = FormulaSummaryItemAdd(copy.handle, kConflictItem, sizeof kConflictItem - 1)) return status;
  if (!(tableFlags & kTableFlagNoReferences)) {
    if (KRVSTATUS status = FormulaSummaryItemAdd(copy.handle, kRefItem, sizeof kRefItem - 1)) return status;
  }
  uint16_t size = 0;
  if (KRVSTATUS status = FormulaSizeGet(copy.handle, &size)) return status;
  const void* rebuilt = MemLock(copy.handle);
  const KRVSTATUS status = rebuilt ? SetData(rebuilt, size) : MSG_OUT_OF_MEMORY;
  MemUnlock(copy.handle);
  return status;
}

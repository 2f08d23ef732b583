// Collecting the field names and the date use of compiled formulas, and writing them.
#include "xref/FieldCrossReference.h"

#include <vector>

#include "core/items/ItemText.h"
#include "design/formula/FormulaLayout.h"
#include "design/itemvalues/ItemTextList.h"
#include "items/AnalysisItemNames.h"
#include "language/formularefs/FormulaEvaluation.h"
#include "language/formularefs/FormulaRecords.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/textlist.h"

FieldCrossReference::FieldCrossReference() {
  void* entries = nullptr;
  uint16_t size = 0;
  if (ListAllocate(0, 0, LIST_NO_PREFIX, &m_list.handle, &entries, &size) != NOERROR) return;
  // The block is left unlocked between uses; ListEntries locks the handle again when it reads the
  // list.
  MemUnlock(m_list.handle);
  // Set only after a successful allocation. ScanFormula and AddFieldName test this flag before
  // they touch the list, so a failed constructor needs no other error state.
  m_list.owns = true;
}

KRVSTATUS FieldCrossReference::ScanFormula(const void* formula, uint16_t length) {
  if (!m_list.owns) return MSG_OUT_OF_MEMORY;
  // Collecting the names comes first because it takes the length and can refuse a damaged formula.
  // ScanDates gets no length and simply follows the records, so it must not see a formula that
  // failed here.
  if (KRVSTATUS status = CollectFormulaFieldNames(formula, length, m_list.handle)) return status;
  return m_hasDates ? 0 : ScanDates(static_cast<const uint8_t*>(formula));
}

KRVSTATUS FieldCrossReference::AddFieldName(const CKRVString& name) {
  if (!m_list.owns) return MSG_OUT_OF_MEMORY;
  return AddFieldNameOnce(m_list.handle, name);
}

// Walks the formula's records until one uses a date function; the end of the records is
// no failure.
KRVSTATUS FieldCrossReference::ScanDates(const uint8_t* formula) {
  const uint8_t* record = nullptr;
  uint8_t flag = 0;
  KRVSTATUS status = FindFirstFormulaRecord(formula, &record);
  while (status == 0 && !flag) {
    status = CreateFMMRecord(record)->ScanCode(&flag);
    if (status == 0 && !flag) status = NextFormulaRecord(formula, &record);
  }
  // This cannot clear an earlier hit, since ScanFormula calls here only while m_hasDates is still
  // 0.
  m_hasDates = flag;
  return IsStatus(status, MSG_FORMULA_RECORD_NOT_FOUND) ? 0 : status;
}

namespace {

std::vector<CKRVString> ListEntries(DHANDLE list) {
  std::vector<CKRVString> entries;
  // A null handle or a failed lock gives an empty vector, which the writer treats like a list
  // without names.
  const void* bytes = list ? MemLock(list) : nullptr;
  if (!bytes) return entries;
  CKRVItemTextList value;
  value.SetData(bytes, ListSizeGet(bytes, LIST_NO_PREFIX));
  MemUnlock(list);
  value.GetEntries(entries);
  return entries;
}

}  // namespace

KRVSTATUS WriteFieldCrossReference(const FieldCrossReference& reference, NOTEHANDLE note) {
  WriteTextListFromList(note, QORD_ITEM_FIELD_XREF, ListEntries(reference.GetList()));
  return ItemSetNumber(note, QORD_ITEM_HAS_DATES, reference.HasDates() ? 1 : 0);
}

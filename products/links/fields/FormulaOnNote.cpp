// Compiled formulas read for field names and design references, and computed over a note
// through the platform's compute calls.
#include "fields/FormulaOnNote.h"

#include "core/handles/INAPHandle.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/references/DesignReference.h"
#include "language/formularefs/FormulaEvaluation.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/textlist.h"

// Platform calls that hand back bytes or fill a caller's list are turned into plain vectors, so
// callers hold no handle afterwards. Field names travel through a platform text list and are then
// decoded by the same reader that decodes list values. Element names are gathered through a
// collector instead. A computed value comes back as raw bytes, type word first, and its caller
// must read that word before choosing a decoder. The functions share no state and can be called in
// any order.
std::vector<CKRVString> TextListEntries(const void* bytes, uint32_t length) {
  std::vector<CKRVString> entries;
  CKRVItemTextList list;
  // The length is tested before it is narrowed: 65537 would otherwise become 1. A failure part way
  // also drops entries already read, so a caller gets the whole list or nothing.
  if (length > UINT16_MAX || list.SetData(bytes, static_cast<uint16_t>(length)) || list.GetEntries(entries))
    entries.clear();
  return entries;
}

std::vector<CKRVString> FormulaFieldNames(const void* formula, uint16_t length) {
  CINAPMemoryHandle list;
  void* entries = nullptr;
  uint16_t size = 0;
  if (ListAllocate(0, 0, LIST_NO_PREFIX, &list.handle, &entries, &size)) return {};
  // Ownership is set only after the allocation succeeded, so the early return above leaves nothing
  // to release.
  list.owns = true;
  MemUnlock(list.handle);
  if (CollectFormulaFieldNames(formula, length, list.handle)) return {};
  const void* bytes = MemLock(list.handle);
  // The list is locked again and its size read from the list itself, because the pointer and size
  // given at allocation describe it while it was still empty.
  std::vector<CKRVString> names = TextListEntries(bytes, ListSizeGet(bytes, LIST_NO_PREFIX));
  MemUnlock(list.handle);
  return names;
}

std::vector<CKRVString> FormulaElementNames(const void* formula, uint16_t length, DBHANDLE database,
                                            NOTEHANDLE note, int32_t kind) {
  // Declared before the collector, which keeps a pointer to it while the formula is read.
  DesignReferenceList references;
  ReferenceCollector collector;
  collector.database = database;
  collector.note = note;
  collector.references = &references;
  collector.formulaFollows = 1;
  collector.resultNamesElements = 1;
  collector.expectedKind = kind;
  CollectFormulaReferences(formula, length, &collector);
  std::vector<CKRVString> names;
  for (size_t index = 0; index < references.GetCount(); ++index)
    names.push_back(references.GetReference(index).Name);
  return names;
}

KRVSTATUS ComputeOnNote(const void* formula, uint16_t length, NOTEHANDLE note, std::vector<uint8_t>* value) {
  HCOMPUTE compute = 0;
  // Cleared first, so a failed call never leaves an earlier result in the vector.
  value->clear();
  if (KRVSTATUS status = ComputeStart(0, formula, length, &compute)) return status;
  CINAPMemoryHandle result;
  uint32_t resultLength = 0;
  const KRVSTATUS status = ComputeEvaluate(compute, note, &result.handle, &resultLength, nullptr);
  // Stopped before the status is tested, so that success and failure both end the computation.
  ComputeStop(compute);
  if (status) return status;
  result.owns = result.handle != 0;
  const auto* bytes = result.handle ? static_cast<const uint8_t*>(MemLock(result.handle)) : nullptr;
  // A success without a result handle leaves the vector empty and still returns 0, so callers
  // check the size before they read the type word.
  if (bytes) value->assign(bytes, bytes + resultLength);
  if (bytes) MemUnlock(result.handle);
  return 0;
}

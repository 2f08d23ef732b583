// Design-element nodes: the sequence number read when bound, the title as path component
// and the element's universal id.
#include "model/QORDObject.h"

#include <cstring>

#include "items/AnalysisItemNames.h"
#include "rivov/item.h"
#include "rivov/types.h"

// Supplies design-element nodes with what tells them apart: a sequence number taken from the
// summary at binding, and the title and universal id set from outside.
int32_t ReadSummarySequence(const void* summary) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!summary || !SummaryValueLocate(summary, QORD_ITEM_SEQUENCE, &type, &value, &length)) return 0;
  double number = 0;
  // A value of another type, or too short for a double, counts as missing.
  if (type != TYPE_NUMBER || length < sizeof number) return 0;
  std::memcpy(&number, value, sizeof number);
  return static_cast<int32_t>(number);
}

KRVSTATUS CQORDObject::Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) {
  CQORDNode::Bind(noteId, summary, context);
  // Overwrites any sequence set earlier, with 0 when the summary yields none.
  m_sequence = ReadSummarySequence(summary);
  return 0;
}

KRVSTATUS CQORDObject::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, m_title);
}

bool CQORDObject::GetElementUnid(CKRVString* out) const {
  *out = m_elementUnid;
  return true;
}

int32_t CQORDObject::GetKind() const { return GetTypeCode(); }

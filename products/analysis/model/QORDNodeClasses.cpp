// Path components and binding of the node classes that differ from their base there.
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDStaticTextCollection::GetPath(CKRVString* out, bool includeSelf) const {
  KRVSTATUS status = GetParentPath(out);
  if (includeSelf) AppendComponent(out, GetKey());
  return status;
}

KRVSTATUS CQORDProfileDocument::Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) {
  CQORDNode::Bind(noteId, summary, context);
  m_sequence = ReadSummarySequence(summary);
  return 0;
}

KRVSTATUS CQORDProfileDocument::GetPath(CKRVString* out, bool includeSelf) const {
  KRVSTATUS status = GetParentPath(out);
  if (includeSelf) AppendComponent(out, m_title);
  return status;
}

KRVSTATUS CQORDNamedPart::GetPath(CKRVString* out, bool includeSelf) const {
  KRVSTATUS status = GetParentPath(out);
  if (includeSelf) AppendComponent(out, m_name);
  return status;
}

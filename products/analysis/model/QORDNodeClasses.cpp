// Path components and binding of the node classes that differ from their base there.
#include "model/QORDNodeClasses.h"

// An empty key gives a path ending in a bare "\", where the base would put "Untitled".
KRVSTATUS CQORDStaticTextCollection::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, GetKey());
}

KRVSTATUS CQORDProfileDocument::Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) {
  CQORDNode::Bind(noteId, summary, context);
  m_sequence = ReadSummarySequence(summary);
  return 0;
}

// Bind fills the key and the sequence but not the title; until one is set, the component is empty.
KRVSTATUS CQORDProfileDocument::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, m_title);
}

KRVSTATUS CQORDNamedPart::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, m_name);
}

KRVSTATUS CQORDImageHotspot::GetPath(CKRVString* out, bool includeSelf) const {
  // The parent's own name is skipped: a hotspot "Map" under "Db\Forms\Main" gets the path
  // "Db\Forms\Map".
  return GetPathWith(out, includeSelf, GetKey().IsEmpty() ? CKRVString("Untitled") : GetKey(), true);
}

KRVSTATUS CQORDFrame::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, CKRVString("Untitled"), true);
}

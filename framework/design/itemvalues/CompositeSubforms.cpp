// Subform hotspots inside rich text: the records between a subform's begin and its matching
// end belong to the subform, not to the element that shows it. A rewrite drops them; a
// preview keeps them but marks them so that they are not drawn.
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"

namespace {

typedef CompositeRecordList::iterator RecordAt;

bool IsKind(RecordAt at, RecordAt end, int16_t kind) { return at != end && (*at)->GetKind() == kind; }

bool IsSubformBegin(const CKRVCDRecord& record) {
  uint16_t type = 0;
  return record.GetKind() == CD_KIND_HOTSPOT_BEGIN && HotspotType(record, &type) && type == HOTSPOT_SUBFORM;
}

// A button hotspot followed (over an optional script object) by the second begin form does
// not open a level of its own: the walk goes on from that second begin.
RecordAt ButtonSecondBegin(RecordAt at, RecordAt end) {
  uint16_t type = 0;
  if (!HotspotType(**at, &type) || type != HOTSPOT_BUTTON) return end;
  RecordAt next = std::next(at);
  if (IsKind(next, end, CD_KIND_LSOBJECT)) ++next;
  return IsKind(next, end, CD_KIND_HOTSPOT_BEGIN_BUTTON) ? next : end;
}

// The hotspot end matching the subform begin at `begin`, or `end` when the list ends first.
RecordAt SubformEnd(RecordAt begin, RecordAt end) {
  int depth = 1;
  for (RecordAt at = std::next(begin); at != end; ++at) {
    const int16_t kind = (*at)->GetKind();
    if (kind == CD_KIND_HOTSPOT_BEGIN) {
      const RecordAt second = ButtonSecondBegin(at, end);
      if (second != end)
        at = second;
      else
        ++depth;
    } else if (kind == CD_KIND_HOTSPOT_END && --depth == 0) {
      return at;
    }
  }
  return end;
}

}  // namespace

template <class Visit>
KRVSTATUS CKRVItemComposite::WalkSubformContents(Visit visit) {
  for (RecordAt at = m_records.begin(); at != m_records.end(); ++at) {
    if (!IsSubformBegin(**at)) continue;
    const RecordAt last = SubformEnd(at, m_records.end());
    if (last == m_records.end()) return MSG_ENTRY_NOT_FOUND;
    visit(std::next(at), last);
  }
  return 0;
}

KRVSTATUS CKRVItemComposite::DropSubformContents() {
  return WalkSubformContents([this](RecordAt first, RecordAt last) { m_records.erase(first, last); });
}

KRVSTATUS CKRVItemComposite::MarkSubformContents() {
  return WalkSubformContents([](RecordAt first, RecordAt last) {
    for (RecordAt at = first; at != last; ++at) (*at)->SetMark(1);
  });
}

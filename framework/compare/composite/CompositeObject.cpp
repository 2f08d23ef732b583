// The composite-object base: grouping a run of records (with the stack of open Begin and
// hotspot-begin records), the copies handed to the tree, and the comparison by position.
#include "compare/composite/CompositeObject.h"

#include "compare/composite/CompositeObjectClasses.h"
#include "compare/composite/CompositeObjectFactory.h"
#include "compare/nodes/ChildComparison.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"

namespace {

// Inside the grouping only: the run ended at the record the cursor moved to.
constexpr KRVSTATUS RUN_ENDED = MSG_RECORD_REWRITTEN_CONTINUE;

bool IsHotspotEnd(uint16_t signature) {
  return signature == SIG_CD_V5_HOTSPOT_END || signature == SIG_CD_HOTSPOT_END || signature == SIG_CD_V4_HOTSPOT_END;
}

// The cursor must stand on a record; the list's end may not be passed.
uint16_t SignatureAt(RecordCursor cursor) { return static_cast<uint16_t>((*cursor)->GetKind()); }

}  // namespace

bool IsHotspotBegin(uint16_t signature) {
  return signature == SIG_CD_V5_HOTSPOT_BEGIN || signature == SIG_CD_HOTSPOT_BEGIN ||
         signature == SIG_CD_V4_HOTSPOT_BEGIN;
}

// The key loaded here is only a starting value: AddChild replaces it when it meets a record of the
// begin type.
CDIFFCompositeObject::CDIFFCompositeObject(uint16_t beginType, KRVSTATUS keyId) : m_beginType(beginType) {
  if (keyId) LoadMessageString(keyId, &m_key);
}

CDIFFCompositeObject::~CDIFFCompositeObject() = default;

// The hotspot kind is kept because BuildChildren passes it to the factory again to get a copy of
// the same class.
void CDIFFCompositeObject::SetRun(uint16_t firstKind, uint16_t hotspotKind, std::shared_ptr<const void> recordOwner) {
  m_firstKind = firstKind;
  m_hotspotKind = hotspotKind;
  m_recordOwner = std::move(recordOwner);
}

bool CDIFFCompositeObject::IsInsideComposite() const {
  return m_parent && m_parent->GetKind() == NODE_KIND_RECORD_GROUP;
}

// ---- Run rules of the base ----

uint16_t CDIFFCompositeObject::EndKind() const { return m_firstKind == SIG_CD_BEGIN ? SIG_CD_END : 0; }

bool CDIFFCompositeObject::MayNest(uint16_t signature) const {
  // The run's own first record arrives while no begin is open and must become a plain record;
  // nesting it would start the same run again inside itself. Once a Begin is on the stack, a
  // further Begin may open a nested run.
  if (signature == m_firstKind && m_openBegins.empty()) return false;
  return signature != GroupSignature();
}

void CDIFFCompositeObject::PushBegin(uint16_t signature) {
  if (signature == SIG_CD_BEGIN || IsHotspotBegin(signature)) m_openBegins.push_back(signature);
}

// With Begin and a hotspot begin open, a hotspot end leaves just the Begin, and the End record
// then empties the stack. An End record removes the top entry whatever its kind. Ends that arrive
// with nothing open are ignored.
void CDIFFCompositeObject::PopEnd(uint16_t signature) {
  if (m_openBegins.empty()) return;
  if (IsHotspotEnd(signature)) {
    // One hotspot end closes every hotspot begin right above it.
    while (!m_openBegins.empty() && IsHotspotBegin(m_openBegins.back())) m_openBegins.pop_back();
  } else if (signature == SIG_CD_END) {
    m_openBegins.pop_back();
  }
}

// ---- Grouping ----

KRVSTATUS CDIFFCompositeObject::GroupRecords(void* records, void* cursor) {
  auto& list = *static_cast<CompositeRecordList*>(records);
  RecordCursor& at = *static_cast<RecordCursor*>(cursor);
  m_openBegins.clear();
  const RecordCursor first = at;
  KRVSTATUS status = CollectChildren(list, at);
  // Begins left open override whatever CollectChildren reported, even an item that ended early.
  // The cursor goes back so that the caller can treat the first record in another way.
  if (!m_openBegins.empty()) {
    at = first;
    status = MSG_UNEXPECTED_DATATYPE;
  }
  m_openBegins = {};
  return status;
}

// For Begin, Text, End: Begin and Text are added, then Advance moves to End, empties the stack and
// reports the run's end. IncludesEnd holds for such a run, so End is added too and the cursor
// stays on it.
KRVSTATUS CDIFFCompositeObject::CollectChildren(CompositeRecordList& records, RecordCursor& cursor) {
  KRVSTATUS status = 0;
  do {
    // Covers an empty list, and also a nested run that used up the remaining records: Advance then
    // returns 0 and the loop comes back here.
    if (cursor == records.end()) return 0;
    AddChild(records, cursor);
    status = Advance(records, cursor);
  } while (status == 0);
  // RUN_ENDED borrows a real message code, so it is turned into 0 before it can reach a caller.
  // The two flag bits are masked for the test only.
  if ((status & ~(STATUS_REPORTED_BIT | STATUS_IGNORED_BIT)) == RUN_ENDED) status = 0;
  // The item ended inside the run. The children collected so far are kept, and the status tells
  // the caller.
  if (cursor == records.end()) return status;
  if (IncludesEnd()) {
    AddChild(records, cursor);
    return status;
  }
  // The record that ended the run is the next run's: step back to the run's last record.
  if (cursor == records.begin()) {
    cursor = records.end();
    return MSG_ENTRY_NOT_FOUND;
  }
  --cursor;
  return status;
}

KRVSTATUS CDIFFCompositeObject::Advance(CompositeRecordList& records, RecordCursor& cursor) {
  if (cursor == records.end()) return 0;
  // The record being left is pushed before the move and the one reached is popped after it, so
  // ContinuesWith sees the stack with that end already applied.
  PushBegin(SignatureAt(cursor));
  if (++cursor == records.end()) return MSG_ENTRY_NOT_FOUND;
  const uint16_t signature = SignatureAt(cursor);
  PopEnd(signature);
  return ContinuesWith(signature) ? 0 : RUN_ENDED;
}

void CDIFFCompositeObject::AddChild(CompositeRecordList& records, RecordCursor& cursor) {
  // Grouping a nested run takes the cursor by reference and can move it over several records. The
  // outer loop goes on from where it was left, so the begins and ends skipped that way never reach
  // this object's stack.
  std::unique_ptr<CDIFFNodeData> child =
      MayNest(SignatureAt(cursor)) ? CreateGroupedNodeData(m_dataType, records, cursor, GetNoteHandle(), m_recordOwner)
                                   : CreateCDRecordNodeData(m_dataType, **cursor, GetNoteHandle(), m_recordOwner);
  // A record for which no node data is made is left out, and the run goes on.
  if (!child) return;
  child->m_parent = this;
  // The run is named after its begin-type record (a field run after its field, a table
  // after its table begin).
  if (cursor != records.end() && SignatureAt(cursor) == m_beginType) m_key.Copy(child->GetKey());
  m_children.push_back(std::move(child));
}

// ---- The tree's children and the comparison ----

void CDIFFCompositeObject::CopyRunFrom(const CDIFFCompositeObject& source) {
  // The parent is not taken over, since BuildChildren sets it to the new owner. A field added to
  // the class that a copy needs has to be added here as well, or the copies handed to the tree
  // keep its default.
  m_key.Copy(source.m_key);
  m_dataType = source.m_dataType;
  m_signature = source.m_signature;
  m_recordFilter = source.m_recordFilter;
  m_db = source.m_db;
  m_note = source.m_note;
  m_children = source.m_children;
  m_recordOwner = source.m_recordOwner;
  m_firstKind = source.m_firstKind;
  m_hotspotKind = source.m_hotspotKind;
  m_beginType = source.m_beginType;
  m_captionId = source.m_captionId;
}

void CDIFFCompositeObject::BuildChildren(NodeDataList& children, int32_t) {
  for (const auto& child : m_children) {
    std::unique_ptr<CDIFFNodeData> made;
    if (const auto* composite = dynamic_cast<const CDIFFCompositeObject*>(child.get())) {
      std::unique_ptr<CDIFFCompositeObject> copy =
          CreateCompositeObject(composite->m_beginType, composite->m_hotspotKind);
      // The 0 given as begin type does not last: CopyRunFrom overwrites it, along with the other
      // run fields, with the values of the composite being copied.
      if (!copy) copy = std::make_unique<CDIFFCOGenericHotspot>(0);
      copy->CopyRunFrom(*composite);
      made = std::move(copy);
    } else if (const auto* record = dynamic_cast<const CDIFFCDRecordNodeData*>(child.get())) {
      made =
          CreateCDRecordNodeData(record->m_dataType, *record->GetRecord(), GetNoteHandle(), record->GetRecordOwner());
    }
    // Children that are neither composites nor record nodes get no copy and are left out of the
    // list.
    if (!made) continue;
    made->m_parent = this;
    children.push_back(std::move(made));
  }
}

void CDIFFCompositeObject::Compare(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) {
  // This value remains when both sides have the same kind but at least one of them skips
  // comparing. The missing tests come first, this object's before the other's, so two missing
  // sides give COMPARE_STATE_MISSING_HERE.
  int32_t state = COMPARE_STATE_NOT_COMPARED;
  if (GetKind() == NODE_KIND_MISSING)
    state = COMPARE_STATE_MISSING_HERE;
  else if (other->GetKind() == NODE_KIND_MISSING)
    state = COMPARE_STATE_ONLY_HERE;
  else if (GetKind() != other->GetKind())
    state = COMPARE_STATE_DIFFERENT;
  else if (!SkipsCompare() && !other->SkipsCompare())
    return CompareContents(other, exact, significant, flags);
  *exact = *significant = state;
}

namespace {

size_t CountPassing(const NodeDataList& children) {
  size_t count = 0;
  for (const auto& child : children) count += child->PassesFilter() ? 1 : 0;
  return count;
}

}  // namespace

void CDIFFCompositeObject::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  NodeDataList mine, theirs;
  BuildChildren(mine, 0);
  other->BuildChildren(theirs, 0);
  // Unequal counts settle the result without pairing: three passing children against two are
  // different both exactly and significantly. Children that are filtered out do not affect this
  // test.
  if (CountPassing(mine) != CountPassing(theirs))
    *exact = *significant = COMPARE_STATE_DIFFERENT;
  else
    CompareChildrenByPosition(mine, theirs, exact, significant);
  // The child nodes were made with the note handles of their owners, so they are destroyed before
  // those notes are released.
  mine.clear();
  theirs.clear();
  ReleaseNote();
  other->ReleaseNote();
}

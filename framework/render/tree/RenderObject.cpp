// The base protocol of render objects: the layout sequence, drawing and rewriting the
// children in order, the write walk with the record fix-ups, and the selection frame.
#include "render/tree/RenderObject.h"

#include "render/document/DocCore.h"
#include "render/routines/RenderContext.h"
#include "render/tree/PreviewTabs.h"
#include "render/tree/RecordWrapper.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/records.h"
#include "userdraw.h"

namespace {

// Records of the tabbed-table check: the pre-table record (its table kind byte), the
// table-cell records (their row byte). Offsets are of the stored records.
constexpr int16_t kPreTableKind = -5;
// RecordChildByte needs a record longer than the offset, so this byte is read from a pre-table
// record of 15 bytes or more.
constexpr uint16_t kPreTableTableKindOffset = 14;
constexpr uint8_t kTabbedTableKinds[] = {4, 5};
constexpr int16_t kTableCellKinds[] = {164, 208};
constexpr uint16_t kTableCellRowOffset = 2;

// Record kinds whose wrapper is fixed up before it is written back.
struct WriteFixUp {
  int16_t kind;
  KRVSTATUS (CKRVROCDRecord::*fix)(RenderChildList::const_iterator next);
};
// WriteRecords compares every wrapper child with this table, so a record kind that needs a
// correction before it is stored gets a row here and no change to the walk.
constexpr WriteFixUp kWriteFixUps[] = {
    {RO_RECORD_IMAGE_HEADER, &CKRVROCDRecord::ResolveImageSize},
    {CD_KIND_EVENT, &CKRVROCDRecord::FixEventLength},
    {CD_KIND_EVENT_V6, &CKRVROCDRecord::FixEventLength},
    {CD_KIND_EMBEDDED_VIEW, &CKRVROCDRecord::SyncEmbeddedView},
};

CKRVROCDRecord* AsRecordWrapper(CKRVRO* object) {
  // The static_cast rests on the kind alone: a class that answers RO_KIND_RECORD has to be
  // CKRVROCDRecord or derive from it.
  return object->GetKind() == RO_KIND_RECORD ? static_cast<CKRVROCDRecord*>(object) : nullptr;
}

// Draw and Rewrite skip hidden wrappers, while Layout and WriteRecords still visit them, so a
// hidden record is neither shown nor offered for rewriting but keeps its place in the stored item.
bool IsHiddenRecord(CKRVRO* object) {
  const CKRVROCDRecord* wrapper = AsRecordWrapper(object);
  return wrapper && wrapper->IsHidden();
}

// A byte of the first wrapper child of one of `kinds`, when its record holds it.
bool RecordChildByte(const CKRVRO& object, const int16_t* kinds, size_t kindCount, uint16_t offset, uint8_t* value) {
  // Each kind is searched from the first child again, so the order of `kinds` decides before the
  // order of the children does.
  for (size_t i = 0; i < kindCount; ++i) {
    RenderChildList::const_iterator position = object.GetChildren().begin();
    const CKRVROCDRecord* wrapper = object.FindRecordChild(kinds[i], &position);
    if (!wrapper) continue;
    const CKRVCDRecord* record = wrapper->GetRecord();
    // A record that is too short ends the search; later kinds are not tried and `*value` keeps
    // what the caller put there.
    if (record->GetLength() <= offset) return false;
    *value = record->GetData()[offset];
    return true;
  }
  return false;
}

// The tab strip a newer-table cell sits under, 0 when its table is not tabbed.
int TabStripAbove(const CKRVRO& cell) {
  const CKRVRO* table = cell.GetParent();
  uint8_t tableKind = 0;
  if (!table || !RecordChildByte(*table, &kPreTableKind, 1, kPreTableTableKindOffset, &tableKind)) return 0;
  bool tabbed = false;
  for (uint8_t kind : kTabbedTableKinds) tabbed |= kind == tableKind;
  if (!tabbed) return 0;
  uint8_t row = 0;
  // The result is not needed: without a readable cell record `row` stays 0 and the height above
  // row 0 is returned.
  RecordChildByte(cell, kTableCellKinds, 2, kTableCellRowOffset, &row);
  return TabStripHeightAboveRow(row);
}

}  // namespace

KRVSTATUS CKRVRO::Build(CKRVItemComposite*, KRVRecordCursor*) { return 0; }

KRVSTATUS CKRVRO::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  // Width and mode are not compared with those of the last layout, so a change of either has no
  // effect until the laid-out bit is cleared.
  if (IsLaidOut()) return 0;
  // Children come first so that Measure can build on their finished sizes. The bit is set only
  // when all three steps succeed; after a failure the next call repeats them, and children already
  // laid out return at once.
  KRVSTATUS status = LayoutChildren(context, availableWidth, mode);
  if (status == 0) status = ApplyStyle(availableWidth, mode);
  if (status == 0) status = Measure(context, availableWidth, mode);
  if (status == 0) SetLaidOut(true);
  return status;
}

KRVSTATUS CKRVRO::LayoutChildren(CKRVRenderContext* context, int availableWidth, int mode) {
  for (auto& child : m_children)
    if (KRVSTATUS status = child->Layout(context, availableWidth, mode)) return status;
  return 0;
}

KRVSTATUS CKRVRO::ApplyStyle(int, int) { return 0; }

KRVSTATUS CKRVRO::Measure(CKRVRenderContext*, int, int) { return 0; }

void CKRVRO::Draw(int offset, CKRVRenderContext* context) {
  // y is relative to the parent, so tops add up on the way down: with offset 100 and y 20 the
  // children receive 120 and add their own y to it. x needs no such sum, being in document
  // coordinates.
  for (auto& child : m_children)
    if (!IsHiddenRecord(child.get())) child->Draw(offset + y, context);
}

KRVSTATUS CKRVRO::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                          void* userData) {
  if (m_children.empty()) return 0;
  CKRVRODocCore* document = FindDocument();
  // The previous owner is kept because Rewrite nests: a child with children of its own makes
  // itself the owner and must hand the role back to this object.
  CKRVRO* previousOwner = document ? document->GetRewriteOwner() : nullptr;
  if (document) document->SetRewriteOwner(this);
  KRVSTATUS status = 0;
  // The loop header does not advance, since erase already yields the following child; stepping
  // again after a removal would skip one.
  for (auto at = m_children.begin(); at != m_children.end();) {
    if (IsHiddenRecord(at->get())) {
      ++at;
      continue;
    }
    status = (*at)->Rewrite(flags, out, path, callback, userData);
    // Erasing destroys the child, as the list owns it. The status is reset so that a removal at
    // the end of the list does not reach the caller as a failure.
    if (status == MSG_REMOVE_ITEM) {
      at = m_children.erase(at);
      status = 0;
      continue;
    }
    // Leaving by break instead of return lets the previous rewrite owner be restored on failure
    // too.
    if (status) break;
    ++at;
  }
  if (document) document->SetRewriteOwner(previousOwner);
  return status;
}

KRVSTATUS CKRVRO::WriteRecords(NOTEHANDLE note, const char* itemName, CKRVGrowBuffer* buffer) {
  // Iterators are used because a fix-up receives the position after its wrapper, from which it can
  // look at the following siblings. It runs before the wrapper's own write, so the corrected
  // record is what gets stored.
  for (auto at = m_children.begin(); at != m_children.end(); ++at) {
    if (CKRVROCDRecord* wrapper = AsRecordWrapper(at->get())) {
      for (const WriteFixUp& fixUp : kWriteFixUps)
        if (fixUp.kind == wrapper->GetRecordKind()) (wrapper->*fixUp.fix)(std::next(at));
    }
    if (KRVSTATUS status = (*at)->WriteRecords(note, itemName, buffer)) return status;
  }
  return 0;
}

void CKRVRO::DrawFrame(CKRVRenderContext* context) {
  // Only the top has to be summed over the ancestors; x is already a document coordinate.
  const int top = AbsoluteTop();
  DrawSelectionFrame(context, x, top, x + width, top + height);
}

int CKRVRO::AbsoluteTop() const {
  int top = 0;
  for (const CKRVRO* object = this; object; object = object->m_parent) {
    top += object->y;
    // The strip is added for every newer-table cell on the chain, so nested tabbed tables each
    // contribute. An object at y 5 in a cell at y 30 in a table at y 100 has its top at 135 plus
    // the strip above that cell.
    if (object->GetKind() == RO_KIND_NEWER_TABLE_CELL) top += TabStripAbove(*object);
  }
  return top;
}

void CKRVRO::DrawSelectionFrame(CKRVRenderContext* context, int left, int top, int right, int bottom) const {
  const RECT frame = {left, top, right, bottom};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(context->GetDC(), &frame, red);
  // The brush belongs to this call; without the delete every frame drawn would leak a GDI object.
  DeleteObject(red);
}

void CKRVRO::AddChild(std::unique_ptr<CKRVRO> child) {
  // The back pointer does not own the parent, and it is set before the move leaves `child` empty.
  child->m_parent = this;
  m_children.push_back(std::move(child));
}

KRVSTATUS CKRVRO::CreateCDRecordChild(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  auto wrapper = std::make_unique<CKRVROCDRecord>();
  CKRVROCDRecord* built = wrapper.get();
  // The wrapper joins the tree before it is built, so Build can already reach its parent and
  // document. It stays in the list when Build fails.
  AddChild(std::move(wrapper));
  return built->Build(item, cursor);
}

CKRVROCDRecord* CKRVRO::FindRecordChild(int16_t kind, RenderChildList::const_iterator* position) const {
  for (; *position != m_children.end(); ++*position) {
    CKRVROCDRecord* wrapper = AsRecordWrapper((*position)->get());
    // A wrapper may hold no record, so that is tested before its kind is asked for.
    if (wrapper && wrapper->GetRecord() && wrapper->GetRecordKind() == kind) {
      // Stepping past the match lets repeated calls with the same iterator visit each matching
      // wrapper once.
      ++*position;
      return wrapper;
    }
  }
  return nullptr;
}

KRVSTATUS CKRVRO::ReadRecordChild(int16_t kind, uint16_t type, void* structure, uint32_t size,
                                  const uint8_t** end) const {
  RenderChildList::const_iterator position = m_children.begin();
  const CKRVROCDRecord* wrapper = FindRecordChild(kind, &position);
  if (!wrapper) return MSG_ENTRY_NOT_FOUND;
  const CKRVCDRecord* record = wrapper->GetRecord();
  CKRVRecordReader reader(record->GetData(), record->GetLength());
  if (!reader.ReadOds(type, structure, size)) return STATUS_RECORD_TOO_SHORT;
  // The pointer leads into the wrapper's own record data and is good only as long as that record
  // is.
  if (end) *end = reader.GetCursor();
  return 0;
}

CKRVRODocCore* CKRVRO::FindDocument() {
  for (CKRVRO* object = this; object; object = object->m_parent)
    if (object->GetKind() == RO_KIND_DOCUMENT) return static_cast<CKRVRODocCore*>(object);
  return nullptr;
}

CKRVRO* CKRVRO::FindAncestor(int kind) const {
  for (CKRVRO* object = m_parent; object; object = object->m_parent)
    if (object->GetKind() == kind) return object;
  return nullptr;
}

void CKRVRO::SetLaidOut(bool laidOut) {
  // Only the laid-out bit changes; other bits of the flag word are kept.
  m_flags = laidOut ? (m_flags | RO_LAID_OUT) : (m_flags & ~RO_LAID_OUT);
}

void CKRVRO::ClearLaidOutUpwards() {
  // The walk goes up to the root because Layout returns at once on an ancestor whose bit is still
  // set and would never reach the changed object. Siblings keep their bit and are not laid out
  // again.
  for (CKRVRO* object = this; object; object = object->m_parent) object->SetLaidOut(false);
}

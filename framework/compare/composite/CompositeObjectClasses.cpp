// The run rules in which each composite class differs from the base, and the captions of
// hotspot kinds.
#include "compare/composite/CompositeObjectClasses.h"

#include <algorithm>
#include <iterator>

#include "core/messages/MessageText.h"

namespace {

// Decides, record by record, how far each kind of composite run reaches and whether another run
// may start inside it. The answers come from the run's first signature, its hotspot kind or the
// stack of open begins, so PushBegin and PopEnd must keep that stack exact for a run to stop at
// the right record. Hotspots also draw their key and type path from the caption table.
constexpr KRVSTATUS MSG_TABLE = 71283, MSG_HOTSPOT = 71284;

// Hotspot kinds with a caption of their own; any other kind stays "Hotspot".
struct HotspotCaption {
  uint16_t kind;
  KRVSTATUS captionId;
};
constexpr HotspotCaption kHotspotCaptions[] = {
    {1, 69974},  {2, 69975},  {3, 69976},  {4, 69977},  {7, 69978},  {8, 69979},  {11, 69980}, {12, 69981},
    {13, 69982}, {14, 69983}, {15, 70657}, {18, 70658}, {19, 70659}, {20, 70660}, {21, 70661}, {22, 70662},
    {24, 70663}, {27, 70664}, {28, 70665}, {30, 70666}, {31, 70667}, {32, 70741}, {34, 71836}, {36, 71996},
};
// Kinds of hotspots: a button (shown by its button record), and the sections, which hold
// nested runs.
constexpr uint16_t HOTSPOT_KIND_BUTTON = 3;
constexpr uint16_t HOTSPOT_KIND_SECTION = 7, HOTSPOT_KIND_STANDARD_SECTION = 12, HOTSPOT_KIND_ACCESS_SECTION = 13;

KRVSTATUS CaptionOfKind(uint16_t kind) {
  const auto entry = std::find_if(std::begin(kHotspotCaptions), std::end(kHotspotCaptions),
                                  [kind](const HotspotCaption& caption) { return caption.kind == kind; });
  // 0 stands for "no caption" and is tested as such by the hotspot class, so no table entry may
  // use it as an id. Kind 4 gives 69977, kind 5 gives 0.
  return entry == std::end(kHotspotCaptions) ? 0 : entry->captionId;
}

bool IsTableBegin(uint16_t signature) {
  return signature == SIG_CD_TABLE_BEGIN || signature == SIG_CD_NESTED_TABLE_BEGIN;
}
bool IsTableCell(uint16_t signature) { return signature == SIG_CD_TABLE_CELL || signature == SIG_CD_NESTED_TABLE_CELL; }
bool IsTableEnd(uint16_t signature) { return signature == SIG_CD_TABLE_END || signature == SIG_CD_NESTED_TABLE_END; }

// The records of a picture after its Graphic record.
bool IsPictureRecord(uint16_t signature) {
  // The range test relies on the numeric order of the signatures between the two headers.
  return signature == SIG_CD_IMAGE_SEGMENT || signature == SIG_CD_IMAGE_HEADER ||
         (signature >= SIG_CD_BITMAP_HEADER && signature <= SIG_CD_MAC_META_HEADER) ||
         signature == SIG_CD_TRANSPARENT_TABLE;
}

}  // namespace

bool CDIFFCOImage::ContinuesWith(uint16_t signature) const {
  // With a begin open, only the End that meets a Begin on top of the stack stops the run.
  if (AnyBeginOpen()) return !(m_openBegins.back() == SIG_CD_BEGIN && signature == SIG_CD_END);
  return IsPictureRecord(signature);
}

CDIFFCOTable::CDIFFCOTable(uint16_t beginType) : CDIFFCompositeObject(beginType, MSG_TABLE) {}

bool CDIFFCOTable::ContinuesWith(uint16_t signature) const { return !IsTableEnd(signature); }

bool CDIFFCOTable::MayNest(uint16_t signature) const {
  // After a Pre Table Begin the table's own begin still lies ahead in the run, so it must not
  // start a nested table. Cells may nest either way.
  if (IsTableBegin(signature) || signature == SIG_CD_BEGIN)
    return m_firstKind != SIG_CD_PRE_TABLE_BEGIN && CDIFFCompositeObject::MayNest(signature);
  return IsTableCell(signature) && CDIFFCompositeObject::MayNest(signature);
}

// Cells are stacked as begins because this class's ContinuesWith holds only while the stack is not
// empty.
void CDIFFCOTableCell::PushBegin(uint16_t signature) {
  if (IsTableCell(signature))
    m_openBegins.push_back(signature);
  else
    CDIFFCompositeObject::PushBegin(signature);
}

void CDIFFCOTableCell::PopEnd(uint16_t signature) {
  if (m_openBegins.empty()) return;
  // The base may empty the stack, hence the second check before pop_back.
  CDIFFCompositeObject::PopEnd(signature);
  // The next cell or the table end closes the open cell.
  if (!m_openBegins.empty() && (IsTableCell(signature) || IsTableEnd(signature))) m_openBegins.pop_back();
}

uint16_t CDIFFCOLayoutRegion::EndKind() const { return m_firstKind == SIG_CD_LAYOUT ? SIG_CD_LAYOUT_END : SIG_CD_TEXT; }

CDIFFCOGenericHotspot::CDIFFCOGenericHotspot(uint16_t hotspotKind) : CDIFFCompositeObject(0, MSG_HOTSPOT) {
  m_hotspotKind = hotspotKind;
  m_captionId = CaptionOfKind(hotspotKind);
  if (m_captionId) LoadMessageString(m_captionId, &m_key);
  if (hotspotKind == HOTSPOT_KIND_BUTTON) m_beginType = SIG_CD_BUTTON;
}

// The caption is loaded afresh by id, so a changed m_key alters the path only for kinds without a
// caption.
void CDIFFCOGenericHotspot::GetTypePath(CKRVString& path) const {
  CKRVString caption;
  if (m_captionId)
    LoadMessageString(m_captionId, &caption);
  else
    caption.Copy(m_key);
  path.AssignConcat("CDGroup/", caption);
}

bool CDIFFCOGenericHotspot::MayNest(uint16_t signature) const {
  const bool section = m_hotspotKind == HOTSPOT_KIND_SECTION || m_hotspotKind == HOTSPOT_KIND_STANDARD_SECTION ||
                       m_hotspotKind == HOTSPOT_KIND_ACCESS_SECTION;
  // Kinds 7, 12 and 13 still need the base's consent.
  return section && CDIFFCompositeObject::MayNest(signature);
}

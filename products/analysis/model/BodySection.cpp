// The section maker of a form body's walk: a section part below "Sections" from the section
// bar and the colour, data-flags and access-field records after it.
#include <memory>

#include "descriptions/RecordDescription.h"
#include "model/BodyReadAhead.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "richtext/buffer/RecordFixedPart.h"

namespace {

// The bar's flags (after its header) that say a colour record and a data-flags record follow.
enum : uint16_t { BAR_FLAGS = 4 };
enum : uint32_t { BAR_HAS_COLOUR = 0x4000000, BAR_HAS_DATA_FLAGS = 0x70000000 };

// A version-4 section's access field: the first field before the hotspot ends, which is the
// section's and no field part of its own (the position is left on it).
const CKRVCDRecord* ReadAccessField(const BodyPosition& position) {
  const CKRVCDRecord* field = nullptr;
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    if (record.GetKind() == CD_KIND_FIELD) field = &record;
    const bool ends = field || record.GetKind() == CD_KIND_HOTSPOT_END || record.GetKind() == CD_KIND_HOTSPOT_END_V3;
    return ends ? ReadAheadStep::STOP_HERE : ReadAheadStep::GO_ON;
  });
  return field;
}

}  // namespace

KRVSTATUS CQORDNode::AddSection(int32_t* counter, bool v4Section, const BodyPosition& position,
                                const CKRVCDRecord& bar, const CKRVFontList& fonts, const BodyPartContext& context) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_SECTIONS), &group)) return status;
  auto* section = static_cast<CQORDBar*>(group->AddChild(std::make_unique<CQORDBar>(GetContext())));
  SectionParts parts;
  parts.bar = &bar;
  parts.access = v4Section;
  parts.fonts = &fonts;
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideFormula;
  const uint32_t flags = RecordFixedPart(RecordSpan(bar), ODS_SECTION_BAR).Dword(BAR_FLAGS);
  if (flags & BAR_HAS_COLOUR) parts.colour = SpanOf(TakeNextOfKind(position, CD_KIND_COLOUR));
  if ((flags & BAR_HAS_DATA_FLAGS) == BAR_HAS_DATA_FLAGS)
    parts.dataFlags = SpanOf(TakeNextOfKind(position, CD_KIND_DATA_FLAGS));
  if (v4Section) parts.accessField = ReadAccessField(position);
  return section->Analyze((*counter)++, parts);
}

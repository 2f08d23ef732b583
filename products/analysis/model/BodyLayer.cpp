// The layer and resource makers of a form body's walk: a layer part below "Layers" from the
// records up to the next paragraph, and a resource part below "Other Resources".
#include <memory>

#include "descriptions/RecordDescription.h"
#include "model/BodyReadAhead.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"

namespace {

}  // namespace

// If the group cannot be had, this returns before the counter moves, so no number is lost. After
// that the layer is added and analysed even when no record describes it.
KRVSTATUS CQORDNode::AddLayer(int32_t* counter, const BodyPosition& position, ORIGINATORID* originator) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_LAYERS), &group)) return status;
  auto* layer = static_cast<CQORDLayer*>(group->AddChild(std::make_unique<CQORDLayer>(GetContext())));
  LayerParts parts;
  // The paragraph is left unread for the walk. When a kind occurs twice before it, the later
  // record replaces the earlier one.
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    switch (record.GetKind()) {
      case CD_KIND_PARAGRAPH: return ReadAheadStep::STOP_BEFORE;
      case CD_KIND_LAYER_BACKGROUND: parts.backgroundRepeat = RecordSpan(record); break;
      case CD_KIND_BOX_SIZE: parts.boxSize = RecordSpan(record); break;
      case CD_KIND_POSITION: parts.position = RecordSpan(record); break;
      case CD_KIND_BACKGROUND_COLOUR: parts.colour = RecordSpan(record); break;
      case CD_KIND_ID_NAME: parts.htmlAttributes = RecordSpan(record); break;
      // Kept as a pointer to the record, which must outlive the Analyze call; the kinds above are
      // kept as spans.
      case CD_KIND_RESOURCE: parts.backgroundImage = &record; break;
      default: break;
    }
    return ReadAheadStep::GO_ON;
  });
  return layer->Analyze((*counter)++, originator, parts);
}

KRVSTATUS CQORDNode::AddResource(int32_t* counter, const CKRVCDRecord& resource, const CKRVCDRecord* inlineRecord) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_OTHER_RESOURCES), &group)) return status;
  auto* part = static_cast<CQORDResource*>(group->AddChild(std::make_unique<CQORDResource>(GetContext())));
  // The inline record may be null, as it is when a subform hotspot passes on its resource, so it
  // goes through SpanOf, which takes a pointer.
  return part->Analyze((*counter)++, &resource, SpanOf(inlineRecord));
}

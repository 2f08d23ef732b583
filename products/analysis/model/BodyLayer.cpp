// The layer and resource makers of a form body's walk: a layer part below "Layers" from the
// records up to the next paragraph, and a resource part below "Other Resources".
#include <memory>

#include "descriptions/RecordDescription.h"
#include "model/BodyReadAhead.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"

namespace {

// Kinds of a layer's records, up to the paragraph that ends them.
enum : int16_t {
  KIND_PARAGRAPH = 129,
  KIND_BACKGROUND = 99,
  KIND_BOX_SIZE = 106,
  KIND_POSITION = 107,
  KIND_COLOUR = 114,
  KIND_ID_NAME = -134,
  KIND_RESOURCE = -10,
};

}  // namespace

KRVSTATUS CQORDNode::AddLayer(int32_t* counter, const BodyPosition& position, ORIGINATORID* originator) {
  CQORDNode* group = nullptr;
  if (KRVSTATUS status = GetGroupNode(MessageText(MSG_QORD_LAYERS), &group)) return status;
  auto* layer = static_cast<CQORDLayer*>(group->AddChild(std::make_unique<CQORDLayer>(GetContext())));
  LayerParts parts;
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    switch (record.GetKind()) {
      case KIND_PARAGRAPH: return ReadAheadStep::STOP_BEFORE;
      case KIND_BACKGROUND: parts.backgroundRepeat = RecordSpan(record); break;
      case KIND_BOX_SIZE: parts.boxSize = RecordSpan(record); break;
      case KIND_POSITION: parts.position = RecordSpan(record); break;
      case KIND_COLOUR: parts.colour = RecordSpan(record); break;
      case KIND_ID_NAME: parts.htmlAttributes = RecordSpan(record); break;
      case KIND_RESOURCE: parts.backgroundImage = &record; break;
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
  return part->Analyze((*counter)++, &resource, SpanOf(inlineRecord));
}

// The record classes of ActionBarRecordNodes.h.
#include "compare/records/ActionBarRecordNodes.h"

#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDAction.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionBarNodeData)

namespace {
// The action type of an action whose body is RivovScript.
constexpr uint16_t ACTION_TYPE_SCRIPT = 2;
}  // namespace

CDIFFCDActionNodeData::CDIFFCDActionNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_ACTION_RECORD fixed{};
  if (!reader.ReadOds(ODS_ACTION, &fixed)) return;
  const uint16_t fixedLength = OdsStructureLength(ODS_ACTION);
  SetLabelledKey(source.keyId, GetRecordPart(fixedLength, fixed.TitleLength));
  if (fixed.TitleLength % 2) ClearRecordByte(uint32_t{fixedLength} + fixed.TitleLength);
  if (fixed.Type == ACTION_TYPE_SCRIPT && ReadCompareExpertMode() != 1) m_hasChildren = true;
}
CDIFFCDActionNodeData::~CDIFFCDActionNodeData() = default;

// The record classes of HotspotButtonRecordNodes.h.
#include "compare/records/HotspotButtonRecordNodes.h"

#include <string>

#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDButton.h"
#include "richtext/records/CDHotspotBegin.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV4HotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV5HotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV6HotspotBeginContData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDHotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV4HotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDV5HotspotEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLink2NodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDLinkExport2NodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDDEBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDDEEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEBeginNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEEndNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBarNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDocAutoLaunchNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDOLEObjInfoNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDStorageLinkNodeData)

namespace {
// The hotspot flag of a hotspot whose data is RivovScript.
constexpr uint32_t HOTSPOT_HOLDS_SCRIPT = 0x00000100;
}  // namespace

CDIFFCDHotspotBeginNodeData::CDIFFCDHotspotBeginNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_HOTSPOT_BEGIN_RECORD fixed{};
  if (reader.ReadOds(ODS_HOTSPOT_BEGIN, &fixed) && (fixed.Flags & HOTSPOT_HOLDS_SCRIPT)) m_hasChildren = true;
}
CDIFFCDHotspotBeginNodeData::~CDIFFCDHotspotBeginNodeData() = default;

CDIFFCDButtonNodeData::CDIFFCDButtonNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_BUTTON_RECORD fixed{};
  const uint16_t fixedLength = OdsStructureLength(ODS_BUTTON);
  if (!reader.ReadOds(ODS_BUTTON, &fixed) || fixed.Header.Length <= fixedLength) return;
  const std::span<const uint8_t> text = GetRecordPart(fixedLength, fixed.Header.Length - fixedLength);
  const CKRVString caption(reinterpret_cast<const char*>(text.data()), text.size());
  const std::string key = std::string(m_key.GetText()) + " '" + caption.GetText() + "'";
  m_key.Assign(key.data(), key.size());
}
CDIFFCDButtonNodeData::~CDIFFCDButtonNodeData() = default;

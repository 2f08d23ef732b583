// The record classes of EventBlobRecordNodes.h.
#include "compare/records/EventBlobRecordNodes.h"

#include <string>

#include "richtext/buffer/RecordReader.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDClientEventData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDBlobPartNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDClientBlobPartData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDActionExtData)

namespace {
// Where the 16-bit event type stands: in events and client events, and in language entries.
constexpr uint32_t EVENT_TYPE_OFFSET = 8, LANGUAGE_ENTRY_EVENT_TYPE_OFFSET = 6;

// The key: the message, " - " and the name of the event type at `offset`.
void KeyByEventType(CDIFFCDRecordNodeData& node, uint32_t offset) {
  const std::span<const uint8_t> bytes = node.GetRecordBytes();
  if (bytes.size() < offset + sizeof(uint16_t)) return;
  node.AddPropertyEventType(ReadLittleWord(bytes.data() + offset), NO_LABEL);
  const std::string key = std::string(node.m_key.GetText()) + " - " + node.Lines().GetLine(0).GetText();
  node.m_key.Assign(key.data(), key.size());
  node.Lines().Clear();
}

}  // namespace

CDIFFCDEventNodeData::CDIFFCDEventNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  KeyByEventType(*this, EVENT_TYPE_OFFSET);
}
CDIFFCDEventNodeData::~CDIFFCDEventNodeData() = default;

CDIFFCDEventLanguageEntryData::CDIFFCDEventLanguageEntryData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  KeyByEventType(*this, LANGUAGE_ENTRY_EVENT_TYPE_OFFSET);
}
CDIFFCDEventLanguageEntryData::~CDIFFCDEventLanguageEntryData() = default;

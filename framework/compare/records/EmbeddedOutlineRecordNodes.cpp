// The record classes of EmbeddedOutlineRecordNodes.h.
#include "compare/records/EmbeddedOutlineRecordNodes.h"

#include "richtext/buffer/RecordReader.h"
#include "rivov/types.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedOutlineNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedViewNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedCtlNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedSchedCtlNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedScheduleExtData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedCalControlData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedEditControlData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedContactListData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedExtraInfoData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPlaceHolderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFDOutlineHeader)

namespace {
// An outline entry: its fixed part as stored (72 bytes), the title's length at offset 16
// and the title right after the fixed part, a formula or a text value.
constexpr uint32_t OUTLINE_ENTRY_FIXED_LENGTH = 72;
constexpr uint32_t OUTLINE_TITLE_LENGTH_OFFSET = 16;
}  // namespace

CDIFFCDOutlineEntry::CDIFFCDOutlineEntry(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  if (bytes.size() < OUTLINE_TITLE_LENGTH_OFFSET + sizeof(uint16_t)) return;
  const std::span<const uint8_t> title =
      GetRecordPart(OUTLINE_ENTRY_FIXED_LENGTH, ReadLittleWord(bytes.data() + OUTLINE_TITLE_LENGTH_OFFSET));
  CKRVRecordReader reader(title.data(), static_cast<uint32_t>(title.size()));
  const uint16_t length = static_cast<uint16_t>(title.size());
  uint16_t type = 0;
  if (length >= sizeof type && ReadLittleWord(title.data()) == TYPE_FORMULA && reader.ReadWord(&type))
    AddPropertyFormula(source.keyId, reader, length - sizeof type);
  else
    AddPropertyValueText(source.keyId, reader, length);
  // The key takes the first value line as it stands, indent included.
  if (m_lines.GetCount() >= 2) m_key.Append(m_lines.GetLine(1));
  m_lines.Clear();
}
CDIFFCDOutlineEntry::~CDIFFCDOutlineEntry() = default;

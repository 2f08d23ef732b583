// The formatters of records nested in a record: each is parsed into a record object and
// shown through the node data the record factory makes for it, one level deeper.
#include <cstdint>
#include <memory>
#include <vector>

#include "compare/records/CDRecordNodeFactory.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/records.h"
#include "rivov/types.h"

namespace {

// The header record of a simple-action list, which names no action; and the signature of
// an embedded resource record.
constexpr uint16_t SIG_ACTION_LIST_HEADER = 0x0081;
constexpr uint16_t SIG_RESOURCE = 0xFFF6;

// Appends the lines of `node` from `first` on at the current depth, then releases them.
void AddNodeLines(PropertyLineList& lines, CDIFFNodeData& node, size_t first) {
  std::vector<const char*> texts;
  node.GetPropertyLines(texts);
  for (size_t k = first; k < texts.size(); ++k) lines.AddLine(texts[k]);
  node.ReleasePropertyLines(texts);
}

}  // namespace

void CDIFFNodeData::AddPropertyActionRecords(CKRVRecordReader& reader, uint16_t length) {
  const uint8_t* list = nullptr;
  if (!reader.Take(length, &list)) {
    m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  // A value of the action type: its data-type word, then the records. Action bodies and
  // hotspots store the word themselves; a bare list (its first record a byte signature)
  // gets it here.
  const bool typed = length >= sizeof(uint16_t) && ReadLittleWord(list) == TYPE_ACTION;
  std::vector<uint8_t> value(typed ? 0 : sizeof(uint16_t));
  if (!typed) WriteLittleWord(value.data(), TYPE_ACTION);
  value.insert(value.end(), list, list + length);
  KRVSTATUS status = 0;
  CKRVItemComposite actions(value.data(), static_cast<uint32_t>(value.size()), &status);
  for (const auto& record : actions.GetRecords()) {
    const auto signature = static_cast<uint16_t>(record->GetKind());
    if (signature == SIG_ACTION_LIST_HEADER) continue;
    AddPropertySimpleActionType(signature);
    m_lines.RaiseDepth();
    if (const auto node = CreateCDRecordNodeData(TYPE_ACTION, *record, GetNoteHandle()))
      AddNodeLines(m_lines, *node, 0);
    m_lines.LowerDepth();
  }
  // An empty list is no damage; a list cut short shows what was read and why it ended.
  if (status && length) m_lines.AddErrorLine(status);
}

void CDIFFNodeData::AddPropertyEmbeddedRecord(KRVSTATUS label, CKRVRecordReader& reader, uint16_t length) {
  if (length == 0) return;
  AddLabelAlone(label);
  const uint8_t* bytes = nullptr;
  if (!reader.Take(length, &bytes)) {
    m_lines.AddErrorLine(STATUS_RECORD_PAST_END);
    return;
  }
  // An odd record is followed by a padding byte.
  const uint8_t* padding = nullptr;
  if (length % 2 && reader.GetRemaining()) reader.Take(1, &padding);
  std::unique_ptr<CKRVCDRecord> record;
  CreateCDRecord(TYPE_COMPOSITE, SIG_RESOURCE, bytes, length, &record);
  if (!record) return;
  const auto node = CreateCDRecordNodeData(TYPE_COMPOSITE, *record, GetNoteHandle());
  if (!node) return;
  m_lines.RaiseDepth();
  AddNodeLines(m_lines, *node, 1);
  m_lines.LowerDepth();
}

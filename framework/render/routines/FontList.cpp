/*
 * Fills a document's face table from either of two stored forms and looks faces up by id. Load
 * clears the list, then picks the form by the value's dynamic type: text lists go through
 * LoadText, composites through LoadFontTable. Both end in Add, which bounds the name.
 */
#include "render/routines/FontList.h"

#include <algorithm>
#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemTextList.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

namespace {

// The font-table record's signed kind (signature 0xFF8B).
constexpr int16_t kFontTableKind = static_cast<int16_t>(RECSIG_FONT_TABLE);

}  // namespace

void CKRVFontList::Add(uint8_t faceId, uint8_t family, const char* name, size_t nameLength) {
  KRVFontFace face;
  face.faceId = faceId;
  face.family = family;
  // Longer names are cut to 32 bytes; the zeroed buffer has one byte more, so the name stays
  // terminated.
  std::memcpy(face.name, name, std::min<size_t>(nameLength, FONT_LIST_NAME_SIZE));
  m_faces.push_back(face);
}

void CKRVFontList::LoadText(const std::vector<CKRVString>& texts) {
  // With 7 texts the groups start at 0 and 3, and the seventh text is ignored.
  for (size_t at = 0; at + 3 <= texts.size(); at += 3) {
    const CKRVString& name = texts[at + 2];
    if (name.IsEmpty()) continue;
    Add(static_cast<uint8_t>(texts[at].ToInt()), static_cast<uint8_t>(texts[at + 1].ToInt()), name.GetText(),
        name.GetLength());
  }
}

KRVSTATUS CKRVFontList::LoadFontTable(const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_FONT_TABLE_RECORD table{};
  // A record too short for its header counts as success with no faces.
  if (!reader.ReadOds(ODS_FONT_TABLE, &table)) return 0;
  for (uint16_t face = 0; face < table.FaceCount; ++face) {
    ODS_FONT_FACE_ENTRY entry{};
    if (!reader.ReadOds(ODS_FONT_FACE, &entry)) break;  // a damaged table keeps the faces it holds
    // A stored name may fill its whole field without a NUL, hence the bounded length.
    Add(entry.Face, entry.Family, entry.Name, strnlen(entry.Name, sizeof entry.Name));
  }
  return 0;
}

KRVSTATUS CKRVFontList::Load(const CKRVItemValue* value) {
  Clear();
  if (const auto* list = dynamic_cast<const CKRVItemTextList*>(value)) {
    std::vector<CKRVString> texts;
    if (KRVSTATUS status = list->GetEntries(texts)) return status;
    LoadText(texts);
    return 0;
  }
  if (const auto* composite = dynamic_cast<const CKRVItemComposite*>(value);
      composite && composite->GetItemType() == TYPE_COMPOSITE) {
    for (const auto& record : composite->GetRecords())
      if (record->GetKind() == kFontTableKind) return LoadFontTable(*record);
  }
  return MSG_UNEXPECTED_DATATYPE;
}

const KRVFontFace* CKRVFontList::Find(uint8_t faceId) const {
  // With duplicate ids the entry added first wins.
  for (const KRVFontFace& face : m_faces)
    if (face.faceId == faceId) return &face;
  return nullptr;
}

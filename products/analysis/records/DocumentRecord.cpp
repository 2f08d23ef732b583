// Loading the document record of $Info and reading its inherit field name.
#include "records/DocumentRecord.h"

#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/item.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

constexpr char kInfoItem[] = "$Info";

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

}  // namespace

KRVSTATUS DocumentRecord::Load(NOTEHANDLE designNote) {
  KRVSTATUS status = 0;
  m_info = std::make_unique<CKRVItemComposite>(designNote, kInfoItem, &status);
  // The load reports a missing item here too, so a second lookup tells an item that is present but
  // yields no records from one that is absent.
  if (status == STATUS_ITEM_NOT_FOUND && HasItem(designNote, kInfoItem)) return MSG_ENTRY_NOT_FOUND;
  if (status != 0) return status;
  const CKRVCDRecord& first = *m_info->GetRecords().front();
  // Another kind of first record leaves m_part empty while Load still returns 0, so callers must
  // check IsFound before using the fields.
  if (first.GetKind() == CD_KIND_DOCUMENT) m_part.emplace(std::span(first.GetData(), first.GetLength()), ODS_DOCUMENT);
  return 0;
}

// Needs IsFound to be true. A fresh part is built for each call because taking the name moves its
// cursor.
CKRVString DocumentRecord::InheritFieldName() const {
  RecordFixedPart part(std::span(m_part->GetRecordBytes(), m_part->GetRecordLength()), ODS_DOCUMENT);
  const uint8_t* name = nullptr;
  const uint16_t length = part.Word(DOCUMENT_INHERIT_NAME_LENGTH);
  if (!part.IsRead() || !part.Cursor().Take(length, &name) || length == 0) return CKRVString();
  return CKRVString(reinterpret_cast<const char*>(name), length);
}

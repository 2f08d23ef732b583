// The writer and composite items: a composite's records copied in, and the check that the
// pending records parse as a composite item.
#include <cstring>
#include <vector>

#include "design/itemvalues/ItemComposite.h"
#include "render/writer/RichTextField.h"

KRVSTATUS CKRVRichTextField::AppendComposite(CKRVItemComposite* composite) {
  if (composite->GetRecords().empty()) return MSG_ENTRY_NOT_FOUND;
  const Mark mark = MarkRecords();
  KRVSTATUS status = 0;
  for (const auto& record : composite->GetRecords()) {
    status = AppendCDRecord(record.get(), RICH_TEXT_KEEP_TOGETHER);
    if (status != 0) break;
  }
  return TakeBackOnFailure(mark, status);
}

// Nothing pending is nothing wrong; otherwise the status of reading the records.
KRVSTATUS CKRVRichTextField::CheckRecords() {
  if (m_records->GetUsed() == 0) return 0;
  std::vector<uint8_t> value(sizeof(uint16_t) + m_records->GetUsed());
  const uint16_t type = TYPE_COMPOSITE;
  std::memcpy(value.data(), &type, sizeof type);
  std::memcpy(value.data() + sizeof type, m_records->GetData(), m_records->GetUsed());
  KRVSTATUS status = 0;
  const CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  return status;
}

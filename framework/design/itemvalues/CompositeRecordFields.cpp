// Making replacement records for the composite's normalisations.
#include "design/itemvalues/CompositeRecordFields.h"

#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/ods.h"

// Turns raw bytes into records and swaps them into the composite's list. ReplaceRecord assigns the
// slot only after MakeRecord succeeds, so on failure the old record stays in place.
KRVSTATUS MakeRecord(int16_t kind, const std::vector<uint8_t>& bytes, std::unique_ptr<CKRVCDRecord>* record) {
  if (bytes.size() > RECORD_MAX_LENGTH) return MSG_RECORD_EXCEEDS_64K;
  const auto length = static_cast<uint16_t>(bytes.size());
  if (KRVSTATUS status = CreateCDRecord(0, static_cast<uint16_t>(kind), bytes.data(), length, record)) return status;
  // The factory's success status alone is not enough: a record must exist and, unless its length
  // is 0, hold data.
  if (!*record || (length && !(*record)->GetData())) return MSG_OUT_OF_MEMORY;
  return 0;
}

KRVSTATUS ReplaceRecord(CompositeRecordList::iterator at, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<CKRVCDRecord> record;
  if (KRVSTATUS status = MakeRecord((*at)->GetKind(), bytes, &record)) return status;
  // The mark is copied before the move below, which destroys the old record.
  record->SetMark((*at)->GetMark());
  *at = std::move(record);
  return 0;
}

bool ReadTextRun(const CKRVCDRecord& record, const uint8_t** text, uint16_t* length) {
  const uint16_t fixed = OdsStructureLength(ODS_TEXT);
  if (record.GetKind() != CD_KIND_TEXT || !record.GetData() || record.GetLength() < fixed) return false;
  *text = record.GetData() + fixed;
  *length = static_cast<uint16_t>(record.GetLength() - fixed);
  return true;
}

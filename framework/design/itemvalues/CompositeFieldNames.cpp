// The check that no two field records of a form carry the same name (case ignored).
#include <set>

#include "core/string/LmbcsText.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDField.h"

// Reads field names out of raw records and reports the first repeat. FieldName steps over the
// fixed part and the three formulas stored before the name: with formula lengths 10, 4 and 6, it
// skips 20 bytes and takes the next NameLength bytes.
bool FieldName(const CKRVCDRecord& record, std::string* name) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_FIELD_RECORD field{};
  const uint8_t* bytes = nullptr;
  if (!reader.ReadOds(ODS_FIELD, &field)) return false;
  const uint32_t formulas =
      uint32_t{field.DefaultValueLength} + field.InputTranslationLength + field.InputValidationLength;
  if (!reader.Take(formulas, &bytes) || !reader.Take(field.NameLength, &bytes)) return false;
  name->assign(reinterpret_cast<const char*>(bytes), field.NameLength);
  return true;
}

namespace {

// The set treats two names as equal when neither sorts before the other, so "Total" and "TOTAL"
// are one key.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()),
                       COMPARE_TEXT_NOCASE) < 0;
  }
};

}  // namespace

KRVSTATUS CKRVItemComposite::CheckFieldNamesUnique() const {
  std::set<std::string, NoCaseLess> names;
  for (const auto& record : m_records) {
    std::string name;
    // A field record whose name cannot be read is passed over, not reported as an error.
    if (record->GetKind() != CD_KIND_FIELD || !FieldName(*record, &name)) continue;
    if (!names.insert(name).second) return MSG_DUPLICATE_FIELD_NAME;
  }
  return 0;
}

// Field records read through the checked reader.
#include "fields/FieldRecordParts.h"

#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDField.h"

// Copies the fixed part of a field record, then steps through the variable parts by the lengths it
// states, leaving pointers into the record for the formulas and text value and a copied-out name.
bool ReadFieldRecordParts(const void* record, uint32_t length, FieldRecordParts* parts) {
  CKRVRecordReader reader(record, length);
  ODS_FIELD_RECORD fixed{};
  const uint8_t* skipped = nullptr;
  const uint8_t* name = nullptr;
  // The order of the calls is the order of the parts in the record, so the unused description must
  // still be taken to reach the text value. On false, `parts` may be partly filled and must not be
  // used.
  if (!reader.ReadOds(ODS_FIELD, &fixed) || !reader.Take(fixed.DefaultValueLength, &parts->defaultValue) ||
      !reader.Take(fixed.InputTranslationLength, &parts->translation) ||
      !reader.Take(fixed.InputValidationLength, &parts->validation) ||
      !reader.Take(fixed.NameLength, &name) || !reader.Take(fixed.DescriptionLength, &skipped) ||
      !reader.Take(fixed.TextValueLength, &parts->textValue))
    return false;
  parts->flags = fixed.Flags;
  parts->dataType = fixed.DataType;
  parts->defaultLength = fixed.DefaultValueLength;
  parts->translationLength = fixed.InputTranslationLength;
  parts->validationLength = fixed.InputValidationLength;
  parts->name = CKRVString(reinterpret_cast<const char*>(name), size_t{fixed.NameLength});
  parts->textValueLength = fixed.TextValueLength;
  return true;
}

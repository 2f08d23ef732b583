/*
 * Splits a field record into its fixed fields and the variable parts behind them. The constructor
 * takes the parts through NextPart on one shared cursor, so each starts where the one before it
 * ended and their order must match the stored order.
 */
#include "records/FieldRecord.h"

#include <cstddef>

#include "records/OdsRecordReaders.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDField.h"

std::span<const uint8_t> NextPart(CKRVRecordReader& cursor, uint32_t length) {
  const uint8_t* bytes = nullptr;
  if (length == 0 || cursor.Failed() || !cursor.Take(length, &bytes)) return {};
  return {bytes, length};
}

FieldRecord::FieldRecord(const CKRVCDRecord& record) {
  RecordFixedPart part(RecordSpan(record), ODS_FIELD);
  flags = part.Word(offsetof(ODS_OLD_FIELD_RECORD, Flags));
  dataType = part.Word(offsetof(ODS_OLD_FIELD_RECORD, DataType));
  delimiters = part.Word(offsetof(ODS_OLD_FIELD_RECORD, ListDelimiter));
  numberFormat = part.Dword(offsetof(ODS_OLD_FIELD_RECORD, NumberFormat));
  timeFormat = part.Dword(offsetof(ODS_OLD_FIELD_RECORD, TimeFormat));
  fontId = part.Dword(offsetof(ODS_OLD_FIELD_RECORD, FontId));
  tabOrder = part.Word(offsetof(ODS_OLD_FIELD_RECORD, TabOrder));
  // Without a complete fixed part the spans stay empty and whole stays false.
  if (!part.IsRead()) return;
  CKRVRecordReader& cursor = part.Cursor();
  defaultValue = NextPart(cursor, part.Word(offsetof(ODS_OLD_FIELD_RECORD, DefaultValueLength)));
  translation = NextPart(cursor, part.Word(offsetof(ODS_OLD_FIELD_RECORD, InputTranslationLength)));
  validation = NextPart(cursor, part.Word(offsetof(ODS_OLD_FIELD_RECORD, InputValidationLength)));
  name = NextPart(cursor, part.Word(offsetof(ODS_OLD_FIELD_RECORD, NameLength)));
  description = NextPart(cursor, part.Word(offsetof(ODS_OLD_FIELD_RECORD, DescriptionLength)));
  // The length of the text values is the word directly after the old structure, hence its size as
  // the offset.
  textValues = NextPart(cursor, part.Word(sizeof(ODS_OLD_FIELD_RECORD)));
  whole = !cursor.Failed();
}

// Editable wins over the other bits. 0x0108 gives "Computed", 0x0100 alone "CFD", and 0x0008 alone
// "CWC".
const char* FieldKindWord(uint16_t flags) {
  if (flags & FIELD_EDITABLE) return "Editable";
  if (flags & FIELD_COMPUTED) return flags & FIELD_COMPOSED ? "Computed" : "CFD";
  return "CWC";
}

// CKRVCDField: the field record of a form's rich text. Records of the older layout (0xFF84)
// are converted on construction to the current one (0xFF8A), which adds the text-value
// length, so every field record is read and rewritten in one layout.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Signatures of the two layouts.
enum : uint16_t { SIG_FIELD_OLD = 0xFF84, SIG_FIELD = 0xFF8A };

// Bits of the field's own flags word that its rewrite reads: the first formula is a default
// value (else a computed value); the field is a section's (placed by its description);
// only the name may change.
enum : uint16_t { FIELD_DEFAULT_VALUE = 0x0002, FIELD_SECTION = 0x0020, FIELD_NAME_ONLY = 0x0800 };

// Memory forms of structure types 112 (older) and 118 (current), packed like their stored
// forms; the variable parts follow in the order of the length fields.
#pragma pack(push, 1)
struct ODS_OLD_FIELD_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t Flags;
  uint16_t DataType;
  uint16_t ListDelimiter;
  uint8_t NumberFormat[4];
  uint8_t TimeFormat[4];
  uint32_t FontId;
  uint16_t DefaultValueLength;
  uint16_t InputTranslationLength;
  uint16_t TabOrder;
  uint16_t InputValidationLength;
  uint16_t NameLength;
  uint16_t DescriptionLength;
};
struct ODS_FIELD_RECORD : ODS_OLD_FIELD_RECORD {
  uint16_t TextValueLength;
};
#pragma pack(pop)

class CKRVCDField : public CKRVCDRecord {
 public:
  // An older record too short for its fixed part (or too long to grow) keeps its bytes and
  // signature unchanged.
  CKRVCDField(int16_t kind, const void* bytes, uint16_t length);
  // Offers the formulas, the name (renaming the field's $$name and $name_O items of the
  // path's note when it changes), the description and the keyword values. Part lengths
  // past the record are refused with MSG_BAD_FORMULA.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  int Accept(IKRVCDRecordVisitor* visitor) override;
  void RemapFontIds(const uint8_t* faceMap) override;

 private:
  void ConvertOlderLayout(const uint8_t* bytes, uint16_t length);
};

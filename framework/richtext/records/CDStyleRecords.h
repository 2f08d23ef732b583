// The records of rich text that define or name paragraph styles (PABs). When rich text
// moves between items whose style tables differ, definitions take new ids in the order
// they are met and every reference follows them through the new-ids table.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory forms (packed like the stored forms) of structure types 359 and 358.
#pragma pack(push, 1)
struct ODS_PARAGRAPH_FORMULA_REFERENCE_RECORD {
  RECORD_BYTE_HEADER Header;
  uint16_t SourceStyleId;
  uint16_t DestinationStyleId;
};
struct ODS_PARAGRAPH_HIDE_FORMULA_RECORD {
  RECORD_WORD_HEADER Header;
  uint16_t StyleId;
  uint8_t Reserved[8];
};
#pragma pack(pop)

// A style definition: takes the next free id and enters it in the table for its old id.
class CKRVCDPABDefinition : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapStyleIds(uint16_t* newIds, uint16_t* nextId) override;
};

// Records that name a style: each id is translated through the table.
class CKRVCDPABReference : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapStyleIds(uint16_t* newIds, uint16_t* nextId) override;
};
class CKRVCDStyleName : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapStyleIds(uint16_t* newIds, uint16_t* nextId) override;
};
class CKRVCDPABFormulaRef : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapStyleIds(uint16_t* newIds, uint16_t* nextId) override;
};

// A paragraph's hide-when formula, offered as a compiled formula under "Hide Formula".
class CKRVCDPABHide : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  void RemapStyleIds(uint16_t* newIds, uint16_t* nextId) override;
};

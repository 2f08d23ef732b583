// The records of rich text that carry visible text: text runs, section bars and print
// headers or footers, with the font records whose face ids follow a font-table change
// (keywords and text effects). Each rewrite offers its text to the caller's callback.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"

// Memory forms (packed like the stored forms) of structure types 308, 117 and 68; the
// text structure (113) is the platform's ODS_TEXT_RECORD.
#pragma pack(push, 1)
struct ODS_SECTION_BAR_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t Flags;
  uint32_t FontId;
};
struct ODS_HEADER_FOOTER_RECORD {
  RECORD_WORD_HEADER Header;
  uint8_t Flags;
  char FaceName[32];
  uint32_t FontId;
  uint16_t TextLength;
};
struct ODS_KEYWORD_RECORD {
  RECORD_WORD_HEADER Header;
  uint32_t FontId;
  uint16_t CurrentEntry;
  uint16_t Options;
};
#pragma pack(pop)

// Structure type 508: a header, then the font id (stored raw, 8 bytes).
enum : uint16_t { ODS_TEXT_EFFECT = 508, TEXT_EFFECT_FONT_OFFSET = 4 };

// Section bar flags: the title is a formula; two bytes stand before the title.
enum : uint32_t { BAR_TITLE_IS_FORMULA = 0x00002000, BAR_HAS_PREFIX_WORD = 0x04000000 };

// A text run: its text offered as plain text, under a "Text" entry when the path stands at
// an element's top level, else labelled "Text".
class CKRVCDText : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  void RemapFontIds(const uint8_t* faceMap) override;
};

// A section bar: its title offered as a formula or as text by the bar's flags.
class CKRVCDBar : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  void RemapFontIds(const uint8_t* faceMap) override;
};

// A print header or footer: its text (length in the fixed part) offered as plain text.
class CKRVCDHeader : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

// Font records without text of their own.
class CKRVCDKeyword : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapFontIds(const uint8_t* faceMap) override;
};
class CKRVCDTextEffect : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  void RemapFontIds(const uint8_t* faceMap) override;
};

// Field, form and text-style records: fields and their extension, the paragraph hide
// formula, document and style records, keywords, the font table and text effects.
// Each class prints its record's fields as property lines through the record reader.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// A field: keyed by its name; the padding byte after its parts is cleared.
class CDIFFCDFieldNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDFieldNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDFieldNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  // "CDRecord/Field": the key carries the field's name.
  void GetTypePath(CKRVString& path) const override;
};
// A paragraph hide formula: its style id alone differs only in the exact state.
DIFF_RECORD_RELAXED_CLASS(CDIFFCDPabHideNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDocumentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDStyleNameNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPabFormRefNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDKeywordNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDFontTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDExtFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTextEffectNodeData, CDIFFCDRecordNodeData)

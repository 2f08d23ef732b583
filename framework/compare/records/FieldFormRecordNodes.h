// Field, form and text-style records: fields and their extension, the paragraph hide
// formula, document and style records, keywords, the font table and text effects.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

// A field: keyed by its name; the padding byte after its parts is cleared.
class CDIFFCDFieldNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDFieldNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDFieldNodeData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDPabHideNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDocumentNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDStyleNameNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDPabFormRefNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDKeywordNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDFontTableNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDExtFieldNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDTextEffectNodeData, CDIFFCDRecordNodeData)

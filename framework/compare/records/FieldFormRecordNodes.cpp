// The record classes of FieldFormRecordNodes.h.
#include "compare/records/FieldFormRecordNodes.h"

#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDField.h"

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabHideNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDDocumentNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDStyleNameNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPabFormRefNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDKeywordNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDFontTableNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDExtFieldNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDTextEffectNodeData)

CDIFFCDFieldNodeData::CDIFFCDFieldNodeData(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  const std::span<const uint8_t> bytes = GetRecordBytes();
  CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ODS_FIELD_RECORD fixed{};
  if (!reader.ReadOds(ODS_FIELD, &fixed)) return;
  // The name follows the default value, input translation and validation formulas.
  const uint32_t fixedLength = OdsStructureLength(ODS_FIELD);
  const uint32_t nameOffset =
      fixedLength + fixed.DefaultValueLength + fixed.InputTranslationLength + fixed.InputValidationLength;
  SetLabelledKey(source.keyId, GetRecordPart(nameOffset, fixed.NameLength));
  const uint32_t partsLength = uint32_t{fixed.DefaultValueLength} + fixed.InputTranslationLength +
                               fixed.InputValidationLength + fixed.NameLength + fixed.DescriptionLength +
                               fixed.TextValueLength;
  if (fixed.Header.Length == 1u + fixedLength + partsLength) ClearRecordByte(fixed.Header.Length - 1u);
}
CDIFFCDFieldNodeData::~CDIFFCDFieldNodeData() = default;

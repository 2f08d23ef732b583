// The record node-data factory as data: one table per item data type, each row a record
// signature with the class that describes the record and the message of its key text.
#include "compare/records/CDRecordNodeFactory.h"

#include <algorithm>
#include <new>
#include <span>

#include "compare/records/ActionBarRecordNodes.h"
#include "compare/records/EmbeddedOutlineRecordNodes.h"
#include "compare/records/EventBlobRecordNodes.h"
#include "compare/records/FieldFormRecordNodes.h"
#include "compare/records/FieldTableExtensionRecordNodes.h"
#include "compare/records/FramesetRecordNodes.h"
#include "compare/records/GraphicRecordNodes.h"
#include "compare/records/HotspotButtonRecordNodes.h"
#include "compare/records/ImageFileResourceRecordNodes.h"
#include "compare/records/JavaAgentRecordNodes.h"
#include "compare/records/ParagraphTextRecordNodes.h"
#include "compare/records/QueryRecordNodes.h"
#include "compare/records/SimpleActionRecordNodes.h"
#include "compare/records/TableLayoutRecordNodes.h"
#include "compare/records/TextHtmlRecordNodes.h"
#include "compare/records/ViewMapRecordNodes.h"
#include "rivov/types.h"

namespace {

using RecordNodeMaker = CDIFFCDRecordNodeData* (*)(const CDRecordNodeSource&);

// Null when memory ran out: the caller skips the record.
template <class T>
CDIFFCDRecordNodeData* Make(const CDRecordNodeSource& source) {
  return new (std::nothrow) T(source);
}

// A row: the signature, the class (null: the record gets no node data) and the message of
// its key text, which some classes refine from the record. Rows are in signature order.
struct RecordNodeRow {
  uint16_t signature;
  RecordNodeMaker make;
  KRVSTATUS keyId;
};

constexpr RecordNodeRow kRichText[] = {
    {0x0057, Make<CDIFFCDDataFlagsData>, 72088},  // "Table Cell DataFlags"
    {0x0059, Make<CDIFFCDIgnoreData>, 71673},     // by its flag word: "Ignore Begin", "Ignore End", "Ignore *Unknown*"
    {0x0060, Make<CDIFFCDFileSegmentData>, 71498},             // "File Segment"
    {0x0061, Make<CDIFFCDFileHeaderData>, 71499},              // "File Header"
    {0x0062, Make<CDIFFCDDataFlagsData>, 71500},               // "Data Flags"
    {0x0063, Make<CDIFFCDBackgroundPropertiesData>, 71501},    // "Background Properties"
    {0x006A, Make<CDIFFCDBoxSizeData>, 71505},                 // "Box Size"
    {0x006B, Make<CDIFFCDPositioningData>, 71506},             // "Positioning"
    {0x006C, Make<CDIFFCDLayerData>, 71507},                   // "Layer"
    {0x006E, Make<CDIFFCDSpanEndData>, 71510},                 // "Span End"
    {0x006F, Make<CDIFFCDSpanBeginData>, 71509},               // "Span Begin"
    {0x0072, Make<CDIFFCDBackgrounColorData>, 71513},          // "Background Color"
    {0x007C, Make<CDIFFCDImageSegmentNodeData>, 70574},        // "Image Segment"
    {0x007D, Make<CDIFFCDImageHeaderNodeData>, 70573},         // "Image Header"
    {0x007F, Make<CDIFFCDV5HotspotEndNodeData>, 70602},        // "V5 Hotspot End"
    {0x0080, Make<CDIFFCDDocumentPre26NodeData>, 69429},       // "Document (Pre 26)"
    {0x0081, Make<CDIFFCDParagraphNodeData>, 69396},           // "Paragraph"
    {0x0083, Make<CDIFFCDPabReferenceNodeData>, 69398},        // "Paragraph Reference"
    {0x0086, Make<CDIFFCDDocumentNodeData>, 69431},            // "Document"
    {0x008C, Make<CDIFFCDLinkNodeData>, 69435},                // "Link"
    {0x008D, Make<CDIFFCDLinkExportNodeData>, 69436},          // "LinkExport"
    {0x0094, Make<CDIFFCDTIFFNodeData>, 69440},                // "TIFF"
    {0x0095, Make<CDIFFCDBitmapHeaderNodeData>, 69402},        // "Bitmap Header"
    {0x0096, Make<CDIFFCDBitmapSegmentNodeData>, 69403},       // "Bitmap Segment"
    {0x0097, Make<CDIFFCDColorTableNodeData>, 69405},          // "Color Table"
    {0x0098, Make<CDIFFCDPatternTableNodeData>, 69441},        // "Pattern Table"
    {0x0099, Make<CDIFFCDGraphicNodeData>, 69406},             // "Graphic"
    {0x009A, Make<CDIFFCDPMMetaSegNodeData>, 69407},           // "PM Meta Segment"
    {0x009B, Make<CDIFFCDWinMetaSegNodeData>, 69408},          // "Windows Meta Segment"
    {0x009C, Make<CDIFFCDMacMetaSegNodeData>, 69409},          // "Macintosh Meta Segment"
    {0x009D, Make<CDIFFCDCGMMetaNodeData>, 69410},             // "CGM Meta"
    {0x009E, Make<CDIFFCDPMMetaHeaderNodeData>, 69411},        // "PM Meta Header"
    {0x009F, Make<CDIFFCDWinMetaHeaderNodeData>, 69412},       // "Windows Meta Header"
    {0x00A0, Make<CDIFFCDMacMetaHeaderNodeData>, 69413},       // "Macintosh Meta Header"
    {0x00A3, Make<CDIFFCDTableBeginNodeData>, 69414},          // "Table Begin"
    {0x00A4, Make<CDIFFCDTableCellNodeData>, 69415},           // "Table Cell"
    {0x00A5, Make<CDIFFCDTableEndNodeData>, 69416},            // "Table End"
    {0x00A6, Make<CDIFFCDStyleNameNodeData>, 69417},           // "Style Name"
    {0x00AA, Make<CDIFFCDHotspotEndNodeData>, 69447},          // "Hotspot End"
    {0x00AE, Make<CDIFFCDV4HotspotEndNodeData>, 69451},        // "V4 Hotspot End"
    {0x00B7, Make<CDIFFCDLayoutNodeData>, 69453},              // "Layout"
    {0x00B8, Make<CDIFFCDLayoutTextNodeData>, 69454},          // "Layout Text"
    {0x00B9, Make<CDIFFCDLayoutEndNodeData>, 69455},           // "Layout End"
    {0x00BA, Make<CDIFFCDLayoutFieldNodeData>, 69456},         // "Layout Field"
    {0x00BC, Make<CDIFFCDPabFormRefNodeData>, 69458},          // "Paragraph Formula Reference"
    {0x00BD, Make<CDIFFCDActionBarNodeData>, 69459},           // "Action Bar"
    {0x00C0, Make<CDIFFCDLayoutGraphicNodeData>, 69462},       // "Layout Graphic"
    {0x00C2, Make<CDIFFCDLayoutButtonNodeData>, 69464},        // "Layout Button"
    {0x00C5, Make<CDIFFCDTransparentTableNodeData>, 69419},    // "Transparent Table"
    {0x00CF, Make<CDIFFCDNestedTableBeginNodeData>, 70604},    // "Nested Table Begin"
    {0x00D0, Make<CDIFFCDNestedTableCellNodeData>, 70605},     // "Nested Table Cell"
    {0x00D1, Make<CDIFFCDNestedTableEndNodeData>, 70606},      // "Nested Table End"
    {0x00D2, Make<CDIFFCDColorNodeData>, 70492},               // "Color"
    {0x00D3, Make<CDIFFCDTableCellColorNodeData>, 70607},      // "Table Cell Color"
    {0x00DD, Make<CDIFFCDBeginRecordNodeData>, 70590},         // "Begin Record"
    {0x00DE, Make<CDIFFCDEndRecordNodeData>, 70591},           // "End Record"
    {0x00DF, Make<CDIFFCDVerticalAlignNodeData>, 70592},       // "Vertical Align"
    {0x00E0, Make<CDIFFCDFloatNodeData>, 70594},               // "Float"
    {0x00E1, Make<CDIFFCDTimerInfoNodeData>, 70585},           // "Timer Info"
    {0x00E2, Make<CDIFFCDTableRowHeightNodeData>, 70586},      // "Table Row Height"
    {0x00F3, Make<CDIFFCDNativeImageNodeData>, 70572},         // "Native Image"
    {0xFF58, Make<CDIFFCDEmbeddedContactListData>, 72005},     // "Embedded IM Contact List"
    {0xFF5A, Make<CDIFFCDTableCellResourceNodeData2>, 71493},  // "Table Cell Resource 2"
    {0xFF5B, Make<CDIFFCDHRefBorderData>, 71494},              // "Resource Border Data"
    {0xFF5C, Make<CDIFFCDTableDataExtData>, 71674},            // "Table Data Ext"
    {0xFF5D, Make<CDIFFCDEmbeddedCalControlData>, 71495},      // "Embedded Calender"
    {0xFF5E, Make<CDIFFCDActionExtData>, 71496},               // "Action Extended"
    {0xFF5F, Make<CDIFFCDEventLanguageEntryData>, 71497},      // "Event Language Entry"
    {0xFF64, Make<CDIFFCDEmbeddedExtraInfoData>, 72009},
    {0xFF65, Make<CDIFFCDClientBlobPartData>, 71502},  // "Client Blob Part"
    {0xFF66, Make<CDIFFCDClientEventData>, 71503},     // "Client Event"
    {0xFF67, Make<CDIFFCDBorderInfoHSNodeData>, 72010},
    {0xFF68, Make<CDIFFCDLargeParagraphData>, 71670},          // "Large Paragraph"
    {0xFF69, Make<CDIFFCDEmbeddedScheduleExtData>, 71504},     // "Embedded Schedule Ext"
    {0xFF6D, Make<CDIFFCDDECSFieldData>, 71508},               // "DECS Field"
    {0xFF70, Make<CDIFFCDTextPropertiesTableData>, 71511},     // "Text Properties Table"
    {0xFF71, Make<CDIFFCDHREF2Data>, 71512},                   // "Resource 2"
    {0xFF73, Make<CDIFFCDInlineData>, 71514},                  // "Inline"
    {0xFF74, Make<CDIFFCDV6HotspotBeginContData>, 71515},      // "V6 Hotspot Begin Cont."
    {0xFF75, Make<CDIFFCDTargetNodeData>, 71252},              // "Target (DoubleClick)"
    {0xFF76, Make<CDIFFCDCaptionNodeData>, 70953},             // "Caption"
    {0xFF77, Make<CDIFFCDLinkColorsNodeData>, 70494},          // "Link Colors"
    {0xFF78, Make<CDIFFCDTableCellResourceNodeData>, 70942},   // "Tablecell Resource"
    {0xFF79, Make<CDIFFCDActionBarExtNodeData>, 70484},        // "Action Bar Extra"
    {0xFF7A, Make<CDIFFCDIDNameNodeData>, 70600},              // "ID Name"
    {0xFF7B, Make<CDIFFCDTableCellIDNameNodeData>, 70603},     // "Table Cell ID Name"
    {0xFF7E, Make<CDIFFCDV5HotspotBeginNodeData>, 70601},      // "V5 Hotspot Begin"
    {0xFF80, Make<CDIFFCDTextPropertyData>, 71516},            // "Text Properties"
    {0xFF82, Make<CDIFFCDPabDefinitionNodeData>, 69397},       // "Paragraph Definition"
    {0xFF84, nullptr, 0},                                      // no node data: the record stands for nothing on its own
    {0xFF85, Make<CDIFFCDTextNodeData>, 69399},                // "Text"
    {0xFF87, Make<CDIFFCDMetaFileNodeData>, 69432},            // "Metafile"
    {0xFF88, Make<CDIFFCDBitmapNodeData>, 69433},              // "Bitmap"
    {0xFF8A, Make<CDIFFCDFieldNodeData>, 69404},               // "Field"
    {0xFF8B, Make<CDIFFCDFontTableNodeData>, 69434},           // "Font Table"
    {0xFF8E, Make<CDIFFCDHeaderNodeData>, 69400},              // "Header"
    {0xFF8F, Make<CDIFFCDKeywordNodeData>, 69437},             // "Keyword"
    {0xFF91, Make<CDIFFCDLink2NodeData>, 69438},               // "Link2"
    {0xFF92, Make<CDIFFCDLinkExport2NodeData>, 69401},         // "LinkExport2"
    {0xFF93, Make<CDIFFCDCGMNodeData>, 69439},                 // "CGM"
    {0xFFA1, Make<CDIFFCDDDEBeginNodeData>, 69442},            // "DDE Begin"
    {0xFFA2, Make<CDIFFCDDDEEndNodeData>, 69443},              // "DDE End"
    {0xFFA7, Make<CDIFFCDOLEBeginNodeData>, 69444},            // "OLE Begin"
    {0xFFA8, Make<CDIFFCDOLEEndNodeData>, 69445},              // "OLE End"
    {0xFFA9, Make<CDIFFCDHotspotBeginNodeData>, 69446},        // "Hotspot Begin"
    {0xFFAB, Make<CDIFFCDButtonNodeData>, 69448},              // "Button"
    {0xFFAC, Make<CDIFFCDBarNodeData>, 69449},                 // "Bar"
    {0xFFAD, Make<CDIFFCDV4HotspotBeginNodeData>, 69450},      // "V4 Hotspot Begin"
    {0xFFB0, Make<CDIFFCDExtFieldNodeData>, 69452},            // "Extra Field"
    {0xFFB1, Make<CDIFFCDLSObjectNodeData>, 70324},            // "Script Object Code"
    {0xFFB2, Make<CDIFFCDHTMLHeaderNodeData>, 70581},          // "HTML Header"
    {0xFFB3, Make<CDIFFCDHTMLSegmentNodeData>, 70582},         // "HTML Segment"
    {0xFFBB, Make<CDIFFCDPabHideNodeData>, 69457},             // "Paragraph Hide Formula"
    {0xFFBE, Make<CDIFFCDActionNodeData>, 69460},              // "Action"
    {0xFFBF, Make<CDIFFCDDocAutoLaunchNodeData>, 69461},       // "Doc Auto-launch"
    {0xFFC1, Make<CDIFFCDOLEObjInfoNodeData>, 69463},          // "OLE Object Info"
    {0xFFC3, Make<CDIFFCDTextEffectNodeData>, 69465},          // "Text Effect"
    {0xFFC4, Make<CDIFFCDStorageLinkNodeData>, 69418},         // "Storage Link"
    {0xFFC9, Make<CDIFFCDHRuleNodeData>, 70575},               // "Horizontal Rule"
    {0xFFCA, Make<CDIFFCDAltTextNodeData>, 70570},             // "Alt Text"
    {0xFFCB, Make<CDIFFCDAnchorNodeData>, 70569},              // "Anchor"
    {0xFFCC, Make<CDIFFCDHTMLBeginNodeData>, 70583},           // "HTML Begin"
    {0xFFCD, Make<CDIFFCDHTMLEndNodeData>, 70584},             // "HTML End"
    {0xFFCE, Make<CDIFFCDHTMLFormulaNodeData>, 70571},         // "HTML Formula"
    {0xFFDC, Make<CDIFFCDBlobPartNodeData>, 70599},            // "Blob Part"
    {0xFFE3, Make<CDIFFCDTableLabelNodeData>, 70587},          // "Table Label"
    {0xFFE6, Make<CDIFFCDRegionBeginNodeData>, 70561},         // "Region Begin"
    {0xFFE7, Make<CDIFFCDRegionEndNodeData>, 70566},           // "Region End"
    {0xFFE8, Make<CDIFFCDTransitionNodeData>, 70589},          // "Transition"
    {0xFFE9, Make<CDIFFCDFieldHintData>, 71517},               // "Field Hint"
    {0xFFEA, Make<CDIFFCDPlaceHolderNodeData>, 70576},         // "Placeholder"
    {0xFFEC, Make<CDIFFCDEmbeddedOutlineNodeData>, 70577},     // "Embedded Outline"
    {0xFFED, Make<CDIFFCDEmbeddedViewNodeData>, 70579},        // "Embedded View"
    {0xFFEE, Make<CDIFFCDCellBackgroundDataNodeData>, 70588},  // "Cell Background Data"
    {0xFFEF, Make<CDIFFCDFramesetHeaderNodeData>, 71180},      // "Frameset Header"
    {0xFFF0, Make<CDIFFCDFramesetNodeData>, 71179},            // "Frameset"
    {0xFFF1, Make<CDIFFCDFrameNodeData>, 71181},               // "Frame"
    {0xFFF2, Make<CDIFFCDTargetNodeData>, 70593},              // "Target"
    {0xFFF4, Make<CDIFFCDMapElementNodeData>, 70596},          // "Map Element"
    {0xFFF5, Make<CDIFFCDAreaElementNodeData>, 70597},         // "Area Element"
    {0xFFF6, Make<CDIFFCDResourceNodeData>, 70891},            // "Resource"
    {0xFFF7, Make<CDIFFCDEmbeddedCtlNodeData>, 70580},         // "Embedded Control"
    {0xFFF9, Make<CDIFFCDEventNodeData>, 70598},               // "Event"
    {0xFFFB, Make<CDIFFCDPreTableBeginNodeData>, 70567},       // "Pre Table Begin"
    {0xFFFC, Make<CDIFFCDBorderInfoNodeData>, 70595},          // "Border Info"
    {0xFFFD, Make<CDIFFCDEmbeddedSchedCtlNodeData>, 70578},    // "Embedded Schedule Control"
    {0xFFFE, Make<CDIFFCDExt2FieldNodeData>, 70568},           // "Extra Field 2"
    {0xFFFF, Make<CDIFFCDEmbeddedEditControlData>, 71518},     // "Embedded Edit Control"
};

constexpr RecordNodeRow kQuery[] = {
    {0x0081, Make<CDIFFCDQueryHeaderNodeData>, 71324},    // "Query Header"
    {0xFF82, Make<CDIFFCDQueryTextTermNodeData>, 71327},  // "Text Term"
    {0xFF83, Make<CDIFFCDQueryByFieldNodeData>, 71336},   // "Search by Field", else by date or author
    {0xFF84, Make<CDIFFCDQueryByFieldNodeData>, 71336},   // "Search by Field", else by date or author
    {0xFF85, Make<CDIFFCDQueryByFieldNodeData>, 71336},   // "Search by Field", else by date or author
    {0xFF86, Make<CDIFFCDQueryFormulaNodeData>, 71361},   // "Formula"
    {0xFF87, Make<CDIFFCDQueryByFormNodeData>, 71365},    // "Search by Form"
    {0xFF88, Make<CDIFFCDQueryByFolderNodeData>, 71372},  // "Search by Folder"
    {0xFF89, Make<CDIFFCDQueryUsesFormNodeData>, 71376},  // "Uses Form"
    {0xFF8A, Make<CDIFFCDQueryTopicNodeData>, 71369},     // "Topic"
};

constexpr RecordNodeRow kAction[] = {
    {0x0081, Make<CDIFFCDActionHeaderNodeData>, 70326},        // "Action Header"
    {0x0088, Make<CDIFFCDActionDeleteNodeData>, 70334},        // "Delete from Database"
    {0x008A, Make<CDIFFCDActionReadMarksNodeData>, 70336},     // "Mark Document Read"
    {0x008B, Make<CDIFFCDActionReadMarksNodeData>, 70337},     // "Mark Document Unread"
    {0x0091, Make<CDIFFCDActionSendDocumentNodeData>, 70343},  // "Send Document"
    {0xFF82, Make<CDIFFCDActionModifyFieldNodeData>, 70327},   // "Modify Field"
    {0xFF83, Make<CDIFFCDActionReplyNodeData>, 70328},         // "Reply to Sender"
    {0xFF84, Make<CDIFFCDActionFormulaNodeData>, 70329},       // "Formula"
    {0xFF85, Make<CDIFFCDActionRivovScriptNodeData>, 70331},   // "Script"
    {0xFF86, Make<CDIFFCDActionSendMailNodeData>, 70332},      // "Send Mail Message"
    {0xFF87, Make<CDIFFCDActionDbCopyNodeData>, 70333},        // "Copy to Database"
    {0xFF89, Make<CDIFFCDActionByFormNodeData>, 70335},        // "Modify Fields by Form"
    {0xFF8C, Make<CDIFFCDActionFolderNodeData>, 70338},        // "Move to Folder"
    {0xFF8D, Make<CDIFFCDActionFolderNodeData>, 70339},        // "Copy to Folder"
    {0xFF8E, Make<CDIFFCDActionFolderNodeData>, 70340},        // "Remove from Folder"
    {0xFF8F, Make<CDIFFCDActionNewsletterNodeData>, 70341},    // "Send Newsletter Summary"
    {0xFF90, Make<CDIFFCDActionRunAgentNodeData>, 70342},      // "Run Agent"
    {0xFF92, Make<CDIFFCDActionFormulaNodeData>, 70330},       // "Formula Only"
    {0xFF93, Make<CDIFFCDAgentJavaAgentNodeData>, 71182},      // "Java Agent"
};

constexpr RecordNodeRow kViewMapDataset[] = {
    {0xFF57, Make<CDIFFCDVMDatasetNodeData>, 70141},  // "Viewmap Dataset"
};

constexpr RecordNodeRow kViewMapLayout[] = {
    {0x00AF, Make<CDIFFCDVMHeaderNodeData>, 70187},        // "Viewmap Header"
    {0x00B0, Make<CDIFFCDVMBitmapNodeData>, 70188},        // "Viewmap Bitmap"
    {0x00B1, Make<CDIFFCDVMRectNodeData>, 70189},          // "Viewmap Rectangle"
    {0x00B2, Make<CDIFFCDVMPolygonByteNodeData>, 70190},   // "Viewmap Polygon (small)"
    {0x00B3, Make<CDIFFCDVMPolylineByteNodeData>, 70191},  // "Viewmap Polyline (small)"
    {0x00B4, Make<CDIFFCDVMRegionNodeData>, 70192},        // "Viewmap Region"
    {0x00B5, Make<CDIFFCDVMActionNodeData>, 70193},        // "Viewmap Action"
    {0x00B6, Make<CDIFFCDVMEllipseNodeData>, 70194},       // "Viewmap Ellipse"
    {0x00B8, Make<CDIFFCDVMRndRectNodeData>, 70195},       // "Viewmap Rounded Rectangle"
    {0x00B9, Make<CDIFFCDVMButtonNodeData>, 70196},        // "Viewmap Button"
    {0x00BF, Make<CDIFFCDVMCircleNodeData>, 71926},        // "Viewmap Circle"
    {0x00C0, Make<CDIFFCDVMPolyRgnByteNodeData>, 70202},   // "Viewmap Polyregion (small)"
    {0xFFBA, Make<CDIFFCDVMAction2NodeData>, 70197},       // "Viewmap Action 2"
    {0xFFBB, Make<CDIFFCDVMTextBoxNodeData>, 70198},       // "Viewmap TextBox"
    {0xFFBC, Make<CDIFFCDVMPolygonNodeData>, 70199},       // "Viewmap Polygon"
    {0xFFBD, Make<CDIFFCDVMPolylineNodeData>, 70200},      // "Viewmap Polyline"
    {0xFFBE, Make<CDIFFCDVMPolyRgnNodeData>, 70201},       // "Viewmap Polyregion"
};

constexpr RecordNodeRow kOutline[] = {
    {0x0050, Make<CDIFFDOutlineHeader>, 71450},  // "Outline Header"
    {0x0051, Make<CDIFFCDOutlineEntry>, 71449},  // "Outline Entry - "
};

// The table of each data type that has one.
struct RecordNodeTable {
  uint16_t dataType;
  std::span<const RecordNodeRow> rows;
};
constexpr RecordNodeTable kTables[] = {
    {TYPE_COMPOSITE, kRichText},
    {TYPE_QUERY, kQuery},
    {TYPE_ACTION, kAction},
    {TYPE_VIEWMAP_DATASET, kViewMapDataset},
    {TYPE_VIEWMAP_LAYOUT, kViewMapLayout},
    {TYPE_OUTLINE, kOutline},
};

// The lookup needs every table in strict signature order.
constexpr bool InSignatureOrder() {
  for (const RecordNodeTable& table : kTables)
    for (size_t k = 1; k < table.rows.size(); ++k)
      if (table.rows[k - 1].signature >= table.rows[k].signature) return false;
  return true;
}

static_assert(InSignatureOrder());

// The row of the record's signature in the table of the data type, or null.
const RecordNodeRow* FindRow(uint16_t dataType, uint16_t signature) {
  const auto table = std::find_if(std::begin(kTables), std::end(kTables),
                                  [dataType](const RecordNodeTable& entry) { return entry.dataType == dataType; });
  if (table == std::end(kTables)) return nullptr;
  const auto row = std::lower_bound(table->rows.begin(), table->rows.end(), signature,
                                    [](const RecordNodeRow& entry, uint16_t value) { return entry.signature < value; });
  return row != table->rows.end() && row->signature == signature ? &*row : nullptr;
}

// The node data of the row (the undescribed record's when there is none); null for a row
// without a class.
CDIFFCDRecordNodeData* MakeNodeData(const RecordNodeRow* row, const CKRVCDRecord& record, NOTEHANDLE note) {
  if (!row) return Make<CDIFFCDRecordNodeData>({&record, MSG_CD_RECORD_UNKNOWN_KEY, note});
  return row->make ? row->make({&record, row->keyId, note}) : nullptr;
}

}  // namespace

std::unique_ptr<CDIFFCDRecordNodeData> CreateCDRecordNodeData(uint16_t dataType, const CKRVCDRecord& record,
                                                              NOTEHANDLE note, std::shared_ptr<const void> owner) {
  const uint16_t signature = static_cast<uint16_t>(record.GetKind());
  const RecordNodeRow* row = FindRow(dataType, signature);
  // A navigator layout's record that its table does not list is described as in rich text.
  if (!row && dataType == TYPE_VIEWMAP_LAYOUT) row = FindRow(TYPE_COMPOSITE, signature);
  std::unique_ptr<CDIFFCDRecordNodeData> node(MakeNodeData(row, record, note));
  if (!node) return node;
  node->m_dataType = dataType;
  node->m_signature = signature;
  node->m_recordFilter = true;
  node->SetNoteHandle(note);
  node->KeepRecordOwner(std::move(owner));
  return node;
}

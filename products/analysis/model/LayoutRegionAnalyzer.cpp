// The layout region analyzer: one "CLOR00" document per layout region of a form body, with
// its position and size in inches and centimetres, display and grid options and grid size.
#include <span>
#include <vector>

#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/OdsRecordReaders.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/LayoutRegionLayout.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"
#include "writers/VisibilityProperties.h"

namespace {

// Turns one layout record into a part document. Analyze derives a name from the sequence number,
// makes it the node's key, then hands RewritePartDocument a callback that fills the note with the
// name, the geometry and options from the record's fixed part, and the hide-when items.
// PurgeSubnodes and Complete pass their work on to the child nodes.
constexpr PartDocumentKind kLayoutDocument{53, "CLOR00", 18};

// Matched against the same flags byte as the grid table below, so a mask above 0xFF in either
// could never match.
constexpr BitKeyword kDisplayOptions[] = {
    {LAYOUT_SHOW_BORDER, "ShowBorder"}, {LAYOUT_3D, "3D"}, {LAYOUT_NO_WRAP, "NoWrap"}, {LAYOUT_RTL, "RTL"}};
constexpr BitKeyword kGridOptions[] = {{LAYOUT_SHOW_GRID, "ShowGrid"}, {LAYOUT_SNAP_TO_GRID, "SnapToGrid"}};

void WriteOptions(NOTEHANDLE note, const char* item, uint32_t flags, std::span<const BitKeyword> table) {
  std::vector<CKRVString> options;
  AddBitKeywords(flags, table, &options);
  WriteTextListFromList(note, item, options);
}

void WriteLayoutItems(NOTEHANDLE note, const CKRVString& name, const CKRVCDRecord& record) {
  WriteTextListItem(note, QORD_ITEM_NAME, name);
  const RecordFixedPart layout(RecordSpan(record), ODS_LAYOUT);
  // The record holds twips, 1440 to the inch: a stored 720 stands for 0.5 inch, or 1.27 cm.
  WriteTwipsLength(note, "florLeft", "florLeft_cm", layout.Word(LAYOUT_LEFT));
  WriteTwipsLength(note, "florWidth", "florWidth_cm", layout.Word(LAYOUT_WIDTH));
  WriteTwipsLength(note, "florHeight", "florHeight_cm", layout.Word(LAYOUT_HEIGHT));
  const uint8_t flags = layout.Byte(LAYOUT_FLAGS);
  WriteOptions(note, "florDispOptions", flags, kDisplayOptions);
  WriteOptions(note, "florGridOptions", flags, kGridOptions);
  WriteTwipsLength(note, "florGridSize", "florGridSize_cm", layout.Word(LAYOUT_GRID_SIZE));
}

}  // namespace

KRVSTATUS CQORDLayout::Analyze(int32_t sequence, ORIGINATORID* originator, const CKRVCDRecord& layout,
                               const CKRVCDRecord* paragraph, const UNID* hideFormula) {
  // Sequences count from zero and names from one, so sequence 0 is named with 1. The same text
  // serves as node key, key item and name item.
  CKRVString name;
  FormatMessageText(MSG_QORD_LAYOUT_REGION, &name, static_cast<int>(sequence + 1));
  SetKey(name.GetText());
  return RewritePartDocument(
      this, kLayoutDocument, sequence,
      [&](NOTEHANDLE note) {
        WriteTextListItem(note, QORD_ITEM_KEY, name);
        WriteLayoutItems(note, name, layout);
        WriteHideWhenProperties(note, paragraph, hideFormula);
      },
      originator);
}

KRVSTATUS CQORDLayout::PurgeSubnodes(bool deleteOwnDocument) {
  PurgeChildren();
  // Tested after the children are purged: a child that remains keeps this document alive, as does
  // a node with no note id yet.
  if (deleteOwnDocument && GetNoteId() != 0 && GetChildren().empty()) DeleteOwnDocument();
  return 0;
}

KRVSTATUS CQORDLayout::Complete(int) {
  CompleteChildren();
  return 0;
}

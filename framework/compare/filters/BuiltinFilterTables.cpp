// The tables are given in signature order; labels are product messages, so the sorted
// order of a list follows the language of the message tables.
#include "compare/filters/BuiltinFilterTables.h"

#include <algorithm>
#include <span>

#include "core/string/LmbcsText.h"

namespace {

struct BuiltinRecordFilter {
  uint16_t signature;
  KRVSTATUS labelId;
  bool defaultExcluded;
};

constexpr BuiltinRecordFilter RICH_TEXT_FILTERS[] = {
    {0x0059, 72087, true},  // Ignore
    {0x0060, 71498, false},  // File Segment
    {0x0061, 71499, false},  // File Header
    {0x0062, 71500, false},  // Data Flags
    {0x0063, 71501, false},  // Background Properties
    {0x006A, 71505, false},  // Box Size
    {0x006B, 71506, false},  // Positioning
    {0x006C, 71507, false},  // Layer
    {0x006E, 71510, false},  // Span End
    {0x006F, 71509, false},  // Span Begin
    {0x0072, 71513, false},  // Background Color
    {0x007C, 70574, true},  // Image Segment
    {0x007D, 70573, false},  // Image Header
    {0x007F, 70602, false},  // V5 Hotspot End
    {0x0080, 69429, false},  // Document (Pre 26)
    {0x0081, 69396, true},  // Paragraph
    {0x0083, 69398, true},  // Paragraph Reference
    {0x0086, 69431, false},  // Document
    {0x008C, 69435, false},  // Link
    {0x008D, 69436, false},  // LinkExport
    {0x0094, 69440, false},  // TIFF
    {0x0095, 69402, false},  // Bitmap Header
    {0x0096, 69403, true},  // Bitmap Segment
    {0x0097, 69405, true},  // Color Table
    {0x0098, 69441, true},  // Pattern Table
    {0x0099, 69406, false},  // Graphic
    {0x009A, 69407, true},  // PM Meta Segment
    {0x009B, 69408, true},  // Windows Meta Segment
    {0x009C, 69409, true},  // Macintosh Meta Segment
    {0x009D, 69410, true},  // CGM Meta
    {0x009E, 69411, false},  // PM Meta Header
    {0x009F, 69412, false},  // Windows Meta Header
    {0x00A0, 69413, false},  // Macintosh Meta Header
    {0x00A3, 69414, false},  // Table Begin
    {0x00A4, 69415, false},  // Table Cell
    {0x00A5, 69416, false},  // Table End
    {0x00A6, 69417, false},  // Style Name
    {0x00AA, 69447, false},  // Hotspot End
    {0x00AE, 69451, false},  // V4 Hotspot End
    {0x00B7, 69453, false},  // Layout
    {0x00B8, 69454, false},  // Layout Text
    {0x00B9, 69455, false},  // Layout End
    {0x00BA, 69456, false},  // Layout Field
    {0x00BC, 69458, true},  // Paragraph Formula Reference
    {0x00BD, 69459, false},  // Action Bar
    {0x00C0, 69462, false},  // Layout Graphic
    {0x00C2, 69464, false},  // Layout Button
    {0x00C5, 69419, true},  // Transparent Table
    {0x00CF, 70604, false},  // Nested Table Begin
    {0x00D0, 70605, false},  // Nested Table Cell
    {0x00D1, 70606, false},  // Nested Table End
    {0x00D2, 70492, false},  // Color
    {0x00D3, 70607, false},  // Table Cell Color
    {0x00DD, 70590, false},  // Begin Record
    {0x00DE, 70591, false},  // End Record
    {0x00DF, 70592, false},  // Vertical Align
    {0x00E0, 70594, false},  // Float
    {0x00E1, 70585, false},  // Timer Info
    {0x00E2, 70586, false},  // Table Row Height
    {0xFF58, 72005, false},  // Embedded IM Contact List
    {0xFF5A, 71493, false},  // Table Cell Resource 2
    {0xFF5B, 71494, false},  // Resource Border Data
    {0xFF5C, 71674, false},  // Table Data Ext
    {0xFF5D, 71495, false},  // Embedded Calender
    {0xFF5E, 71496, false},  // Action Extended
    {0xFF5F, 71497, false},  // Event Language Entry
    {0xFF64, 72009, false},
    {0xFF65, 71502, false},  // Client Blob Part
    {0xFF66, 71503, false},  // Client Event
    {0xFF67, 72010, false},
    {0xFF68, 71670, false},  // Large Paragraph
    {0xFF69, 71504, false},  // Embedded Schedule Ext
    {0xFF6D, 71508, false},  // DECS Field
    {0xFF70, 71511, false},  // Text Properties Table
    {0xFF71, 71512, false},  // Resource 2
    {0xFF73, 71514, false},  // Inline
    {0xFF74, 71515, false},  // V6 Hotspot Begin Cont.
    {0xFF75, 71252, false},  // Target (DoubleClick)
    {0xFF76, 70953, false},  // Caption
    {0xFF77, 70494, false},  // Link Colors
    {0xFF78, 70942, false},  // Tablecell Resource
    {0xFF79, 70484, false},  // Action Bar Extra
    {0xFF7A, 70600, false},  // ID Name
    {0xFF7B, 70603, false},  // Table Cell ID Name
    {0xFF7E, 70601, false},  // V5 Hotspot Begin
    {0xFF80, 71516, false},  // Text Properties
    {0xFF82, 69397, false},  // Paragraph Definition
    {0xFF85, 69399, false},  // Text
    {0xFF87, 69432, false},  // Metafile
    {0xFF88, 69433, false},  // Bitmap
    {0xFF8A, 69404, false},  // Field
    {0xFF8B, 69434, false},  // Font Table
    {0xFF8E, 69400, false},  // Header
    {0xFF8F, 69437, false},  // Keyword
    {0xFF91, 69438, false},  // Link2
    {0xFF92, 69401, false},  // LinkExport2
    {0xFF93, 69439, false},  // CGM
    {0xFFA1, 69442, false},  // DDE Begin
    {0xFFA2, 69443, false},  // DDE End
    {0xFFA7, 69444, false},  // OLE Begin
    {0xFFA8, 69445, false},  // OLE End
    {0xFFA9, 69446, false},  // Hotspot Begin
    {0xFFAB, 69448, false},  // Button
    {0xFFAC, 69449, false},  // Bar
    {0xFFAD, 69450, false},  // V4 Hotspot Begin
    {0xFFB0, 69452, false},  // Extra Field
    {0xFFB1, 70324, true},  // Script Object Code
    {0xFFB2, 70581, false},  // HTML Header
    {0xFFB3, 70582, false},  // HTML Segment
    {0xFFBE, 69460, false},  // Action
    {0xFFBF, 69461, false},  // Doc Auto-launch
    {0xFFC1, 69463, false},  // OLE Object Info
    {0xFFC3, 69465, false},  // Text Effect
    {0xFFC4, 69418, true},  // Storage Link
    {0xFFC9, 70575, false},  // Horizontal Rule
    {0xFFCA, 70570, false},  // Alt Text
    {0xFFCB, 70569, false},  // Anchor
    {0xFFCC, 70583, false},  // HTML Begin
    {0xFFCD, 70584, false},  // HTML End
    {0xFFCE, 70571, false},  // HTML Formula
    {0xFFDC, 70599, false},  // Blob Part
    {0xFFE3, 70587, false},  // Table Label
    {0xFFE6, 70561, false},  // Region Begin
    {0xFFE7, 70566, false},  // Region End
    {0xFFE8, 70589, false},  // Transition
    {0xFFE9, 71517, false},  // Field Hint
    {0xFFEA, 70576, false},  // Placeholder
    {0xFFEC, 70577, false},  // Embedded Outline
    {0xFFED, 70579, false},  // Embedded View
    {0xFFEE, 70588, false},  // Cell Background Data
    {0xFFF2, 70593, false},  // Target
    {0xFFF4, 70596, false},  // Map Element
    {0xFFF5, 70597, false},  // Area Element
    {0xFFF6, 70891, false},  // Resource
    {0xFFF7, 70580, false},  // Embedded Control
    {0xFFF9, 70598, false},  // Event
    {0xFFFB, 70567, false},  // Pre Table Begin
    {0xFFFC, 70595, false},  // Border Info
    {0xFFFD, 70578, false},  // Embedded Schedule Control
    {0xFFFE, 70568, false},  // Extra Field 2
    {0xFFFF, 71518, false},  // Embedded Edit Control
};

constexpr BuiltinRecordFilter ACTION_FILTERS[] = {
    {0x0081, 70326, true},  // Action Header
    {0x0088, 70334, false},  // Delete from Database
    {0x008A, 70336, false},  // Mark Document Read
    {0x008B, 70337, false},  // Mark Document Unread
    {0x0091, 70343, false},  // Send Document
    {0xFF82, 70327, false},  // Modify Field
    {0xFF83, 70328, false},  // Reply to Sender
    {0xFF84, 70329, false},  // Formula
    {0xFF85, 70331, false},  // Script
    {0xFF86, 70332, false},  // Send Mail Message
    {0xFF87, 70333, false},  // Copy to Database
    {0xFF89, 70335, false},  // Modify Fields by Form
    {0xFF8C, 70338, false},  // Move to Folder
    {0xFF8D, 70339, false},  // Copy to Folder
    {0xFF8E, 70340, false},  // Remove from Folder
    {0xFF8F, 70341, false},  // Send Newsletter Summary
    {0xFF90, 70342, false},  // Run Agent
    {0xFF92, 70330, false},  // Formula Only
    {0xFF93, 71182, false},  // Java Agent
};

constexpr BuiltinRecordFilter QUERY_FILTERS[] = {
    {0x0081, 71324, false},  // Query Header
    {0xFF82, 71327, false},  // Text Term
    {0xFF83, 71336, false},  // Search by Field
    {0xFF84, 71340, false},  // Search by Date (on modified or created date)
    {0xFF85, 71341, false},  // Search by Author
    {0xFF86, 71361, false},  // Formula
    {0xFF87, 71365, false},  // Search by Form
    {0xFF88, 71372, false},  // Search by Folder
    {0xFF89, 71376, false},  // Uses Form
    {0xFF8A, 71369, false},  // Topic
};

constexpr BuiltinRecordFilter VIEW_MAP_FILTERS[] = {
    {0x00AF, 70187, false},  // Viewmap Header
    {0x00B0, 70188, false},  // Viewmap Bitmap
    {0x00B1, 70189, false},  // Viewmap Rectangle
    {0x00B2, 70190, false},  // Viewmap Polygon (small)
    {0x00B3, 70191, false},  // Viewmap Polyline (small)
    {0x00B4, 70192, false},  // Viewmap Region
    {0x00B5, 70193, false},  // Viewmap Action
    {0x00B6, 70194, false},  // Viewmap Ellipse
    {0x00B8, 70195, false},  // Viewmap Rounded Rectangle
    {0x00B9, 70196, false},  // Viewmap Button
    {0x00BF, 71926, false},  // Viewmap Circle
    {0x00C0, 70202, false},  // Viewmap Polyregion (small)
    {0xFF57, 70141, true},  // Viewmap Dataset
    {0xFFBA, 70197, false},  // Viewmap Action 2
    {0xFFBB, 70198, false},  // Viewmap TextBox
    {0xFFBC, 70199, false},  // Viewmap Polygon
    {0xFFBD, 70200, false},  // Viewmap Polyline
    {0xFFBE, 70201, false},  // Viewmap Polyregion
};

// Item filters in deciding order, all excluded; a name ending in "*" is a prefix.
constexpr const char* ITEM_FILTERS[] = {
    "$NOLVA*",          "$SCRIPTOBJ*",     "$$ACTSRC*",      "$UpdatedBy",          "$Signature",
    "$Collection",      "$LeftToDo",       "$AssistRunInfo", "$AssistVersion",      "$ViewScript_O",
    "$ViewGlobalScript_O", "$DBScript_O",  "$ScriptLib_O",   "$AgentHScript_O",     "$$$FormScript_O",
    "$TemplateModTime", "$REF",            "$Revisions",     "$Links",              "$POID",
    "$LANGUAGE",        "(FORWARD)",       "BINDEVENTS",
};

// Entry a before entry b when its label compares below b's, exactly.
bool CompareFilterLabels(const std::shared_ptr<CDIFFCDFilterNode>& a, const std::shared_ptr<CDIFFCDFilterNode>& b) {
  const CKRVString& left = a->GetName();
  const CKRVString& right = b->GetName();
  return CompareText(left.GetText(), static_cast<uint32_t>(left.GetLength()), right.GetText(),
                     static_cast<uint32_t>(right.GetLength()), COMPARE_TEXT_EXACT) < 0;
}

void FillSorted(RecordFilterList& list, std::span<const BuiltinRecordFilter> table) {
  list.clear();
  for (const BuiltinRecordFilter& entry : table)
    list.push_back(std::make_shared<CDIFFCDFilterNode>(entry.signature, entry.labelId, entry.defaultExcluded));
  std::stable_sort(list.begin(), list.end(), CompareFilterLabels);
}

}  // namespace

void AddRichTextFilters(FilterSet& set) { FillSorted(set.m_richText, RICH_TEXT_FILTERS); }
void AddActionFilters(FilterSet& set) { FillSorted(set.m_action, ACTION_FILTERS); }
void AddQueryFilters(FilterSet& set) { FillSorted(set.m_query, QUERY_FILTERS); }
void AddViewMapFilters(FilterSet& set) { FillSorted(set.m_viewMap, VIEW_MAP_FILTERS); }

void BuildRecordFilterTables(FilterSet& set) {
  AddRichTextFilters(set);
  AddActionFilters(set);
  AddQueryFilters(set);
  AddViewMapFilters(set);
}

void AddDefaultItemFilters(FilterSet& set) {
  set.m_items.clear();
  for (const char* name : ITEM_FILTERS) set.m_items.push_back(MakeItemFilter(CKRVString(name), true));
}

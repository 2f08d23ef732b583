// The table of on-disk structures the platform converts. Stored files depend on every
// field and length here: a change breaks the reading of existing databases.
#include "ods/ods_registry.h"

#include <algorithm>
#include <array>

#include "rivov/ods.h"

namespace rivov {
namespace {

// Parts shared by several structures.
#define BYTE_HEADER "2b "           // u8 signature, u8 length
#define WORD_HEADER "2w "           // u16 signature, u16 length
#define LONG_HEADER "w d "          // u16 signature, u32 length
#define TIME_VALUE "2d "            // two u32 halves
#define UNIVERSAL_ID "4d "          // two times
#define NOTE_LINK "10d "            // replica id, view id, note id
#define COLOR_VALUE "w 4b "         // flags, red, green, blue, unused
#define NUMBER_FORMAT "4b "         // digits, format, attributes, unused
#define TIME_FORMAT "4b "           // date, time, zone, show
#define GUID_VALUE "d 2w 8b "
#define ELEMENT_HEADER "4w d 2b " COLOR_VALUE  // left, top, width, height, font, colour, spare
// Common part of drawn view-map objects after the header: bounding rectangle, flags,
// name and label lengths, font, text colour, alignment, word wrap, spare.
#define VIEWMAP_OBJECT "4d w 2w d 3w 4d "
#define VIEWMAP_FULL_STYLE "12w "   // short style + line/fill colours and styles
#define VIEWMAP_SHORT_STYLE "6w "

constexpr OdsStructure kStructures[] = {
    {ODS_WORD, 2, "word", "w"},
    {ODS_LONG, 4, "signed long", "d"},
    {ODS_DBID, 8, "replica id / time", TIME_VALUE},
    {ODS_LIST_HEADER, 2, "list header", "w"},
    {ODS_OBJECT_DESCRIPTOR, 6, "object descriptor", "w d"},
    {ODS_VIEW_TABLE_FORMAT, 10, "view table format", "2b 4w"},
    {ODS_VIEW_COLUMN_FORMAT, 32, "view column format", "7w d w " NUMBER_FORMAT TIME_FORMAT "2w"},
    {ODS_NOTE_LINK, 40, "note link", NOTE_LINK},
    {ODS_VIEW_FORMAT_HEADER, 2, "view format header", "2b"},
    {ODS_VIEW_TABLE_FORMAT2, 38, "view table format 2", "3w 3d 3w 2b w 2b 4w"},
    {ODS_FILE_OBJECT, 36, "file object", "w d 5w d " TIME_VALUE TIME_VALUE},
    {ODS_COLLATION_HEADER, 6, "collation header", "2w 2b"},
    // Flags, signature, key type, spare, name offset, name length.
    {ODS_COLLATION_DESCRIPTOR, 8, "collation descriptor", "4b 2w"},
    {ODS_KEYWORD, 12, "keyword", WORD_HEADER "d 2w"},
    {ODS_LINK2, 6, "link 2", WORD_HEADER "w"},
    {ODS_LINK_EXPORT2, 44, "link export 2", WORD_HEADER NOTE_LINK},
    {ODS_PARAGRAPH, 2, "paragraph", BYTE_HEADER},
    {ODS_PARAGRAPH_DEFINITION, 70, "paragraph definition", WORD_HEADER "9w 20w w d w"},
    {ODS_PARAGRAPH_REFERENCE, 4, "paragraph reference", BYTE_HEADER "w"},
    {ODS_OLD_FIELD, 34, "older field", WORD_HEADER "3w " NUMBER_FORMAT TIME_FORMAT "d 6w"},
    {ODS_TEXT, 8, "text", WORD_HEADER "d"},
    // Paper colour, flags, privileges, flags 2, inherit-name length, background colour,
    // paper colour value, flags 3, spare.
    {ODS_DOCUMENT, 24, "document", BYTE_HEADER "6w " COLOR_VALUE "2w"},
    {ODS_HEADER_FOOTER, 43, "header/footer", WORD_HEADER "b 32b d w"},
    {ODS_FIELD, 36, "field", WORD_HEADER "3w " NUMBER_FORMAT TIME_FORMAT "d 7w"},
    {ODS_FONT_TABLE, 6, "font table", WORD_HEADER "w"},
    {ODS_FONT_FACE, 34, "font face", "2b 32b"},
    {ODS_BITMAP_HEADER, 38, "bitmap header", LONG_HEADER "2w 2w w w d 8w"},
    {ODS_BITMAP_SEGMENT, 18, "bitmap segment", LONG_HEADER "2d 2w"},
    {ODS_COLOR_TABLE, 6, "colour table", LONG_HEADER},
    {ODS_PATTERN_TABLE, 6, "pattern table", LONG_HEADER},
    {ODS_GRAPHIC, 28, "graphic", LONG_HEADER "2w 2w 4w w 2b w"},
    {ODS_PM_METAFILE_HEADER, 22, "PM metafile header", LONG_HEADER "3w 2w d w"},
    {ODS_WIN_METAFILE_HEADER, 22, "Windows metafile header", LONG_HEADER "3w 2w d w"},
    {ODS_MAC_METAFILE_HEADER, 16, "Mac metafile header", LONG_HEADER "2w d w"},
    {ODS_CGM_METAFILE, 16, "CGM metafile", LONG_HEADER "3w 2w"},
    {ODS_PM_METAFILE_SEGMENT, 10, "PM metafile segment", LONG_HEADER "2w"},
    {ODS_WIN_METAFILE_SEGMENT, 10, "Windows metafile segment", LONG_HEADER "2w"},
    {ODS_MAC_METAFILE_SEGMENT, 10, "Mac metafile segment", LONG_HEADER "2w"},
    {ODS_DDE_BEGIN, 288, "DDE begin", WORD_HEADER "32b 100b 64b d 80b 2w"},
    {ODS_DDE_END, 8, "DDE end", WORD_HEADER "d"},
    {ODS_TABLE_BEGIN, 14, "table begin", BYTE_HEADER "6w"},
    {ODS_TABLE_CELL, 18, "table cell", BYTE_HEADER "2b 3w 2b w 2b w"},
    {ODS_TABLE_END, 6, "table end", BYTE_HEADER "d"},
    {ODS_STYLE_NAME, 44, "style name", BYTE_HEADER "d w 36b"},
    {ODS_OLE_BEGIN, 14, "OLE begin", WORD_HEADER "w d 2w"},
    {ODS_OLE_END, 8, "OLE end", WORD_HEADER "d"},
    {ODS_HOTSPOT_BEGIN, 12, "hotspot begin", WORD_HEADER "w d w"},
    {ODS_HOTSPOT_END, 2, "hotspot end", BYTE_HEADER},
    {ODS_BUTTON, 16, "button", WORD_HEADER "4w d"},
    {ODS_SECTION_BAR, 12, "section bar", WORD_HEADER "2d"},
    {ODS_QUERY_HEADER, 6, "query header", BYTE_HEADER "d"},
    {ODS_QUERY_TEXT_TERM, 48, "query text term", WORD_HEADER "d 10d"},
    {ODS_ACTION_HEADER, 2, "action header", BYTE_HEADER},
    {ODS_ACTION_MODIFY_FIELD, 12, "modify field", WORD_HEADER "d 2w"},
    // Version, trigger, documents searched, interval type, interval, two times of day,
    // start and end dates, option flags, spare.
    {ODS_ASSIST_INFO, 36, "assistant info", "5w 2d " TIME_VALUE TIME_VALUE "2b"},
    {ODS_VIEWMAP_HEADER, 6, "view-map header", BYTE_HEADER "2w"},
    // Three colours, line style, line width, fill style, spare.
    {ODS_VIEWMAP_RECT, 78, "view-map rectangle", BYTE_HEADER VIEWMAP_OBJECT "6w 4d"},
    // Data length, width, height, colour planes, spare.
    {ODS_VIEWMAP_BITMAP, 74, "view-map bitmap", BYTE_HEADER VIEWMAP_OBJECT "4w 4d"},
    // Line colour, line style, line width, fill style, spare.
    {ODS_VIEWMAP_REGION, 74, "view-map region", BYTE_HEADER VIEWMAP_OBJECT "4w 4d"},
    // As the rectangle, then the point count.
    {ODS_VIEWMAP_POLYGON_BYTE, 80, "view-map polygon", BYTE_HEADER VIEWMAP_OBJECT "7w 4d"},
    // Line colour, line style, line width, point count, one more word, spare.
    {ODS_VIEWMAP_POLYLINE_BYTE, 76, "view-map polyline", BYTE_HEADER VIEWMAP_OBJECT "5w 4d"},
    // Highlight flags and colours, action type, string length, outline width, line
    // style, note link, extra-data length, design type, spare.
    {ODS_VIEWMAP_ACTION, 72, "view-map action", WORD_HEADER "8w " NOTE_LINK "2w 2d"},
    // Last run, documents processed, last modification, run location, exit code, spare.
    {ODS_AGENT_RUN_INFO, 48, "agent run information", TIME_VALUE "d " TIME_VALUE "3d 4d"},
    {ODS_ACTION_REPLY, 10, "reply", WORD_HEADER "d w"},
    {ODS_ACTION_FORMULA, 10, "formula action", WORD_HEADER "d w"},
    {ODS_ACTION_SCRIPT, 12, "script action", WORD_HEADER "2d"},
    {ODS_QUERY_BY_FIELD, 48, "query by field", WORD_HEADER "d 2w " TIME_VALUE TIME_VALUE "2q 2w"},
    {ODS_ACTION_SEND_MAIL, 18, "send mail", WORD_HEADER "d 5w"},
    {ODS_ACTION_COPY_TO_DATABASE, 12, "copy to database", WORD_HEADER "d 2w"},
    {ODS_ACTION_DELETE, 6, "delete", BYTE_HEADER "d"},
    {ODS_ACTION_BY_FORM, 12, "modify by form", WORD_HEADER "d 2w"},
    {ODS_FIELD_CONDITION, 12, "field condition", "6w"},
    {ODS_ACTION, 22, "action", LONG_HEADER "2w d 2w d"},
    {ODS_ACTION_READ_MARKS, 6, "read marks", BYTE_HEADER "d"},
    {ODS_EXTENDED_FIELD, 20, "extended field", WORD_HEADER "2d 4w"},
    {ODS_LAYOUT, 28, "layout region", BYTE_HEADER "3w d w 14b"},
    {ODS_LAYOUT_TEXT, 42, "layout text", BYTE_HEADER ELEMENT_HEADER "d 16b"},
    {ODS_LAYOUT_END, 18, "layout end", BYTE_HEADER "16b"},
    {ODS_LAYOUT_FIELD, 42, "layout field", BYTE_HEADER ELEMENT_HEADER "d b 15b"},
    // Version, default-view name length, grid, flags, auto adjust, background colour,
    // 64 bytes kept as they are, the six shape-default groups, palette entries, design
    // type, background colour value, spare.
    {ODS_VIEWMAP_DATASET, 278, "view-map dataset",
     WORD_HEADER "6w 64b " VIEWMAP_FULL_STYLE "d " VIEWMAP_FULL_STYLE VIEWMAP_SHORT_STYLE VIEWMAP_FULL_STYLE
                 "d " VIEWMAP_SHORT_STYLE VIEWMAP_FULL_STYLE "d 2w " COLOR_VALUE "14d"},
    {ODS_DOC_AUTOLAUNCH, 50, "document auto-launch", WORD_HEADER "7d w " GUID_VALUE},
    {ODS_PARAGRAPH_HIDE_FORMULA, 14, "paragraph hide formula", WORD_HEADER "w 8b"},
    {ODS_PARAGRAPH_FORMULA_REFERENCE, 6, "paragraph formula reference", BYTE_HEADER "2w"},
    // Background colour, line colour, line style, border style, border width, flags,
    // last share id, font, button height, button margin.
    {ODS_ACTION_BAR, 28, "action bar", BYTE_HEADER "5w 3d 2w"},
    {ODS_ACTION_FOLDER, 12, "folder action", WORD_HEADER "d 2w"},
    {ODS_ACTION_NEWSLETTER, 26, "newsletter", WORD_HEADER "2d 2w 5w"},
    {ODS_ACTION_RUN_AGENT, 12, "run agent", WORD_HEADER "d 2w"},
    {ODS_ACTION_SEND_DOCUMENT, 6, "send document", BYTE_HEADER "d"},
    {ODS_QUERY_FORMULA, 10, "query formula", WORD_HEADER "d w"},
    {ODS_QUERY_BY_FORM, 12, "query by form", WORD_HEADER "d 2w"},
    {ODS_AGENT_RUN_HEADER, 8, "agent run data header", "d 2w"},
    {ODS_AGENT_RUN_ENTRY, 8, "agent run data entry", "2d"},
    // Four name lengths, class id, storage and display formats, flags, version, HTML
    // data length, reserved.
    {ODS_OLE_OBJECT_INFO, 48, "OLE object info", WORD_HEADER "4w " GUID_VALUE "2w d 4w d"},
    {ODS_LAYOUT_GRAPHIC, 42, "layout graphic", BYTE_HEADER ELEMENT_HEADER "d 16b"},
    {ODS_QUERY_BY_FOLDER, 10, "query by folder", WORD_HEADER "d w"},
    {ODS_QUERY_USES_FORM, 8, "query uses form", WORD_HEADER "d"},
    // Signature, header font, resort view, secondary sort column, flags 3, hide-formula
    // and twistie lengths, custom order, custom hide bits, text and header colours.
    {ODS_VIEW_COLUMN_FORMAT2, 46, "view column format 2", "w d " UNIVERSAL_ID "6w " COLOR_VALUE COLOR_VALUE},
    // Word-form drawn object: three colours, line style, line width, fill style, spare.
    {ODS_VIEWMAP_TEXTBOX, 80, "view-map text box", WORD_HEADER VIEWMAP_OBJECT "6w 4d"},
    {ODS_LAYOUT_BUTTON, 42, "layout button", BYTE_HEADER ELEMENT_HEADER "d 16b"},
    {ODS_QUERY_TOPIC, 12, "query topic", WORD_HEADER "d 2w"},
};

constexpr bool LengthsMatchFields() {
  for (const OdsStructure& s : kStructures)
    if (OdsFieldsLength(s.fields) != s.length) return false;
  return true;
}
static_assert(LengthsMatchFields(), "a structure's length differs from the sum of its fields");

constexpr bool SortedByType() {
  for (size_t i = 1; i < std::size(kStructures); ++i)
    if (kStructures[i - 1].type >= kStructures[i].type) return false;
  return true;
}
static_assert(SortedByType(), "structures must be listed once each, in ascending type order");

// The memory forms the public header declares match the stored lengths.
constexpr uint16_t LengthOf(uint16_t type) {
  for (const OdsStructure& s : kStructures)
    if (s.type == type) return s.length;
  return 0;
}
static_assert(sizeof(ODS_TEXT_RECORD) == LengthOf(ODS_TEXT));
static_assert(sizeof(ODS_PARAGRAPH_DEFINITION_RECORD) == LengthOf(ODS_PARAGRAPH_DEFINITION));
static_assert(sizeof(ODS_PARAGRAPH_REFERENCE_RECORD) == LengthOf(ODS_PARAGRAPH_REFERENCE));
static_assert(sizeof(ODS_STYLE_NAME_RECORD) == LengthOf(ODS_STYLE_NAME));
static_assert(sizeof(ODS_FONT_TABLE_RECORD) == LengthOf(ODS_FONT_TABLE));
static_assert(sizeof(ODS_FONT_FACE_ENTRY) == LengthOf(ODS_FONT_FACE));
static_assert(sizeof(ODS_FILE_OBJECT_RECORD) == LengthOf(ODS_FILE_OBJECT));
static_assert(sizeof(RECORD_BYTE_HEADER) == LengthOf(ODS_PARAGRAPH));

}  // namespace

const OdsStructure* FindOdsStructure(uint16_t type) {
  auto it = std::lower_bound(std::begin(kStructures), std::end(kStructures), type,
                             [](const OdsStructure& s, uint16_t t) { return s.type < t; });
  return it != std::end(kStructures) && it->type == type ? &*it : nullptr;
}

}  // namespace rivov

// The view format's view-wide items: options from the view flags, heading style, colour
// indexes, lines and spacing from table format 2, and from table format 3 the V5 colours,
// options, grid, margins and the background image.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "model/ViewAnalysis.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "richtext/records/CDRecord.h"
#include "rivov/item.h"
#include "rivov/ods.h"
#include "writers/ColourProperty.h"
#include "writers/KeywordTables.h"
#include "writers/LinkProperties.h"

namespace {

typedef std::vector<CKRVString> Words;

// Items written only under a condition: those of the view format and of the calendar.
constexpr const char* kConditionalItems[] = {
    "fvewV5BackColor", "fvewV5AltColor", "fvewGridStyle", "fvewGridColor", "fvewMarginTop", "fvewMarginLeft",
    "fvewMarginRight", "fvewMarginBottom", "fvewMarginTopUnder", "fvewMarginBGColor", "fvewHeaderBGColor",
    "fvewUnreadColorRGB", "fvewTotalsColorRGB", "fvewBackGraphicRepeat", "fvewForm", "fvewSelect",
    "fvewGlobalScript", "fvewScript", "fprvColumns", "fvcfOptions", "fvcfDaySepColor", "fvcfTodayColor",
    "fvcfBusyColor", "fvcfTSStart", "fvcfTSEnd", "fvcfTSDuration", "fvcfFormat", "fvcfInitFormat",
    "fvcfDaySepColorRGB", "fvcfBusyColorRGB", "fvcfHdrStyle", "fvcfHdrContents", "fvcfGridBkColorRGB",
    "fvcfWHBkColorRGB", "fvcfTodoBkColorRGB", "fvcfHdrBkColorRGB", "fvcfDayDateBkColorRGB",
    "fvcfNonMonthBkColorRGB", "fvcfNonMonthTextColorRGB", "fvcfDayDateColorRGB", "fvcfTimeSlotColorRGB",
    "fvcfHeaderColorRGB", "fvcfTodayColorRGB",
    // Else left stale: table format 3's theme and texts, and the heading style.
    "fvewThemeSetting", "fvewViewers", "fvewThreadView", "fvewHeaderStyle",
    // The background image reference's items, which its writer only replaces.
    "fvewBackGraphicDatabase", "fvewBackGraphicServer", "fvewBackGraphicRepID", "fvewBackGraphicDbLink",
    "fvewBackGraphicName", "fvewBackGraphicFormula", "fvewBackGraphic"};

// Table format 2 (memory form) and the default a view format without one stands for.
enum : uint16_t {
  // Byte offsets into table2. The fonts are dwords and the colours and signature words, but lines
  // per row, spacing, header lines and flags are single bytes.
  T2_BACK_COLOUR = 2, T2_TITLE_FONT = 6, T2_UNREAD_FONT = 10, T2_TOTALS_FONT = 14, T2_ALT_COLOUR = 20,
  T2_SIGNATURE = 22, T2_LINES_PER_ROW = 24, T2_SPACING = 25, T2_EXT_BACK_COLOUR = 26, T2_HEADER_LINES = 28,
  T2_FLAGS = 29,
};
constexpr uint8_t kT2HtmlPassthru = 0x02;
constexpr uint16_t kT2DefaultLength = 38, kT2DefaultBackColour = 1;
// The colour byte is 0 in both ids, so a default table gives colour 0 for title, unread and
// totals.
constexpr uint32_t kT2DefaultTitleFont = 0x0A000101, kT2DefaultOtherFont = 0x0A000001;
// A font id's colour byte.
constexpr uint32_t kFontColourShift = 16;

// The view flags (table format word at 6) and second flags (at 8).
enum : uint16_t {
  // VIEW_REFRESH is a two-bit field that picks one of four words; the other masks are single bits.
  // VIEW_FLAT, VIEW_NO_MARGIN and VIEW_NO_HEADINGS are negative: a set bit takes something away.
  VIEW_COLLAPSED = 0x0001, VIEW_FLAT = 0x0002, VIEW_UNREAD_HIERARCHY = 0x0004, VIEW_UNREAD_DOCUMENTS = 0x0010,
  VIEW_GOTO_TOP = 0x0020, VIEW_GOTO_BOTTOM = 0x0040, VIEW_ALTERNATE = 0x0080, VIEW_NO_HEADINGS = 0x0100,
  VIEW_NO_MARGIN = 0x0200, VIEW_SIMPLE_HEADINGS = 0x0400, VIEW_SHRINK_ROWS = 0x0800, VIEW_REFRESH = 0x3000,
  VIEW_EXTEND_LAST = 0x4000,
  VIEW2_FLAT_HEADINGS = 0x0001, VIEW2_COLOURED_ICONS = 0x0002,
};
// Indexed by the two refresh bits, so it must keep exactly four entries in this order.
constexpr const char* kRefreshWords[] = {"Refresh_Indicator", "Refresh_Top", "Refresh_Bottom", "Refresh_Display"};
constexpr const char* kSpacings[] = {"100", "125", "150", "175", "200"};

// Table format 3 (raw): flags, colour values, margins, theme.
enum : uint16_t {
  T3_FLAGS = 2, T3_BACK_COLOUR = 6, T3_ALT_COLOUR = 12, T3_GRID_COLOUR = 18, T3_MARGIN_TOP = 24,
  T3_MARGIN_LEFT = 26, T3_MARGIN_RIGHT = 28, T3_MARGIN_BOTTOM = 30, T3_MARGIN_COLOUR = 32, T3_HEADER_COLOUR = 38,
  T3_MARGIN_UNDER = 44, T3_UNREAD_COLOUR = 46, T3_TOTALS_COLOUR = 52, T3_THEME = 60,
};
// Tested in the first word of a colour value, not in the table's own flags.
constexpr uint16_t kColourV5 = 0x0001;
constexpr uint32_t kT3BackgroundImage = 0x0200;
// The unread colour value's flag that stands for none (written as "No_Unread").
constexpr uint32_t kNoUnread = 0x80000000;
// Bit 0x0010 is missing here because it works the other way round: WriteTable3Items adds
// "Customizable" when it is clear. The kNoUnread bit is put in by that method from the unread
// colour.
constexpr BitKeyword kT3Options[] = {{0x0020, "Evaluate_Actions"}, {0x0040, "Hide_Border"},
                                     {0x0100, "Create_NewDoc"},    {0x0080, "Bold_Unread"},
                                     {kNoUnread, "No_Unread"},     {0x0800, "ShowVerticalHorizontal"},
                                     {0x1000, "ShowTabNavigator"}, {0x2000, "AllowThreadGathering"},
                                     {0x4000, "DisableHideJavaView"}, {0x10000, "HideColumnHeader"}};
// These low bits lie in the same dword as kT3Options. The search takes the first match, so 0x3
// gives "Solid" and not "Dash".
constexpr BitKeyword kGridStyles[] = {{0x1, "Solid"}, {0x2, "Dash"}, {0x4, "Dot"}, {0x8, "DashDot"}};
struct NumberItem {
  const char* item;
  uint16_t offset;
};
constexpr NumberItem kMargins[] = {{"fvewMarginTop", T3_MARGIN_TOP},       {"fvewMarginLeft", T3_MARGIN_LEFT},
                                   {"fvewMarginRight", T3_MARGIN_RIGHT},   {"fvewMarginBottom", T3_MARGIN_BOTTOM},
                                   {"fvewMarginTopUnder", T3_MARGIN_UNDER}};

// The background record's repeat code (raw, at 6); "UNKNOWN" is also the word of a code
// past the table.
constexpr uint16_t kBackgroundRepeat = 6;
// The repeat code is the index, so the order is fixed: 1 is "ONCE" and 6 is "CENTER".
constexpr const char* kRepeats[] = {"UNKNOWN", "ONCE", "VERT", "HORIZ", "BOTH", "SIZE", "CENTER"};

void WriteWord(NOTEHANDLE note, const char* item, const char* word) { WriteTextItem(note, item, CKRVString(word)); }

void WriteDecimal(NOTEHANDLE note, const char* item, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  WriteWord(note, item, text);
}

// Hands over the colour value in place, flags and all; the table must reach COLOUR_VALUE_BYTES
// past the offset.
void WriteColour(NOTEHANDLE note, const char* item, const uint8_t* table, uint16_t offset) {
  WriteColourProperty(note, item, {table + offset, COLOUR_VALUE_BYTES});
}

void AddIf(bool condition, const char* word, Words* words) {
  if (condition) words->emplace_back(word);
}

// Appends to the caller's list and writes no item itself. It adds exactly one "Goto" word and one
// refresh word whatever the flags are; the others depend on their bit.
void AddViewFlagOptions(const ViewFormatTables& tables, Words* options) {
  const uint16_t flags = tables.flags;
  AddIf(flags & VIEW_COLLAPSED, "Collapsed", options);
  AddIf(!(flags & VIEW_FLAT), "Hierarchy", options);
  // Top wins when both bits are set, and with neither set the view opens at the last document.
  if (flags & VIEW_GOTO_TOP) options->emplace_back("Goto_Top");
  else options->emplace_back(flags & VIEW_GOTO_BOTTOM ? "Goto_Bottom" : "Goto_Last_Document");
  // The mask leaves 0x0000 to 0x3000, so the shift gives 0 to 3 and can't leave the table: 0x2000
  // gives 2, "Refresh_Bottom".
  options->emplace_back(kRefreshWords[(flags & VIEW_REFRESH) >> 12]);
  AddIf(flags & VIEW_ALTERNATE, "Alternate_Rows", options);
  AddIf(!(flags & VIEW_NO_MARGIN), "Selection_Margin", options);
  AddIf(flags & VIEW_EXTEND_LAST, "Extend_Last", options);
  AddIf(flags & VIEW_SHRINK_ROWS, "Shrink_Rows", options);
  AddIf(tables.table2[T2_FLAGS] & kT2HtmlPassthru, "HtmlPassthru", options);
  AddIf(tables.flags2 & VIEW2_COLOURED_ICONS, "Colored_Icons", options);
}

// The heading style; true when it asks for the header background colour.
bool WriteHeaderStyle(NOTEHANDLE note, const ViewFormatTables& tables) {
  const char* style = "Heading_Beveled";
  // The order of the tests ranks the styles: no headings beats flat, and flat beats simple.
  // Beveled is what remains when none of the three bits is set.
  if (tables.flags & VIEW_NO_HEADINGS) style = "Heading_None";
  else if (tables.flags2 & VIEW2_FLAT_HEADINGS) style = "Heading_Flat";
  else if (tables.flags & VIEW_SIMPLE_HEADINGS) style = "Heading_Simple";
  WriteWord(note, "fvewHeaderStyle", style);
  // The result is kept for WriteTable3Items, because the colour itself is in table format 3, which
  // may be absent.
  return std::strcmp(style, "Heading_Flat") == 0 || std::strcmp(style, "Heading_Simple") == 0;
}

void WriteTable2Items(NOTEHANDLE note, const uint8_t* table2) {
  // Takes the third byte of a font id: 0x0A0E0001 shifted by 16 is 0x0A0E, and the mask leaves
  // 0x0E, colour 14.
  const auto colourOf = [&](uint16_t font) { return (ReadLittleDword(table2 + font) >> kFontColourShift) & 0xFF; };
  WriteDecimal(note, "fvewTotalColor", colourOf(T2_TOTALS_FONT));
  WriteDecimal(note, "fvewUnreadColor", colourOf(T2_UNREAD_FONT));
  WriteDecimal(note, "fvewTitleColor", colourOf(T2_TITLE_FONT));
  WriteDecimal(note, "fvewAltColor", ReadLittleWord(table2 + T2_ALT_COLOUR));
  // The signature tells whether the extended fields carry values. Without it, line counts of 1 and
  // a spacing of "100" are written whatever the bytes hold.
  const bool signed2 = ReadLittleWord(table2 + T2_SIGNATURE) == VIEW_TABLE2_SIGNATURE;
  const uint16_t back = ReadLittleWord(table2 + T2_BACK_COLOUR);
  // The extended colour replaces the old one only when the signature matches and the old word is
  // not 0. An old word of 0 is written as 0 even in a signed table.
  WriteDecimal(note, "fvewBackColor", signed2 && back != 0 ? ReadLittleWord(table2 + T2_EXT_BACK_COLOUR) : back);
  ItemSetNumber(note, "fvewLines", signed2 ? table2[T2_HEADER_LINES] : 1);
  ItemSetNumber(note, "fvewLines_1", signed2 ? table2[T2_LINES_PER_ROW] : 1);
  const uint8_t spacing = table2[T2_SPACING];
  // Spacing 3 gives "175"; 5 and above lie past the table and give "Unknown".
  WriteWord(note, "fvewSpacing", !signed2 ? "100" : spacing < std::size(kSpacings) ? kSpacings[spacing] : "Unknown");
}

// A source item that can't be read leaves the target unwritten, not empty. An earlier value would
// then stay, which is why both targets are in kConditionalItems.
void WriteText(NOTEHANDLE note, NOTEHANDLE designNote, const char* source, const char* target) {
  CKRVString text;
  if (ReadTextItem(designNote, source, text) == 0) WriteTextItem(note, target, text);
}

// Needs tables.background to be filled, so the caller checks hasBackground first. If the image
// record can't be read, none of the background items is written.
void WriteBackgroundImage(CQORDView* view, NOTEHANDLE note, const ViewFormat& format, const ViewFormatTables& tables) {
  uint8_t fixed[VIEW_IMAGE_BYTES];
  ViewEntryData image;
  if (format.ReadColumnFormats3(fixed, &image) != 0) return;
  // The record is wrapped as a CD record because the reference writer takes its input in that
  // form.
  const CKRVCDRecord reference(CD_KIND_RESOURCE, image.record.data(),
                               static_cast<uint16_t>(image.record.size()));
  WriteImageResourceReference(view, note, "fvewBackGraphic", reference, nullptr);
  const uint16_t repeat = ReadLittleWord(tables.background + kBackgroundRepeat);
  // Code 4 gives "BOTH"; code 0 and codes from 7 on both give "UNKNOWN".
  WriteWord(note, "fvewBackGraphicRepeat", repeat < std::size(kRepeats) ? kRepeats[repeat] : kRepeats[0]);
  ItemSetNumber(note, "fHasBKImage", 1);
}

// Expects tables.hasTable3 to be true, since it reads table3 without checking. Keywords go to the
// options list, the rest straight to the note.
void WriteTable3Items(CQORDView* view, NOTEHANDLE note, NOTEHANDLE designNote, const ViewFormat& format,
                      const ViewFormatTables& tables, bool headerColour, Words* options) {
  const uint8_t* table3 = tables.table3;
  if (ReadLittleWord(table3 + T3_BACK_COLOUR) & kColourV5) WriteColour(note, "fvewV5BackColor", table3, T3_BACK_COLOUR);
  if (ReadLittleWord(table3 + T3_ALT_COLOUR) & kColourV5) WriteColour(note, "fvewV5AltColor", table3, T3_ALT_COLOUR);
  // This one flag decides two things that must agree: the "No_Unread" option and whether the
  // unread colour is written at all.
  const bool noUnread = ReadLittleWord(table3 + T3_UNREAD_COLOUR) & COLOUR_FLAG_NONE;
  const uint32_t flags = ReadLittleDword(table3 + T3_FLAGS);
  AddIf(!(flags & 0x0010), "Customizable", options);
  // Bit 31 of the stored flags is cleared first, so only the colour value can set "No_Unread".
  // Flags 0x80000020 with an unread colour present become 0x20 and give just "Evaluate_Actions".
  AddBitKeywords((flags & ~kNoUnread) | (noUnread ? kNoUnread : 0), kT3Options, options);
  WriteDecimal(note, "fvewThemeSetting", ReadLittleWord(table3 + T3_THEME));
  const BitKeyword* grid = std::find_if(std::begin(kGridStyles), std::end(kGridStyles),
                                        [&](const BitKeyword& style) { return flags & style.bit; });
  WriteWord(note, "fvewGridStyle", grid == std::end(kGridStyles) ? "none" : grid->keyword);
  // The style item is written in each case, with "none" for no grid, but a colour only goes with a
  // real grid style.
  if (grid != std::end(kGridStyles)) WriteColour(note, "fvewGridColor", table3, T3_GRID_COLOUR);
  WriteText(note, designNote, "$Viewers", "fvewViewers");
  WriteText(note, designNote, "$ThreadView", "fvewThreadView");
  for (const NumberItem& margin : kMargins) ItemSetNumber(note, margin.item, ReadLittleWord(table3 + margin.offset));
  WriteColour(note, "fvewMarginBGColor", table3, T3_MARGIN_COLOUR);
  // Only flat and simple headings use this colour, as WriteHeaderStyle reported.
  if (headerColour) WriteColour(note, "fvewHeaderBGColor", table3, T3_HEADER_COLOUR);
  if (!noUnread) WriteColour(note, "fvewUnreadColorRGB", table3, T3_UNREAD_COLOUR);
  WriteColour(note, "fvewTotalsColorRGB", table3, T3_TOTALS_COLOUR);
  // Both are needed: the flag asks for an image, and hasBackground says that the record with its
  // repeat code was read.
  if ((flags & kT3BackgroundImage) && tables.hasBackground) WriteBackgroundImage(view, note, format, tables);
}

}  // namespace

// Has to run before the writers fill the note, as it would also remove what they have just
// written. Without it, a document written again would keep items whose condition no longer holds.
KRVSTATUS DeleteViewFormatItems(NOTEHANDLE note) {
  for (const char* name : kConditionalItems) DeleteItemAll(note, name);
  return 0;
}

// Returns false when the value is null, its layout can't be read or the table format itself fails;
// the tables must not be used then. Absent later tables are no failure: format 2 gets defaults,
// and format 3 and the background get a false flag.
bool ReadViewFormatTables(const CKRVItemViewFormat& value, ViewFormatTables* tables) {
  const uint8_t* bytes = value.GetData();
  ViewFormatLayout layout;
  if (!bytes || !ReadViewFormatLayout(bytes, value.GetLength(), &layout)) return false;
  const uint8_t* position = bytes;
  const uint8_t* end = bytes + value.GetLength();
  uint8_t table[VIEW_TABLE_BYTES];
  if (ReadOdsRecord(&position, end, ODS_VIEW_TABLE_FORMAT, table, sizeof table) != 0) return false;
  tables->columns = static_cast<uint16_t>(layout.columns.size());
  tables->flags = ReadLittleWord(table + VIEW_TABLE_FLAGS_OFFSET);
  tables->flags2 = ReadLittleWord(table + VIEW_TABLE_FLAGS2_OFFSET);
  // Table format 2 comes after the data of the columns, so reading resumes at the end the layout
  // found and not behind the first table.
  position = bytes + layout.dataEnd;
  if (ReadOdsRecord(&position, end, ODS_VIEW_TABLE_FORMAT2, tables->table2, sizeof tables->table2) != 0) {
    // Clears whatever the failed read may have left, so each field not set below is 0, among them
    // the alternate colour, the signature and the flags.
    std::memset(tables->table2, 0, sizeof tables->table2);
    WriteLittleWord(tables->table2, kT2DefaultLength);
    WriteLittleWord(tables->table2 + T2_BACK_COLOUR, kT2DefaultBackColour);
    WriteLittleDword(tables->table2 + T2_TITLE_FONT, kT2DefaultTitleFont);
    WriteLittleDword(tables->table2 + T2_UNREAD_FONT, kT2DefaultOtherFont);
    WriteLittleDword(tables->table2 + T2_TOTALS_FONT, kT2DefaultOtherFont);
  }
  const ViewFormat format(bytes, value.GetLength());
  // The table3 bytes count only when this is true, and the same holds for background and its flag.
  tables->hasTable3 = format.ReadColumnFormats(tables->table3) == 0;
  tables->hasBackground = format.ReadColumnFormats2(tables->background) == 0;
  return true;
}

// Covers the same eight items as WriteTable2Items with fixed values, and needs no tables. An item
// added to one of the two belongs in the other as well.
void WriteDefaultViewFormatItems(NOTEHANDLE note) {
  WriteWord(note, "fvewBackColor", "1");
  WriteWord(note, "fvewTotalColor", "14");
  WriteWord(note, "fvewUnreadColor", "0");
  WriteWord(note, "fvewAltColor", "1");
  WriteWord(note, "fvewTitleColor", "0");
  ItemSetNumber(note, "fvewLines", 1);
  ItemSetNumber(note, "fvewLines_1", 1);
  WriteWord(note, "fvewSpacing", "100");
}

// The options are only collected here, so the caller has to write the list afterwards. The heading
// style comes before table format 3, which needs its result for the header background.
void WriteViewFormatItems(CQORDView* view, NOTEHANDLE note, NOTEHANDLE designNote, const ViewFormat& format,
                          const ViewFormatTables& tables, Words* options) {
  AddViewFlagOptions(tables, options);
  const bool headerColour = WriteHeaderStyle(note, tables);
  WriteTable2Items(note, tables.table2);
  if (tables.hasTable3) WriteTable3Items(view, note, designNote, format, tables, headerColour, options);
}

// The view analyzer's steps, shared by its files: the view format's view-wide parts, the
// items they give, the index options, and the columns with their preview.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemCursor.h"
#include "design/itemvalues/ItemViewFormat.h"
#include "model/ColumnProperties.h"
#include "model/QORDView.h"
#include "records/ViewFormat.h"

// Sizes of the view-wide parts in memory form (the platform's types 29 and 43).
enum : uint16_t { VIEW_TABLE_BYTES = 10, VIEW_TABLE2_BYTES = 38 };

// The view-wide parts of a loaded view format; table format 2 holds the default when the
// value has none.
struct ViewFormatTables {
  uint16_t columns = 0;
  uint16_t flags = 0;
  uint16_t flags2 = 0;
  uint8_t table2[VIEW_TABLE2_BYTES] = {};
  bool hasTable3 = false;
  uint8_t table3[VIEW_TABLE3_BYTES] = {};
  bool hasBackground = false;
  uint8_t background[VIEW_BACKGROUND_BYTES] = {};
};

// The font table of $Fonts into `fonts`; unchanged when the note has none.
void LoadFonts(NOTEHANDLE designNote, CKRVFontList* fonts);

// The loaded $ViewFormat, when the note holds one; false otherwise.
struct LoadedViewFormat {
  CKRVItemCursor cursor;
  const CKRVItemViewFormat* value = nullptr;
  ViewFormatTables tables;
};
bool LoadViewFormat(NOTEHANDLE designNote, LoadedViewFormat* loaded);

// One running index per extension kind: the n-th column that announces a kind reads the
// n-th entry of that kind.
struct ExtensionIndexes {
  uint16_t dateTime = 0;
  uint16_t number = 0;
  uint16_t names = 0;
  uint16_t extension6 = 0;
};

// The fixed parts a column's readers fill.
struct ColumnBuffers {
  uint8_t format[VIEW_COLUMN_FORMAT_BYTES];
  uint8_t dateTime[VIEW_DATETIME_EXT_BYTES];
  uint8_t number[VIEW_NUMBER_EXT_BYTES];
  uint8_t names[VIEW_NAMES_EXT_BYTES];
  uint8_t extension6[VIEW_EXT6_BYTES];
};

// Reads column `column` into `parts` (pointing into `buffers`): its format, texts, format-2
// parts and the extensions its format-2 flags announce, extension 6 when any of
// `extension6Flags` is set; false when its format or texts are not there.
bool ReadColumnParts(const CKRVItemViewFormat& value, const ViewFormat& format, uint16_t column,
                     uint16_t extension6Flags, ExtensionIndexes* indexes, ColumnBuffers* buffers,
                     ViewColumnParts* parts);

// Reads the parts; false when the value holds no view format.
bool ReadViewFormatTables(const CKRVItemViewFormat& value, ViewFormatTables* tables);

// The items of a view without a view format: defaults only.
void WriteDefaultViewFormatItems(NOTEHANDLE note);
// The view flags' options (appended to `options`), headings, colours, lines and spacing,
// table format 3's items and the background image.
void WriteViewFormatItems(CQORDView* view, NOTEHANDLE note, NOTEHANDLE designNote, const ViewFormat& format,
                          const ViewFormatTables& tables, std::vector<CKRVString>* options);

// "fvewRefresh", "fvewInterval", "fvewDiscard", "fvewInterval_1", "fvewIndexOptions" from
// $Index and $Collation.
void WriteIndexOptions(NOTEHANDLE note, NOTEHANDLE designNote);

// One column node and document per column below the "Columns" heading, and the preview
// "fprvColumns" linking to them with its "$Links" (the caller removed the earlier ones).
void AnalyzeViewColumns(CQORDView* view, NOTEHANDLE note, const CKRVItemViewFormat& value, uint16_t columns,
                        const CKRVFontList& fonts);

// The column property writer: one view column's design, as the view format holds it, written
// into an analysis document under an item prefix ("fcol" for a view's columns, "fsco" for a
// shared column's own document), with the column's display key.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "records/ViewFormat.h"
#include "render/routines/FontList.h"
#include "rivov/types.h"

class CQORDNode;

// The shared column's prefix, whose documents carry a few items of their own.
constexpr char SHARED_COLUMN_PREFIX[] = "fsco";

// A column extension as its reader handed it out; an empty record is none.
struct ColumnExtension {
  std::span<const uint8_t> record;
  ViewEntryData data;
};

// Everything a column's items come from. `format` is the column format in memory form
// (VIEW_COLUMN_FORMAT_BYTES bytes);
// `format2` (VIEW_FORMAT2_LENGTH bytes) is null without one, and then the hide formula and
// twistie are empty.
struct ViewColumnParts {
  const uint8_t* format = nullptr;
  std::span<const uint8_t> itemName;
  std::span<const uint8_t> title;
  std::span<const uint8_t> formula;
  const CKRVFontList* fonts = nullptr;
  const uint8_t* format2 = nullptr;
  std::span<const uint8_t> hideFormula;
  std::span<const uint8_t> twistie;
  ColumnExtension dateTime;
  ColumnExtension number;
  ColumnExtension names;
  ColumnExtension extension6;
};

// Writes the column's items into the open note; `node` is the element whose images the
// twistie writer copies. `key` gets the column's display key ("2. Column ( Subject )").
// Always 0.
// The display key alone, for a column whose document could not be made.
CKRVString ColumnDisplayKey(int32_t column, const ViewColumnParts& parts);
KRVSTATUS WriteColumnProperties(NOTEHANDLE note, CQORDNode* node, const char* prefix, int32_t column,
                                const ViewColumnParts& parts, CKRVString* key);

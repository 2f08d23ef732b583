// The item factory: a text item of script object code or of the post-open action is
// remapped first, then the type chooses the class.
#include <cstring>

#include "compare/nodes/DIFFBlockItemNodeData.h"
#include "compare/nodes/DIFFCompositeItemNodeData.h"
#include "compare/nodes/DIFFFormulaItemNodeData.h"
#include "compare/nodes/DIFFJavaScriptLibraryItemNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/nodes/DIFFValueItemNodeData.h"
#include "compare/nodes/DIFFViewFormatItemNodeData.h"
#include "core/items/ItemInstances.h"
#include "core/string/LmbcsText.h"
#include "rivov/item.h"

namespace {

// Text items the factory treats as another type.
struct TypeRemap {
  const char* name;
  uint16_t type;
};
// Neither target type has a case in MakeForType, so these items get the base item class. Left as
// texts they would become CDIFFTextItemNodeData, with a suffix and a check for the script marker.
constexpr TypeRemap kTextRemaps[] = {
    {"$ScriptLib_O", TYPE_LSOBJECT},
    {"$DBScript_O", TYPE_LSOBJECT},
    {"$$FormPostOpenAction", TYPE_UNAVAILABLE},
};

bool SameName(const char* name, const char* fixed) {
  return SameText(name, ItemNameLength(name), fixed, static_cast<uint32_t>(std::strlen(fixed)), COMPARE_TEXT_NOCASE);
}

// An item with one of these names but a stored type other than text keeps its type.
uint16_t RemappedType(const char* name, uint16_t type) {
  if (type != TYPE_TEXT) return type;
  for (const TypeRemap& remap : kTextRemaps)
    if (SameName(name, remap.name)) return remap.type;
  return type;
}

// Expects the type after remapping, and does not store it in the node; the composite class alone
// receives it, since it serves several types.
std::unique_ptr<CDIFFItemNodeData> MakeForType(NOTEHANDLE note, const char* name, uint16_t type) {
  switch (type) {
    case TYPE_COMPOSITE: case TYPE_QUERY: case TYPE_ACTION: case TYPE_VIEWMAP_DATASET:
    case TYPE_VIEWMAP_LAYOUT: case TYPE_OUTLINE:
      return std::make_unique<CDIFFCompositeItemNodeData>(note, name, type);
    case TYPE_COLLATION: return std::make_unique<CDIFFCollationItemNodeData>(note, name);
    case TYPE_VIEW_FORMAT: return std::make_unique<CDIFFViewFormatItemNodeData>(note, name);
    case TYPE_NOTELINK_LIST: return std::make_unique<CDIFFNoteLinkListItemNodeData>(note, name);
    case TYPE_ASSISTANT_INFO: return std::make_unique<CDIFFAssistInfoItemNodeData>(note, name);
    case TYPE_CALENDAR_FORMAT: return std::make_unique<CDIFFCalendarItemNodeData>(note, name);
    case TYPE_ERROR: case TYPE_NUMBER: case TYPE_NUMBER_RANGE: case TYPE_TIME:
    case TYPE_TIME_RANGE: case TYPE_USERID:
      return std::make_unique<CDIFFSimpleItemNodeData>(note, name);
    case TYPE_TEXT: return std::make_unique<CDIFFTextItemNodeData>(note, name);
    case TYPE_TEXT_LIST: return std::make_unique<CDIFFTextListItemNodeData>(note, name);
    case TYPE_FORMULA: return std::make_unique<CDIFFFormulaItemNodeData>(note, name);
    // Types without a class of their own, including the remapped ones, still get a node, so the
    // result is never null.
    default: return std::make_unique<CDIFFItemNodeData>(note, name);
  }
}

}  // namespace

// `out` is filled on every path: with an error node when the item cannot be queried, otherwise
// with the node of the chosen class.
void CreateItemNodeData(NOTEHANDLE note, const char* name, std::unique_ptr<CDIFFNodeData>* out) {
  uint16_t type = 0;
  if (const STATUS status = ItemInfo(note, name, ItemNameLength(name), nullptr, &type, nullptr, nullptr)) {
    *out = std::make_unique<CDIFFErrorNodeData>(status);
    return;
  }
  // Chosen by name whatever the type is, so this must come before the choice by type. The node
  // leaves here without m_dataType being set by the factory.
  if (SameName(name, JAVASCRIPT_LIBRARY_ITEM_NAME)) {
    *out = std::make_unique<CDIFFJavaScriptLibraryItemNodeData>(note, name);
    return;
  }
  type = RemappedType(name, type);
  std::unique_ptr<CDIFFItemNodeData> item = MakeForType(note, name, type);
  // This is the type after remapping: a "$ScriptLib_O" text item carries TYPE_LSOBJECT, not
  // TYPE_TEXT.
  item->m_dataType = type;
  *out = std::move(item);
}

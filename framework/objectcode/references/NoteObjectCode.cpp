// Finding, joining and loading the object code of a note.
#include "objectcode/references/NoteObjectCode.h"

#include <cstring>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/walks/ItemNameLists.h"
#include "objectcode/references/ModuleReferences.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"

namespace {

// Gathers the object code held in a note's items and scans each piece for references into one
// shared map. ReadNoteObjectCode collects the item names and sends the body item to ReadBody,
// where ScanBodyPart loads each object-code part by itself. Other items go through
// LoadObjectCodeItem, which joins their instances into one value before loading. Both ways set the
// origin after loading, since Load clears it, and before AnalyzeModule, which copies the title and
// note id into its results.
bool Same(const char* left, const char* right, uint16_t mode) {
  return SameText(left, static_cast<uint32_t>(std::strlen(left)), right, static_cast<uint32_t>(std::strlen(right)),
                  mode);
}

bool HoldsObjectCode(uint16_t type) { return type == TYPE_LSOBJECT || type == TYPE_TEXT; }

// Appends an instance's value after its type word.
void AppendValue(DHANDLE block, uint32_t length, std::vector<uint8_t>& out) {
  // A value no longer than its type word holds no code. For longer ones the word is dropped from
  // every instance, so 10 bytes add 8 and the joined parts form one unbroken stream.
  if (length <= sizeof(uint16_t)) return;
  const auto* value = static_cast<const uint8_t*>(MemLock(block));
  if (value) out.insert(out.end(), value + sizeof(uint16_t), value + length);
  MemUnlock(block);
}

// The values of the instances of `name` joined, and the length of the first.
bool ReadInstances(NOTEHANDLE note, const char* name, std::vector<uint8_t>& joined, size_t* firstLength) {
  const auto nameLength = static_cast<uint16_t>(std::strlen(name));
  BLOCKID item{};
  uint16_t type = 0;
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  // The first instance must exist and have an accepted type, or the item is refused; later
  // instances of another type are just passed over.
  if (ItemInfo(note, name, nameLength, &item, &type, &block, &length) || !HoldsObjectCode(type)) return false;
  AppendValue(block, length, joined);
  *firstLength = joined.size();
  while (ItemInfoNext(note, item, name, nameLength, &item, &type, &block, &length) == 0)
    if (HoldsObjectCode(type)) AppendValue(block, length, joined);
  return true;
}

// Where the module came from: `moduleName`, the note's title (marked for the globals item
// `name`), id and kind.
void SetNoteOrigin(CLSScriptModule& module, NOTEHANDLE note, const char* name, const char* moduleName) {
  char title[MODULE_TITLE_MAX + 1] = {};
  // The buffer starts zeroed, so a note without a title gives an empty one.
  ItemGetText(note, "$TITLE", title, sizeof(title));
  CKRVString moduleTitle(title);
  if (Same(name, kGlobalsItemName, COMPARE_TEXT_NOCASE)) moduleTitle.Append(CKRVString(kGlobalsTitleSuffix));
  NOTEID id = 0;
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  DesignElementKind kind = 0;
  GetDesignElementKind(note, &kind);
  module.SetOrigin(CKRVString(moduleName), std::move(moduleTitle), id, static_cast<uint32_t>(kind));
}

// The rewrite of "$Body" offering its object-code parts.
struct BodyScan {
  NOTEHANDLE note;
  ScriptReferenceMap* map;
};

KRVSTATUS ScanBodyPart(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                       CKRVLocationPath* path, void* userData) {
  const auto& scan = *static_cast<BodyScan*>(userData);
  // A part that is too short or does not load is skipped without an error, so the remaining parts
  // are still offered.
  if (kind == TEXT_PART_OBJECT_CODE && text && length > OBJECT_PART_MIN) {
    CLSScriptModule module;
    if (module.Load(static_cast<const uint8_t*>(text), length).IsOk()) {
      char location[LOCATION_TEXT_BUFFER] = {};
      // The formatted location serves as the module name, which tells apart several code parts of
      // the same body.
      if (path) path->Format(location);
      SetNoteOrigin(module, scan.note, kBodyItemName, location);
      module.SetNoteHandle(static_cast<uint32_t>(scan.note));
      AnalyzeModule(module, *scan.map);
    }
  }
  // Every part is handed on to the output unchanged, whether or not it held code; an empty part
  // adds nothing and reports success.
  return length ? out->AppendBytes(text, length) : 0;
}

void ReadBody(NOTEHANDLE note, ScriptReferenceMap& map) {
  CKRVLocationPath* path = nullptr;
  if (CKRVLocationPath::Create(&path)) return;
  BodyScan scan{note, &map};
  RewriteNoteItem(note, kBodyItemName, REWRITE_FIND_ONLY | REWRITE_OFFER_OBJECT_CODE, path, ScanBodyPart, &scan);
  CKRVLocationPath::Destroy(path);
}

}  // namespace

// Fills the module from the named item; on false the module may hold a partial load and must not
// be used.
bool LoadObjectCodeItem(CLSScriptModule& module, NOTEHANDLE note, const char* name) {
  std::vector<uint8_t> joined;
  size_t firstLength = 0;
  if (!ReadInstances(note, name, joined, &firstLength)) return false;
  const auto load = [&](size_t length) { return module.Load(joined.data(), static_cast<uint32_t>(length)).IsOk(); };
  // If the joined value does not load, the first instance is tried alone: with parts of 600 and
  // 400 bytes, 1000 are tried and then 600. With a single instance the second attempt would repeat
  // the same bytes, so it is left out.
  if (!load(joined.size()) && (firstLength == joined.size() || !load(firstLength))) return false;
  SetNoteOrigin(module, note, name, name);
  return true;
}

KRVSTATUS ReadNoteObjectCode(NOTEHANDLE note, ScriptReferenceMap& map) {
  ItemNameList names;
  ScriptObjectNames context{note, &names};
  if (KRVSTATUS status = ItemScan(note, CollectScriptObjectItemNames, &context)) return status;
  // Sorting has to come first, because the next call removes only neighbouring duplicates. Without
  // it an item listed twice could be loaded and scanned twice.
  SortListNoCase(&names);
  RemoveAdjacentDuplicatesNoCase(&names);
  for (const CKRVString& name : names) {
    if (Same(name, kBodyItemName, COMPARE_TEXT_EXACT)) {
      ReadBody(note, map);
      continue;
    }
    CLSScriptModule module;
    // An item that does not load is passed over and the function still returns 0; only a failed
    // item scan is reported to the caller.
    if (LoadObjectCodeItem(module, note, name)) AnalyzeModule(module, map);
  }
  return 0;
}

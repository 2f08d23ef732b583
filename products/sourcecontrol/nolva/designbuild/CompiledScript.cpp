// Object code of a design note: stripped from the rich text and the items, or checked for
// the actions.
#include "nolva/designbuild/CompiledScript.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/notes/ActionBar.h"
#include "design/notes/SignNote.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

constexpr char kBodyItem[] = "$Body";
constexpr char kActionsItem[] = "$V5ACTIONS";
// Items holding object code by name, whatever their type (besides every item of type
// TYPE_LSOBJECT).
constexpr const char* kObjectCodeItems[] = {"$AgentHScript_O", "$DBScript_O", "$ScriptLib_O", "$ViewMapLayout"};

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool HoldsObjectCode(const std::string& name, uint16_t type) {
  if (SameName(name, kBodyItem)) return false;
  if (type == TYPE_LSOBJECT) return true;
  for (const char* item : kObjectCodeItems)
    if (SameName(name, item)) return true;
  return false;
}

STATUS CollectObjectCodeItem(uint16_t, const char* name, uint16_t nameLength, const void* value, uint32_t valueLength,
                             void* context) {
  if (valueLength < 2) return NOERROR;
  uint16_t type = 0;
  std::memcpy(&type, value, sizeof type);
  const std::string itemName(name, nameLength);
  auto* names = static_cast<std::vector<std::string>*>(context);
  if (HoldsObjectCode(itemName, type)) names->push_back(itemName);
  return NOERROR;
}

// The rich text of $Body without its object-code records, written back with the flags of
// its first instance. A note without $Body keeps none.
KRVSTATUS StripBody(NOTEHANDLE note) {
  KRVSTATUS status = 0;
  CKRVItemComposite body(note, kBodyItem, &status);
  if (status == STATUS_ITEM_NOT_FOUND) return 0;
  if (status) return status;
  uint16_t flags = 0;
  BLOCKID item{};
  if (const STATUS found = ItemInfo(note, kBodyItem, sizeof kBodyItem - 1, &item, nullptr, nullptr, nullptr))
    return found;
  ItemQuery(note, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr);
  body.GetRecords().remove_if([](const auto& record) { return record->GetKind() == CD_KIND_LSOBJECT; });
  ItemDelete(note, kBodyItem, sizeof kBodyItem - 1);
  return body.WriteToNote(note, kBodyItem, flags);
}

}  // namespace

KRVSTATUS StripCompiledScript(DBHANDLE db, NOTEID noteId) {
  CINAPNoteHandle note;
  if (const STATUS status = NoteOpenById(db, noteId, 0, &note.handle)) return status;
  note.owns = true;
  if (const KRVSTATUS status = StripBody(note.handle)) return status;
  std::vector<std::string> names;
  ItemScan(note.handle, CollectObjectCodeItem, &names);
  for (const std::string& name : names) ItemDelete(note.handle, name.c_str(), static_cast<uint16_t>(name.size()));
  if (const KRVSTATUS status = SignNote(note.handle, true)) return status;
  return NoteSave(note.handle, 0);
}

void CheckActionsCompiled(NOTEHANDLE note, const char* title) {
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(note, kActionsItem, &status);
  if (status) return;
  for (const ActionRecordInfo& action : ReadActionRecords(actions)) {
    if (action.type != ACTION_TYPE_RIVOVSCRIPT) continue;
    const std::string object = ACTION_OBJECT_PREFIX + std::to_string(action.index);
    if (ItemInfo(note, object.c_str(), static_cast<uint16_t>(object.size()), nullptr, nullptr, nullptr, nullptr) ==
        NOERROR)
      continue;
    std::printf("Note: %s    Action: %s (%u) not compiled\n", title, action.title.GetText(), action.index);
  }
  std::fflush(stdout);
}

/*
 * Renames, deletes and copies script items until their numbers match the new order of the actions,
 * going through staged names so that no item lands on one still waiting to move.
 * RenumberActionScripts does this for the source items and then for the object items, with the
 * same order for both.
 */
#include "engine/actions/ActionScripts.h"

#include <string>

#include "core/items/ItemInstances.h"
#include "design/notes/ActionBar.h"
#include "rivov/rivov.h"

namespace {

// What a script item is named while its action changes place.
constexpr char STAGED_MARK[] = "~";

std::string ScriptItem(const char* prefix, size_t number, bool staged = false) {
  return std::string(prefix) + (staged ? STAGED_MARK : "") + std::to_string(number);
}

// An action need not have a script item, so a missing one counts as renamed.
KRVSTATUS Rename(NOTEHANDLE note, const std::string& from, const std::string& to) {
  const KRVSTATUS status = RenameItem(note, from.c_str(), to.c_str());
  return status == STATUS_ITEM_NOT_FOUND ? NOERROR : status;
}

bool IsUnchanged(size_t oldCount, const std::vector<ActionOrigin>& order) {
  if (order.size() != oldCount) return false;
  for (size_t at = 0; at < order.size(); ++at)
    if (order[at].source || order[at].number != at) return false;
  return true;
}

// One prefix: every kept or copied item staged under its new position, then given its name.
KRVSTATUS RenumberPrefix(NOTEHANDLE note, const char* prefix, size_t oldCount, const std::vector<ActionOrigin>& order) {
  // With two old actions and a copy put between them, item 0 is staged as ~0 and item 1 as ~2, the
  // copy becomes ~1, and the last loop drops the marks. Renaming directly would fail for a swap,
  // where each item needs the name the other still has.
  std::vector<bool> kept(oldCount);
  for (size_t at = 0; at < order.size(); ++at) {
    if (order[at].source || order[at].number >= oldCount) continue;
    kept[order[at].number] = true;
    if (KRVSTATUS status = Rename(note, ScriptItem(prefix, order[at].number), ScriptItem(prefix, at, true)))
      return status;
  }
  for (size_t number = 0; number < oldCount; ++number)
    if (!kept[number])
      if (KRVSTATUS status = DeleteItemAll(note, ScriptItem(prefix, number).c_str())) return status;
  for (size_t at = 0; at < order.size(); ++at) {
    if (!order[at].source) continue;
    // The copy arrives under its number in the source note, so this waits until the note's own
    // items have left their plain names.
    const std::string name = ScriptItem(prefix, order[at].number);
    KRVSTATUS status = DeleteItemAll(note, name.c_str());
    if (status == NOERROR) status = CopyItemAll(order[at].source, note, name.c_str());
    if (status == NOERROR) status = Rename(note, name, ScriptItem(prefix, at, true));
    if (status) return status;
  }
  for (size_t at = 0; at < order.size(); ++at) {
    // Clears what may still bear the final name, such as an item numbered past the old count.
    KRVSTATUS status = DeleteItemAll(note, ScriptItem(prefix, at).c_str());
    if (status == NOERROR) status = Rename(note, ScriptItem(prefix, at, true), ScriptItem(prefix, at));
    if (status) return status;
  }
  return NOERROR;
}

}  // namespace

KRVSTATUS RenumberActionScripts(NOTEHANDLE note, size_t oldCount, const std::vector<ActionOrigin>& order) {
  if (IsUnchanged(oldCount, order)) return NOERROR;
  for (const char* prefix : {ACTION_SOURCE_PREFIX, ACTION_OBJECT_PREFIX})
    if (KRVSTATUS status = RenumberPrefix(note, prefix, oldCount, order)) return status;
  return NOERROR;
}

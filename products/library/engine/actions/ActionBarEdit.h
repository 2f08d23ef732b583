// CActionBarEdit: an element's note opened for a change of its action bar. Both items are
// read and changed together, then written with the actions' script items, the note's
// RivovScript compiled and the note saved. A change that fails on the way closes the note
// unsaved, so the stored element never has one item rewritten and the other not.
#pragma once
#include <cstdint>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "engine/actions/ActionBarItem.h"
#include "engine/actions/ActionScripts.h"

// The items in the order they are changed, and their count.
enum : size_t { ACTION_ITEM_ACTIONS = 0, ACTION_ITEM_V5 = 1, ACTION_ITEM_COUNT = 2 };

class CActionBarEdit {
 public:
  // Opens the note and reads both items; a missing item is absent. 0 or the status of
  // opening the note or reading an item.
  KRVSTATUS Open(DBHANDLE database, NOTEID id);
  NOTEHANDLE GetNote() const { return m_note.handle; }
  const CActionBarItem& GetItem(size_t which) const { return m_items[which]; }
  // The item the action numbers (and script items) follow: "$ACTIONS" when present.
  const CActionBarItem& GetNumbering() const { return m_items[NumberingItem()]; }

  // Changing both items. An item that is absent or lacks the action is left alone; any
  // other failure is answered and the edit must not be saved.
  KRVSTATUS Remove(size_t number);
  KRVSTATUS Move(size_t number, size_t to);
  KRVSTATUS Rename(size_t number, const CKRVString& title);
  KRVSTATUS SetLink(size_t number, bool shared, uint32_t shareId);
  // Copies the source's action after action `after` (-1: at the end) into each item the
  // source has (an item the note lacks is started from the source's header). Into the
  // shared-actions element the copy is shared with a new share id, elsewhere local.
  // MSG_ENTRY_NOT_FOUND when the source lacks the action; *at is its new number.
  KRVSTATUS InsertCopy(const CActionBarEdit& source, size_t number, int32_t after, bool intoShared, size_t* at);

  // Writes the items and script items, compiles and saves. The status of the first failing
  // step (the note then unsaved), else that of a compile that failed for another reason
  // than finding nothing to compile.
  KRVSTATUS Save();

 private:
  size_t NumberingItem() const {
    return m_items[ACTION_ITEM_ACTIONS].IsPresent() ? ACTION_ITEM_ACTIONS : ACTION_ITEM_V5;
  }
  template <class Change>
  KRVSTATUS ForEachItem(Change change);

  DBHANDLE m_database = NULLHANDLE;
  CINAPNoteHandle m_note;
  CActionBarItem m_items[ACTION_ITEM_COUNT];
  size_t m_oldCount = 0;
  std::vector<ActionOrigin> m_order;
};

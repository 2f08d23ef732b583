/*
 * Applies a change of the action bar to each item that is present and keeps beside them m_order,
 * which tells where the action now at a position came from. Open fills m_order with the note's own
 * numbers, Remove, Move and InsertCopy reshape it in step with the items, and Save hands it to
 * RenumberActionScripts so that the script items follow their actions. Open comes first and Save
 * last; a failure in between can leave one item changed and the other not.
 */
#include "engine/actions/ActionBarEdit.h"

#include <algorithm>
#include <iterator>

#include "core/messages/FrameworkMessageIds.h"
#include "design/compile/CompileNoteScript.h"
#include "rivov/rivov.h"

namespace {

constexpr const char* ACTION_ITEM_NAMES[ACTION_ITEM_COUNT] = {ACTION_BAR_ITEM, ACTION_BAR_ITEM_V5};

}  // namespace

KRVSTATUS CActionBarEdit::Open(DBHANDLE database, NOTEID id) {
  m_database = database;
  if (KRVSTATUS status = NoteOpenById(database, id, 0, &m_note.handle)) return status;
  m_note.owns = true;
  for (size_t which = 0; which < ACTION_ITEM_COUNT; ++which) {
    const KRVSTATUS status = m_items[which].Read(m_note.handle, ACTION_ITEM_NAMES[which]);
    if (status && status != STATUS_ITEM_NOT_FOUND) return status;
  }
  m_oldCount = GetNumbering().GetActionCount();
  m_order.clear();
  // With three actions the order starts as 0, 1, 2, without a source note; RenumberActionScripts
  // takes that as unchanged.
  for (size_t number = 0; number < m_oldCount; ++number) m_order.push_back({NULLHANDLE, number});
  return NOERROR;
}

template <class Change>
KRVSTATUS CActionBarEdit::ForEachItem(Change change) {
  for (CActionBarItem& item : m_items) {
    if (!item.IsPresent()) continue;
    const KRVSTATUS status = change(item);
    // An item with fewer actions than the other answers MSG_ENTRY_NOT_FOUND, which counts as
    // nothing to do.
    if (status && status != MSG_ENTRY_NOT_FOUND) return status;
  }
  return NOERROR;
}

KRVSTATUS CActionBarEdit::Remove(size_t number) {
  if (number < m_order.size()) m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(number));
  return ForEachItem([&](CActionBarItem& item) { return item.Remove(number); });
}

KRVSTATUS CActionBarEdit::Move(size_t number, size_t to) {
  // The same bounds and the same erase-then-insert as in CActionBarItem::Move, so order and items
  // stay in step: Move(0, 2) turns 0, 1, 2, 3 into 1, 2, 0, 3.
  if (number < m_order.size() && to < m_order.size()) {
    const ActionOrigin moved = m_order[number];
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(number));
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(to), moved);
  }
  return ForEachItem([&](CActionBarItem& item) { return item.Move(number, to); });
}

KRVSTATUS CActionBarEdit::Rename(size_t number, const CKRVString& title) {
  return ForEachItem([&](CActionBarItem& item) { return item.Rename(number, title); });
}

KRVSTATUS CActionBarEdit::SetLink(size_t number, bool shared, uint32_t shareId) {
  return ForEachItem([&](CActionBarItem& item) { return item.SetLink(number, shared, shareId); });
}

KRVSTATUS CActionBarEdit::InsertCopy(const CActionBarEdit& source, size_t number, int32_t after, bool intoShared,
                                     size_t* at) {
  // Taken before the loop, because StartFrom can make "$ACTIONS" present and so change the answer.
  const size_t numbering = NumberingItem();
  size_t places[ACTION_ITEM_COUNT] = {};
  bool copied[ACTION_ITEM_COUNT] = {};
  for (size_t which = 0; which < ACTION_ITEM_COUNT; ++which) {
    const CActionBarItem& from = source.m_items[which];
    CActionBarItem& item = m_items[which];
    if (!from.IsPresent()) continue;
    if (!item.IsPresent()) item.StartFrom(from);
    if (KRVSTATUS status = item.InsertCopy(from, number, after, &places[which])) return status;
    uint32_t shareId = 0;
    if (intoShared)
      if (KRVSTATUS status = item.NewShareId(&shareId)) return status;
    if (KRVSTATUS status = item.SetLink(places[which], intoShared, shareId)) return status;
    copied[which] = true;
  }
  if (!copied[ACTION_ITEM_ACTIONS] && !copied[ACTION_ITEM_V5]) return MSG_ENTRY_NOT_FOUND;
  // A note without "$ACTIONS" before may number its actions by the new one now.
  const size_t numbered = copied[numbering] ? numbering : NumberingItem();
  // Only the item that gives the numbers adds to the order. In a note with neither item that is
  // the V5 item at first; if the source has just "$ACTIONS", the second look finds the new one and
  // its place counts. The source note's handle is kept in the order, so the source must stay open
  // until Save is done.
  if (copied[numbered]) {
    const size_t place = std::min(places[numbered], m_order.size());
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(place), {source.m_note.handle, number});
  }
  *at = copied[ACTION_ITEM_V5] ? places[ACTION_ITEM_V5] : places[ACTION_ITEM_ACTIONS];
  return NOERROR;
}

KRVSTATUS CActionBarEdit::Save() {
  for (const CActionBarItem& item : m_items)
    if (KRVSTATUS status = item.Write(m_note.handle)) return status;
  // m_oldCount is the count at Open, not the present one: it tells which script items the note had
  // before the changes.
  if (KRVSTATUS status = RenumberActionScripts(m_note.handle, m_oldCount, m_order)) return status;
  uint8_t restoreFailed = 0;
  KRVSTATUS compiled = CompileNoteScript(m_database, &m_note.handle, &restoreFailed, nullptr);
  // With this flag set the note is given up: the handle is cleared and the save skipped. Any other
  // compile failure still lets the note be saved, and its status is answered afterwards.
  if (restoreFailed) {
    m_note.handle = NULLHANDLE;
    return compiled;
  }
  if (KRVSTATUS status = NoteSave(m_note.handle, 0)) return status;
  return compiled == STATUS_ITEM_NOT_FOUND ? NOERROR : compiled;
}

// Changing the inheritance and the refresh prohibition of a note set's elements.
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/notes/DesignRefreshFlag.h"
#include "design/notesets/NoteSet.h"
#include "rivov/note.h"

namespace {

// The item that names the template an element inherits from.
constexpr char kClassItem[] = "$Class";

// As the entry reads it from the note: a class, and refreshing not prohibited.
bool InheritsDesign(const CKRVDIEntry& entry) { return !entry.RefreshProtected && !entry.InheritFrom.IsEmpty(); }

}  // namespace

KRVSTATUS CKRVNoteSet::SetElementClass(CKRVNoteSetNode* node, const CKRVString& text) {
  CKRVDIEntry& entry = *node->entry;
  CKRVEntryNote open(m_database, &entry);
  if (KRVSTATUS status = open.GetStatus()) return status;
  KRVSTATUS status = text.IsEmpty() ? DeleteItemAll(open.GetNote(), kClassItem)
                                    : WriteTextItem(open.GetNote(), kClassItem, text);
  if (status || (status = NoteSave(open.GetNote(), 0))) return status;
  entry.InheritFrom = text;
  entry.InheritsDesign = InheritsDesign(entry);
  return 0;
}

KRVSTATUS CKRVNoteSet::SetNoRefresh(CKRVNoteSetNode* node, bool prohibit) {
  CKRVDIEntry& entry = *node->entry;
  CKRVEntryNote open(m_database, &entry);
  if (KRVSTATUS status = open.GetStatus()) return status;
  const bool special = IsRefreshedOnlyWhenAllowed(entry.Kind);
  KRVSTATUS status = SetDesignRefreshFlag(open.GetNote(), prohibit, special);
  if (status || (status = NoteSave(open.GetNote(), 0))) return status;
  ReadTextItem(open.GetNote(), "$Flags", entry.Flags);
  entry.RefreshProtected = prohibit;
  entry.InheritsDesign = InheritsDesign(entry);
  return 0;
}

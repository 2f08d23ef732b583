// The plug-in's selected notes into a design-type selection.
#include "run/SelectedNotes.h"

#include <algorithm>
#include <cstring>

#include "design/dialogs/DesignTypeSelection.h"
#include "design/notesets/NoteSet.h"
#include "rivov/idtable.h"

void SelectNotesById(DesignTypeSelection* selection, const CKRVNoteSet& noteSet, DHANDLE noteIds) {
  selection->selectedIds.Clear();
  std::fill(std::begin(selection->typeFlags), std::end(selection->typeFlags), 0);
  NOTEID id = 0;
  // A first argument of 1 starts the scan and 0 continues it from the id found last; the loop ends
  // when the scan finds no more.
  for (int first = 1; IdTableScan(noteIds, first, &id); first = 0) {
    const CKRVNoteSetNode* node = noteSet.FindById(id);
    // Ids the note set does not hold are passed over, since without an entry there is no universal
    // id to select by.
    if (!node || !node->entry) continue;
    UNID unid;
    static_assert(sizeof unid == sizeof node->entry->UniversalId);
    std::memcpy(&unid, node->entry->UniversalId, sizeof unid);
    selection->SelectUnid(unid, true);
  }
}

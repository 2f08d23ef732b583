/*
 * Resets a run's options and clears the copied marks an earlier run left.
 */
#include "engine/copy/CopyOptions.h"

#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"

void PrepareCopyOptions(CopyOptions* options, uint16_t word, const std::vector<CHOLBDatabase*>& libraries) {
  *options = CopyOptions();
  // Every field was reset above, so askClash and groupNames must be filled in after this call.
  options->word = word;
  for (CHOLBDatabase* library : libraries) {
    CKRVNoteSet* collection = library->GetCollection();
    if (!collection) continue;
    for (CKRVNoteSetNode& node : collection->GetEntries()) node.entry->SelectionBits &= ~HOLB_ENTRY_COPIED;
    options->libraries.push_back(collection);
  }
}

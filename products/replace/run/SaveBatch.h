// The saves of a run that replaces without questions, committed a part at a time instead
// of each by itself, so that a long Replace All does not pay a commit per note. Each note
// is still saved whole or not at all. When a part's commit fails, each note it held is
// logged as not saved, taken back out of the replaced total and counted as an error.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

struct SearchRun;

// Saved notes a part holds at most; below the platform's own part size, so that only the
// commits made here commit a part.
constexpr size_t SAVE_BATCH_PART = 64;

class SaveBatch {
 public:
  // Batches the run's saves when the run is in Replace All mode and the platform takes a
  // batch; the run's saveBatch points here while it does.
  explicit SaveBatch(SearchRun* run);
  ~SaveBatch() { End(); }
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

  // A note (or the database header) saved under `name` with `replaced` replacements.
  void Saved(const CKRVString& name, int32_t replaced);
  // Commits the part when it is full; called once a note's totals are counted.
  void CommitWhenFull();
  // Commits what is held and stops batching.
  void End();

 private:
  struct SavedNote {
    CKRVString name;
    int32_t replaced;
  };
  void CommitPart();
  void Stop();
  void TakeBack(STATUS status);

  SearchRun* m_run;
  bool m_active = false;
  std::vector<SavedNote> m_part;
};

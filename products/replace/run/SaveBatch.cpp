// Committing a part, and what a failed commit takes back.
#include "run/SaveBatch.h"

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "messages/DaxrMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "rivov/db.h"
#include "run/LocationLog.h"
#include "run/SearchRun.h"

SaveBatch::SaveBatch(SearchRun* run) : m_run(run) {
  if (run->mode != SEARCH_MODE_REPLACE_ALL || DbBatchBegin(run->database) != NOERROR) return;
  m_active = true;
  run->saveBatch = this;
}

void SaveBatch::Saved(const CKRVString& name, int32_t replaced) {
  if (m_active) m_part.push_back({name, replaced});
}

void SaveBatch::CommitWhenFull() {
  if (!m_active || m_part.size() < SAVE_BATCH_PART) return;
  CommitPart();
  if (DbBatchBegin(m_run->database) != NOERROR) Stop();
}

void SaveBatch::End() {
  if (!m_active) return;
  CommitPart();
  Stop();
}

void SaveBatch::CommitPart() {
  if (const STATUS status = DbBatchEnd(m_run->database)) TakeBack(status);
  m_part.clear();
}

void SaveBatch::Stop() {
  m_active = false;
  m_run->saveBatch = nullptr;
}

// The part's notes were not saved after all: the failure is logged, then each note is said
// so at its own entry.
void SaveBatch::TakeBack(STATUS status) {
  CKRVLocationPath* path = m_run->location;
  if (path) path->Unwind();
  char text[MESSAGE_TEXT_BUFFER] = {};
  if (LoadMessageText(status, text, sizeof text) == 0) LogAtLocation(path, HUI_LEVEL_ERROR, text);
  for (const SavedNote& note : m_part) {
    EnterElementLocation(path, note.name.GetText());
    LogMessageAtLocation(path, HUI_LEVEL_WARNING, MSG_DAXR_NOT_SAVED);
    m_run->replacedTotal -= note.replaced;
    ++m_run->errors;
  }
  if (path) path->Unwind();
}

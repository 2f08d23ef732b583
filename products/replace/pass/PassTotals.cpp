// Totals of a note or pass.
#include "pass/PassTotals.h"

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "messages/DaxrMessageIds.h"
#include "run/SearchRun.h"

namespace {

// Turns a note's counts into indented log lines for the host, then adds them to the run's totals.
void LogTotal(KRVSTATUS id, int32_t count) {
  CKRVString text;
  FormatMessageString(id, &text, count);
  const CKRVString line = CKRVString::Concat(CKRVString("  "), text.GetText());
  SendHostUI(HUI_LOG, HUI_LEVEL_INFO, reinterpret_cast<HUIVALUE>(line.GetText()));
}

}  // namespace

// The note's counts are left standing, so callers zero them afterwards; a second call before that
// would add them twice.
void LogNoteTotals(SearchRun* run, bool foundOnly) {
  if (run->foundOnNote <= 0) return;
  LogTotal(MSG_DAXR_FOUND_ON_NOTE, run->foundOnNote);
  if (!foundOnly) LogTotal(MSG_DAXR_REPLACED_ON_NOTE, run->replacedOnNote);
  run->foundTotal += run->foundOnNote;
  if (!foundOnly) run->replacedTotal += run->replacedOnNote;
}

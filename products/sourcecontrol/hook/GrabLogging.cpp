// An internal save that takes an element from its holder is a grab: it gets the grab entry
// the window's grab writes, unless the operation that saves wrote it just before.
#include <string>

#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/log/LogLookup.h"
#include "engine/log/LogWriter.h"
#include "engine/state/OwnerItems.h"
#include "NoteUpdateHandling.h"
#include "rivov/rivov.h"
#include "SourceControlHook.h"

// While the source-control window runs, its own operations write their entries (as for
// deletions); a save the platform will refuse as based on an older version takes nothing.
KRVSTATUS NoteUpdateHandling::LogGrab(const CKRVString& holder) {
  if (m_hook.IsSuspended() || !ReadFromStoredVersion()) return NOERROR;
  LogDbContext log;
  if (OpenLog(log)) return HOOK_LOG_FAILED;
  if (IsGrabLogged(log, holder)) return NOERROR;
  return WriteLogEntry(log, NOLVA_LOG_GRAB, CKRVString()) ? HOOK_LOG_FAILED : NOERROR;
}

// The element's latest entry is this grab when it is a grab by the user from the holder,
// written after the holder checked the element out.
bool NoteUpdateHandling::IsGrabLogged(const LogDbContext& log, const CKRVString& holder) const {
  LogLatestEntry latest;
  CINAPNoteHandle entry;
  if (FindLatestLogEntry(log, m_stored.handle, &latest) || !latest.noteId ||
      NoteOpenById(log.logDatabase, latest.noteId, 0, &entry.handle))
    return false;
  entry.owns = true;
  CKRVString form, user, from;
  ReadTextItem(entry.handle, NOLVA_ITEM_FORM, form);
  ReadTextItem(entry.handle, LOG_ITEM_USER, user);
  ReadTextItem(entry.handle, LOG_ITEM_GRABBED_FROM, from);
  if (std::string(form.GetText()) != NOLVA_LOG_FORMS[NOLVA_LOG_GRAB] || ClassifyOwnerName(user, m_user) != OWNER_ME ||
      ClassifyOwnerName(from, holder) != OWNER_ME)
    return false;
  TIMEDATE written{}, heldSince{};
  if (!ItemGetTime(m_stored.handle, CHECK_OUT_TIME_ITEM, &heldSince)) return true;
  return ItemGetTime(entry.handle, SOURCE_CONTROL_TIME_ITEM, &written) && TimeCompare(&written, &heldSince) > 0;
}

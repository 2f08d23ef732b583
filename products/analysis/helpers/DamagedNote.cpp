// The warnings of damage a run goes on past.
#include "helpers/DamagedNote.h"

#include <cstdio>

#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "model/QORDNode.h"
#include "model/QordMessageIds.h"
#include "rivov/db.h"

namespace {

// The note id's text: "NT" and eight hex digits.
constexpr size_t kNoteIdText = 16;

}  // namespace

void ReportDamagedNote(DBHANDLE db, NOTEID noteId) {
  char path[DB_PATH_SIZE] = {};
  DbPathGet(db, path, nullptr);
  char id[kNoteIdText];
  std::snprintf(id, sizeof id, "NT%08X", noteId);
  ReportMessage(HUI_LEVEL_WARNING, MSG_QORD_DAMAGED_NOTE, id, path);
}

void ReportValueCut(const char* itemName, const CQORDNode& element) {
  CKRVString path;
  element.GetPath(&path, true);
  ReportMessage(HUI_LEVEL_WARNING, MSG_QORD_VALUE_CUT, itemName, path.GetText());
}

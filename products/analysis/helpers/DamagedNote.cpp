// The warnings of damage a run goes on past.
#include "helpers/DamagedNote.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "model/QORDNode.h"
#include "model/QordMessageIds.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/runtime.h"

namespace {

// The note id's text: "NT" and eight hex digits.
constexpr size_t kNoteIdText = 16;

// "NT" and eight digits need 11 bytes with the terminator. The text lives inside the object, so a
// temporary serves as an argument until the call it is passed to ends.
struct NoteIdText {
  explicit NoteIdText(NOTEID id) { std::snprintf(text, sizeof text, "NT%08X", id); }
  char text[kNoteIdText];
};

// The buffer starts zeroed, so a look-up that writes nothing yields an empty path.
std::string DatabasePath(DBHANDLE db) {
  char path[DB_PATH_SIZE] = {};
  DbPathGet(db, path, nullptr);
  return path;
}

// The line goes to the callback and to the console log.
void LogWarning(KRVSTATUS id, ...) {
  // The arguments must match the message's placeholders in number, order and type, and strings
  // must be passed as plain char pointers, since nothing converts them here. The callback gets a
  // pointer to this local buffer, which is gone once the function returns.
  char line[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, line, sizeof line, arguments);
  va_end(arguments);
  SendHostUI(HUI_LOG, HUI_LEVEL_WARNING, reinterpret_cast<HUIVALUE>(line));
  ConsoleLogLine((std::string(QORD_CONSOLE_PREFIX) + line).c_str());
}

}  // namespace

void ReportDamagedNote(DBHANDLE db, NOTEID noteId) {
  LogWarning(MSG_QORD_DAMAGED_NOTE, NoteIdText(noteId).text, DatabasePath(db).c_str());
}

void ReportValueCut(NOTEHANDLE designNote, const char* itemName, const CQORDNode& element) {
  CKRVString path;
  element.GetPath(&path, true);
  NOTEID noteId = 0;
  DBHANDLE db = NULLHANDLE;
  NoteHeaderGet(designNote, NOTE_FIELD_ID, &noteId);
  NoteHeaderGet(designNote, NOTE_FIELD_DB, &db);
  LogWarning(MSG_QORD_VALUE_CUT, itemName, path.GetText(), NoteIdText(noteId).text, DatabasePath(db).c_str());
  // An element without a run context still gets its warning, but there is no count to raise.
  if (AnalysisRunContext* context = element.GetContext()) ++context->passedOver;
}

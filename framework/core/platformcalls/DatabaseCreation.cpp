/*
 * Creates a database file, from a template or empty, and hands back an open handle to it. A given
 * template is looked up first, and a failed look-up is reported before anything is created. The
 * new file gets its title, is closed and opened again, and then its icon note receives the same
 * information text that SetTitle returned. The template's design is applied last, to the reopened
 * database. The handle passes from step to step through the caller's `db`.
 */
#include "core/platformcalls/DatabaseCreation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/templates.h"

namespace {

// The icon note's special-note index and the items set up on it.
constexpr uint16_t ICON_NOTE_INDEX = 0x8000 | NOTE_CLASS_ICON;
constexpr char FLAGS_NO_REFRESH[] = "$FlagsNoRefresh";
constexpr char REFRESH_FLAG = 'R';

bool HasText(const char* text) { return text && text[0]; }

// Creates the file and opens it: from the template, or empty.
KRVSTATUS CreateAndOpen(const char* path, const char* templatePath, DBHANDLE* db) {
  if (HasText(templatePath))
    return DbCreateFromTemplate(templatePath, path, CREATE_TEMPLATE_CLASS_MASK, 0, CREATE_TEMPLATE_FLAGS, db);
  if (KRVSTATUS status = DbCreateFile(path, CREATE_EMPTY_CLASS, 1)) return status;
  return DbOpenByPath(path, db);
}

// Sets the title in the database information; answers the information text.
std::string SetTitle(DBHANDLE db, const char* title) {
  char info[DB_INFO_SIZE] = {};
  // Information that could not be read is not written back, yet the returned text still carries
  // the title for the icon note.
  const bool read = DbInfoGet(db, info, sizeof info) == NOERROR;
  if (HasText(title)) DbInfoFieldSet(info, sizeof info, INFOFIELD_TITLE, title);
  if (read) DbInfoSet(db, info);
  return info;
}

// Clears the design-refresh marks of the icon note and gives it the information text.
KRVSTATUS PrepareIconNote(DBHANDLE db, const std::string& info) {
  NOTEID iconId = 0;
  if (KRVSTATUS status = SpecialNoteIdGet(db, ICON_NOTE_INDEX, &iconId)) return status;
  CINAPNoteHandle icon;
  if (KRVSTATUS status = NoteOpenById(db, iconId, 0, &icon.handle)) return status;
  // Set only after the note has opened, so the wrapper never owns a handle from a failed call.
  icon.owns = true;
  CKRVString flags;
  if (ReadTextItem(icon.handle, FIELD_FLAGS, flags) == NOERROR) {
    std::string kept(flags.GetText(), flags.GetLength());
    // Drops every 'R' and keeps the order of the rest: "ARB" becomes "AB".
    kept.erase(std::remove(kept.begin(), kept.end(), REFRESH_FLAG), kept.end());
    WriteTextItem(icon.handle, FIELD_FLAGS, CKRVString(kept.c_str()));
  }
  ItemSetText(icon.handle, FIELD_TITLE, info.c_str(), static_cast<uint16_t>(info.size()));
  DeleteItemAll(icon.handle, FLAGS_NO_REFRESH);
  return NoteSave(icon.handle, 0);
}

KRVSTATUS ApplyTemplate(const char* templatePath, DBHANDLE db) {
  CINAPDbHandle templateDb;
  if (KRVSTATUS status = DbOpenByPath(templatePath, &templateDb.handle)) return status;
  templateDb.owns = true;
  return DbTemplateApply(templateDb.handle, db, 0, CREATE_APPLY_TEMPLATE_FLAGS);
}

// Names the template a look-up did not find and the folders it searched, as an error line.
void ReportMissingTemplate() {
  char name[DB_PATH_SIZE] = {}, folders[MESSAGE_TEXT_BUFFER] = {};
  if (DbTemplateMissingWhere(name, sizeof name, folders, sizeof folders))
    ReportMessage(HUI_LEVEL_ERROR, MSG_TEMPLATE_NOT_FOUND, name, folders);
}

KRVSTATUS CloseOnFailure(KRVSTATUS status, DBHANDLE* db) {
  // The handle is cleared after closing, so the caller never receives a closed one; a null handle
  // is left alone.
  if (*db != NULLHANDLE) DbClose(*db);
  *db = NULLHANDLE;
  return status;
}

}  // namespace

KRVSTATUS CreateDatabaseFromTemplate(const char* path, const char* title, const char* templatePath, DBHANDLE* db) {
  *db = NULLHANDLE;
  char found[DB_PATH_SIZE] = {};
  if (HasText(templatePath)) {
    if (KRVSTATUS status = DbTemplateFind(templatePath, found, sizeof found)) {
      ReportMissingTemplate();
      return status;
    }
    // From here on the path found is used, both for the creation and for ApplyTemplate; `found`
    // lives until the function returns.
    templatePath = found;
  }
  if (KRVSTATUS status = CreateAndOpen(path, templatePath, db)) return CloseOnFailure(status, db);
  const std::string info = SetTitle(*db, title);
  // Cleared along with the close, so that a failed reopening does not make CloseOnFailure close
  // the old handle again.
  DbClose(*db);
  *db = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(path, db)) return CloseOnFailure(status, db);
  KRVSTATUS status = PrepareIconNote(*db, info);
  // A database without an icon note is accepted: there is just nothing to prepare.
  if (ERR(status) == STATUS_SPECIAL_NOTE_NOT_FOUND) status = NOERROR;
  if (HasText(templatePath)) status = ApplyTemplate(templatePath, *db);
  return status;
}

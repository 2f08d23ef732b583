/*
 * Asks the user for a database's project and log database and stores the answers in its
 * configuration document. ConfigureDatabase drives the work: it opens the configuration database,
 * prefills the dialog from what the cache holds, opens or creates the document, writes the items,
 * runs the form's formulas and saves. A failed open or write ends the work before the save, so the
 * stored document stays as it was. A configuration the cache did not hold is then read into it.
 */
#include "engine/config/ConfigWriter.h"

#include <cstring>
#include <string>

#include "core/databases/DbDisplayPath.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Bit of a status that was shown to the user already; formulas run with the form's flag.
constexpr KRVSTATUS ALREADY_REPORTED = 0x8000;
constexpr uint32_t COMPUTE_WITH_FORM_FLAGS = 1;
constexpr size_t NET_PART_BUFFER = 1024;

struct ServerAndFile {
  CKRVString server, file;
};

// The port part is dropped. A path that cannot be split comes back whole as the file, with an
// empty server.
ServerAndFile SplitNetworkPath(const char* path) {
  char server[NET_PART_BUFFER] = {}, file[NET_PART_BUFFER] = {};
  if (PathSplitNetwork(path, nullptr, 0, server, sizeof server, file, sizeof file) != NOERROR) return {{}, CKRVString(path)};
  return {CKRVString(server), CKRVString(file)};
}

CKRVString YesNo(bool yes) {
  CKRVString text;
  LoadMessageString(yes ? MSG_YES : MSG_NO, &text);
  return text;
}

// Position 2 gives the prefix followed by "2", without padding.
CKRVString PositionItem(const char* prefix, int position) {
  return CKRVString::Concat(CKRVString(prefix), std::to_string(position).c_str());
}

// The dialog's fields: the title, the current project and log database when the database
// has a configuration already, and the projects to choose from.
ConfigDialogFields OfferedFields(DbConfigCache& cache, DBHANDLE db, const NolvaDbConfigPtr& existing) {
  ConfigDialogFields fields;
  GetDbDisplayPath(db, DB_DISPLAY_NO_SERVER, &fields.databaseText);
  // The cast gives null both for no configuration and for one of another type; the project and log
  // fields then stay empty.
  if (const auto* current = dynamic_cast<const CNOLVAConfigInfo*>(existing.get())) {
    fields.project = current->project;
    ServerAndFile log = SplitNetworkPath(current->logPath);
    fields.logServer = log.server;
    fields.logPath = log.file;
  }
  // On a server this list is empty, since the cache loads projects only elsewhere.
  fields.projects = cache.Projects(db);
  return fields;
}

// Opens the existing document (its watch-linked setting kept when exactly "No") or makes
// a new one (not watching linked elements).
KRVSTATUS OpenDocument(DBHANDLE configDb, const NolvaDbConfigPtr& existing, CINAPNoteHandle& open, bool& watchLinked) {
  const auto* current = dynamic_cast<const CNOLVAConfigInfo*>(existing.get());
  const KRVSTATUS status =
      current ? NoteOpenById(configDb, current->noteId, 0, &open.handle) : NoteCreate(configDb, &open.handle);
  if (status != NOERROR) {
    ReportNoteOpenError(status, configDb);
    return status | ALREADY_REPORTED;
  }
  open.owns = true;
  CKRVString stored;
  // The comma operator discards the read's status, so the stored text alone decides. Without a
  // current document nothing is read and the result is false.
  watchLinked = current && (ReadTextItem(open.handle, NOLVA_ITEM_WATCH_LINKED, stored), !IsNoText(stored));
  return NOERROR;
}

KRVSTATUS WriteItems(NOTEHANDLE note, DBHANDLE db, const CNOLVAConfigInfo& config, bool watchLinked) {
  CKRVString replicaId;
  if (KRVSTATUS status = FormatReplicaId(db, replicaId)) return status;
  char canonical[DB_PATH_SIZE] = {};
  if (KRVSTATUS status = DbPathGet(db, canonical, nullptr)) return status;
  // The server does not come from the split path: on a server, its own databases have no server
  // part there, while the cache looks them up under the server's own name.
  const CKRVString databaseServer = ConfiguredServerName(db);
  const ServerAndFile database = SplitNetworkPath(canonical);
  const ServerAndFile log = SplitNetworkPath(config.GetLogDatabasePath());
  const std::pair<const char*, CKRVString> texts[] = {
      {NOLVA_ITEM_FORM, CKRVString(NOLVA_CONFIG_FORM)},
      {NOLVA_ITEM_DBID, replicaId},
      {NOLVA_ITEM_LOG_KEY, replicaId},
      {NOLVA_ITEM_DATABASE_SERVER, databaseServer},
      {NOLVA_ITEM_DATABASE_PATH, database.file},
      {NOLVA_ITEM_ACTIVE, YesNo(config.IsActive())},
      {NOLVA_ITEM_WATCH_DATA, YesNo(config.WatchesData())},
      {NOLVA_ITEM_WATCH_LINKED, YesNo(watchLinked)},
      {NOLVA_ITEM_LOG_SERVER, log.server},
      {NOLVA_ITEM_LOG_PATH, log.file},
      {NOLVA_ITEM_PROJECT, config.project},
      {NOLVA_ITEM_DATABASE, config.databaseText},
  };
  for (const auto& [name, text] : texts)
    if (KRVSTATUS status = WriteTextItem(note, name, text)) return status;
  return WriteVersionNumbering(note, config);
}

}  // namespace

// Positions count from 1 in the item names but from 0 in the array: position 1 takes positions[0].
// The first failed write ends the loop, leaving the earlier items in the open note.
KRVSTATUS WriteVersionNumbering(NOTEHANDLE note, const CNOLVAConfigInfo& config) {
  for (int position = 1; position <= NOLVA_VERSION_POSITIONS; ++position) {
    const NolvaVersionPosition& settings = config.versions.positions[position - 1];
    if (KRVSTATUS status = WriteTextItem(note, PositionItem(NOLVA_ITEM_VERSION_NAME, position), settings.name))
      return status;
    if (KRVSTATUS status = ItemSetNumber(note, PositionItem(NOLVA_ITEM_VERSION_INITIAL, position), settings.initialValue))
      return status;
    if (KRVSTATUS status = ItemSetNumber(note, PositionItem(NOLVA_ITEM_VERSION_INCREMENT, position), settings.increment))
      return status;
  }
  return NOERROR;
}

KRVSTATUS ConfigureDatabase(DbConfigCache& cache, DBHANDLE db, const ConfigDialogProc& askUser) {
  CINAPDbHandle config;
  // Opened before the dialog, so an unavailable configuration database is found out before the
  // user is asked anything.
  if (KRVSTATUS status = DbOpenByPath(cache.ConfigDatabasePath(db), &config.handle)) return status;
  config.owns = true;
  const NolvaDbConfigPtr existing = cache.CachedConfig(db);
  ConfigDialogFields fields = OfferedFields(cache, db, existing);
  if (!askUser(fields)) return MSG_NOLVA_CANCELLED | ALREADY_REPORTED;

  CNOLVAConfigInfo chosen;
  chosen.active = true;
  chosen.project = fields.project;
  chosen.databaseText = fields.databaseText;
  char logPath[NET_PART_BUFFER] = {};
  // If no path can be built, logPath stays empty and the log items are written empty.
  if (PathBuildNetwork(nullptr, fields.logServer, fields.logPath, logPath, sizeof logPath) == NOERROR)
    chosen.logPath = CKRVString(logPath);

  // Declared after config, so it is destroyed first and the note is released before its database.
  CINAPNoteHandle document;
  bool watchLinked = false;
  if (KRVSTATUS status = OpenDocument(config.handle, existing, document, watchLinked)) return status;
  KRVSTATUS status = WriteItems(document.handle, db, chosen, watchLinked);
  // The formulas run after the items are written, so they see the new values, and before the save,
  // so their results are stored.
  if (status == NOERROR) status = NoteComputeWithForm(document.handle, COMPUTE_WITH_FORM_FLAGS, nullptr, nullptr);
  if (status == NOERROR) status = NoteSave(document.handle, 0);
  // RefreshFull finds no entry for the database, so it opens the configuration database
  // unconditionally and loads the new document. A change to a known document is left to later
  // refreshes.
  if (status == NOERROR && !existing) status = cache.RefreshFullNow(db);
  return status;
}

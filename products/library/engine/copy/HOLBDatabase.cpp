/*
 * Wraps one open database: the constructor reads its names, paths and template names once, and the
 * collection is loaded on demand. Changes go to the database first and then to what the object
 * holds: SetInfoField updates the stored text and then the matching member,
 * CreateSharedActionsNote saves a note and then adds it to the collection.
 */
#include "engine/copy/HOLBDatabase.h"

#include <cstring>

#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/items/ItemText.h"
#include "rivov/rivov.h"

namespace {

// Bytes of an abbreviated server name, as the framework's path helpers read one.
constexpr uint16_t ABBREVIATED_SERVER_BUFFER = 255;

// The note that holds a database's shared actions: its title and design flags.
constexpr char SHARED_ACTIONS_TITLE[] = "$ACTIONS";
constexpr char SHARED_ACTIONS_FLAGS[] = "34yQC";

}  // namespace

KRVSTATUS ReadDbInfoField(DBHANDLE database, uint16_t field, CKRVString* text) {
  char info[DB_INFO_SIZE] = {};
  // One byte more than the longest field, for the terminating zero.
  char value[DB_INFO_FIELD_MAX + 1] = {};
  KRVSTATUS status = DbInfoGet(database, info, sizeof info);
  if (status == NOERROR) status = DbInfoFieldGet(info, field, value, sizeof value);
  *text = CKRVString(status == NOERROR ? value : "");
  return status;
}

CHOLBDatabase::CHOLBDatabase(DBHANDLE database) : m_database(database, true) {
  CKRVString server;
  GetDbServerAndFile(database, nullptr, &server, &m_filePath, nullptr);
  GetDbDisplayPath(database, DB_DISPLAY_NO_SERVER, &m_title);
  char abbreviated[ABBREVIATED_SERVER_BUFFER] = {};
  // A name that cannot be abbreviated is kept whole, and an empty one means this machine.
  // Backslashes then become slashes, so A\B is shown as A/B.
  if (!server.IsEmpty() && NameAbbreviate(server, abbreviated, sizeof abbreviated) == NOERROR)
    server = CKRVString(abbreviated);
  m_server = server.IsEmpty() ? CKRVString(HOLB_LOCAL_SERVER) : server.Replace(CKRVString("\\"), CKRVString("/"));
  ReadDbInfoField(database, INFOFIELD_CLASS, &m_templateName);
  ReadDbInfoField(database, INFOFIELD_DESIGN_CLASS, &m_inheritsFrom);
}

CKRVNoteSet* CHOLBDatabase::GetCollection(KRVSTATUS* status) {
  KRVSTATUS loaded = NOERROR;
  // While m_collection is null each call tries the load again; once it is loaded, the status is 0
  // without further work.
  if (!m_collection) loaded = CKRVNoteSet::Create(m_database.handle, HOLB_COLLECTION_LOAD_FLAGS, &m_collection);
  if (status) *status = loaded;
  return m_collection.get();
}

void CHOLBDatabase::SetInfoField(uint16_t field, const CKRVString& text) {
  char info[DB_INFO_SIZE] = {};
  // The whole text is read, one field replaced and the whole written back, so the other fields
  // keep their values.
  if (DbInfoGet(m_database.handle, info, sizeof info) != NOERROR) return;
  if (DbInfoFieldSet(info, sizeof info, field, text) != NOERROR || DbInfoSet(m_database.handle, info) != NOERROR)
    return;
  CINAPNoteHandle icon(NULLHANDLE, false);
  if (NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle) != NOERROR) return;
  icon.owns = true;
  // The icon keeps the information text as it is, fields separated by line feeds.
  if (ItemSetText(icon.handle, FIELD_TITLE, info, static_cast<uint16_t>(std::strlen(info))) == NOERROR)
    NoteSave(icon.handle, 0);
  if (field == INFOFIELD_TITLE) m_title = text;
  if (field == INFOFIELD_CLASS) m_templateName = text;
  if (field == INFOFIELD_DESIGN_CLASS) m_inheritsFrom = text;
}

KRVSTATUS CHOLBDatabase::CreateSharedActionsNote(CKRVNoteSetNode** out) {
  KRVSTATUS status = NOERROR;
  // Loaded before the note is created, so a collection that cannot load leaves no new note behind
  // in the database.
  CKRVNoteSet* collection = GetCollection(&status);
  if (!collection) return status;
  CINAPNoteHandle note(NULLHANDLE, false);
  if ((status = NoteCreate(m_database.handle, &note.handle))) return status;
  note.owns = true;
  const uint16_t noteClass = NOTE_CLASS_FORM;
  status = NoteHeaderSet(note.handle, NOTE_FIELD_CLASS, &noteClass);
  if (status == NOERROR) status = WriteTextItem(note.handle, FIELD_TITLE, CKRVString(SHARED_ACTIONS_TITLE));
  if (status == NOERROR) status = WriteTextItem(note.handle, FIELD_FLAGS, CKRVString(SHARED_ACTIONS_FLAGS));
  if (status == NOERROR) status = NoteSave(note.handle, 0);
  // By now the note is in the database, whatever AddNote returns.
  if (status == NOERROR) status = collection->AddNote(note.handle, out);
  return status;
}

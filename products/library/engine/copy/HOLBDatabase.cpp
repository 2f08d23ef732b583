#include "engine/copy/HOLBDatabase.h"

#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/items/ItemText.h"
#include "rivov/rivov.h"

namespace {

// Bytes of an abbreviated server name, as the framework's path helpers read one.
constexpr uint16_t ABBREVIATED_SERVER_BUFFER = 255;

}  // namespace

KRVSTATUS ReadDbInfoField(DBHANDLE database, uint16_t field, CKRVString* text) {
  char info[DB_INFO_SIZE] = {};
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
  if (!server.IsEmpty() && NameAbbreviate(server, abbreviated, sizeof abbreviated) == NOERROR)
    server = CKRVString(abbreviated);
  m_server = server.IsEmpty() ? CKRVString(HOLB_LOCAL_SERVER) : server.Replace(CKRVString("\\"), CKRVString("/"));
  ReadDbInfoField(database, INFOFIELD_CLASS, &m_templateName);
  ReadDbInfoField(database, INFOFIELD_DESIGN_CLASS, &m_inheritsFrom);
}

CKRVNoteSet* CHOLBDatabase::GetCollection(KRVSTATUS* status) {
  KRVSTATUS loaded = NOERROR;
  if (!m_collection) loaded = CKRVNoteSet::Create(m_database.handle, HOLB_COLLECTION_LOAD_FLAGS, &m_collection);
  if (status) *status = loaded;
  return m_collection.get();
}

void CHOLBDatabase::SetInfoField(uint16_t field, const CKRVString& text) {
  char info[DB_INFO_SIZE] = {};
  if (DbInfoGet(m_database.handle, info, sizeof info) != NOERROR) return;
  if (DbInfoFieldSet(info, sizeof info, field, text) != NOERROR || DbInfoSet(m_database.handle, info) != NOERROR)
    return;
  CINAPNoteHandle icon(NULLHANDLE, false);
  if (NoteOpenById(m_database.handle, NOTEID_ICON, 0, &icon.handle) != NOERROR) return;
  icon.owns = true;
  if (WriteTextItem(icon.handle, FIELD_TITLE, CKRVString(info)) == NOERROR) NoteSave(icon.handle, 0);
  if (field == INFOFIELD_CLASS) m_templateName = text;
  if (field == INFOFIELD_DESIGN_CLASS) m_inheritsFrom = text;
}

// The database document's identity: its key and kind, the title, paths and information
// fields, versions and the replication id and priority.
#include <cstring>

#include "core/databases/DbDisplayPath.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "database/DatabaseDocument.h"
#include "items/AnalysisItemNames.h"
#include "model/QORDDatabase.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/note.h"

namespace {

// The database document's kind, form and icon.
constexpr double DATABASE_DOCUMENT_TYPE = 21;
constexpr double DATABASE_DOCUMENT_ICON = 113;
// The icon note: special note of its class.
constexpr uint16_t ICON_NOTE_INDEX = 0x8000 | NOTE_CLASS_ICON;

// The information fields written, by field number.
constexpr const char* kInfoFieldItems[] = {"fdbpTitle", "fdbpCategories", "fdbpTemplate", "fdbpInheritTemplate"};

// Replication priority (bits 14 and 15 of the replication flags) by value; null for the
// value that has no name of its own.
constexpr const char* kPriorities[] = {"Medium", "High", nullptr, "Low"};

// Wraps plain C strings for the list writer, which the writers here use for buffers and constants.
void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextListItem(note, item, CKRVString(text)); }

// When the path can't be formed, the title becomes the framework's "unavailable" message, and that
// text then reaches the node and both name items.
CKRVString DatabaseTitle(DBHANDLE db) {
  CKRVString title;
  if (GetDbDisplayPath(db, DB_DISPLAY_NO_SERVER, &title) != 0) LoadMessageString(MSG_UNAVAILABLE, &title);
  return title;
}

// The buffers start zeroed and are split only after a successful path call, so a failure writes
// empty server and file items instead of leaving older values.
void WritePaths(NOTEHANDLE note, DBHANDLE db) {
  char path[DB_PATH_SIZE] = {}, server[DB_PATH_SIZE] = {}, file[DB_PATH_SIZE] = {};
  if (DbPathGet(db, path, nullptr) == NOERROR)
    PathSplitNetwork(path, nullptr, 0, server, sizeof server, file, sizeof file);
  WriteText(note, "fdbpServer", server);
  WriteText(note, "fdbpFile", file);
}

void WriteInfoFields(NOTEHANDLE note, DBHANDLE db) {
  char info[DB_INFO_SIZE] = {};
  DbInfoGet(db, info, sizeof info);
  // The index serves both as the field number asked of the platform and as the position of the
  // item name: field 0 goes to fdbpTitle, field 3 to fdbpInheritTemplate. A new row must therefore
  // sit at its field's number.
  for (uint16_t field = 0; field < std::size(kInfoFieldItems); ++field) {
    // Declared inside the loop so that it is zeroed for each field and no text carries over from
    // the one before.
    char value[DB_INFO_FIELD_MAX] = {};
    DbInfoFieldGet(info, field, value, sizeof value);
    WriteText(note, kInfoFieldItems[field], value);
  }
}

// Build and on-disk version are handled separately, so failure of one call deletes only its own
// items. Deleting rather than writing 0 keeps an unknown version distinct from a real number.
void WriteVersions(NOTEHANDLE note, DBHANDLE db) {
  uint16_t build = 0, major = 0, minor = 0;
  if (DbBuildVersionGet(db, &build) == NOERROR)
    ItemSetNumber(note, "fdbpRivovVersion", build);
  else
    DeleteItemAll(note, "fdbpRivovVersion");
  if (DbOdsVersionGet(db, &major, &minor) == NOERROR) {
    ItemSetNumber(note, "fdbpVersionMajor", major);
    ItemSetNumber(note, "fdbpVersionMinor", minor);
  } else {
    DeleteItemAll(note, "fdbpVersionMajor");
    DeleteItemAll(note, "fdbpVersionMinor");
  }
}

}  // namespace

// Reads once what several Write steps share. A database without an icon note, or whose replication
// information can't be read, still gives a usable object; the steps test `m_icon`,
// `m_hasIconFlags` and `m_hasReplicaInfo` before relying on them.
CDatabaseDocument::CDatabaseDocument(NOTEHANDLE note, DBHANDLE sourceDb) : m_note(note), m_db(sourceDb) {
  NOTEID iconId = 0;
  // A failed open resets the handle to null, because the later steps and the destructor take a
  // non-null `m_icon` as an open note.
  if (SpecialNoteIdGet(m_db, ICON_NOTE_INDEX, &iconId) == NOERROR && NoteOpenById(m_db, iconId, 0, &m_icon) != NOERROR)
    m_icon = NULLHANDLE;
  // Stays false without an icon note, since the handle is tested before the read.
  m_hasIconFlags = m_icon && ReadTextItem(m_icon, "$Flags", m_iconFlags) == 0;
  m_hasReplicaInfo = DbReplicationInfoGet(m_db, &m_replicaInfo) == NOERROR;
}

// Closes only the icon note opened by the constructor. The document and the source database belong
// to the caller, so they must outlive this object.
CDatabaseDocument::~CDatabaseDocument() {
  if (m_icon) NoteClose(m_icon);
}

// Case matters, as in the flag tables: 'c' and 'C' are different flags. Don't pass '\0', because
// `strchr` finds the terminator and would report it as present.
bool CDatabaseDocument::IconFlag(char flag) const { return m_hasIconFlags && std::strchr(m_iconFlags, flag); }

// The same database id goes to the node, the key item and fdbpDatabaseID, so all three agree. The
// replication part comes last because it may return early.
void CDatabaseDocument::WriteIdentity(CQORDDatabase* node) {
  CKRVString dbId;
  FormatDbId(m_db, dbId);
  node->SetDbReplicaId(dbId);
  WriteTextListItem(m_note, QORD_ITEM_DB_KEY, dbId);
  ItemSetNumber(m_note, QORD_ITEM_TYPE, DATABASE_DOCUMENT_TYPE);
  WriteText(m_note, QORD_ITEM_FORM, QORD_DATABASE_CODE);
  ItemSetNumber(m_note, QORD_ITEM_ICON, DATABASE_DOCUMENT_ICON);
  // The title is set on the node and read back from it, so the node and both name items hold the
  // same text.
  node->SetDbTitle(DatabaseTitle(m_db));
  WriteTextListItem(m_note, QORD_ITEM_NAME, node->GetDbTitle());
  WriteTextListItem(m_note, "fobjName", node->GetDbTitle());
  WritePaths(m_note, m_db);
  WriteInfoFields(m_note, m_db);
  WriteVersions(m_note, m_db);
  WriteTextListItem(m_note, "fdbpDatabaseID", dbId);
  CKRVString replicaId;
  // The replica id is formatted only if the replication information was read. If either fails,
  // both items are deleted, so a priority is not shown without its replica id.
  if (!m_hasReplicaInfo || FormatReplicaId(m_db, replicaId) != 0) {
    DeleteItemAll(m_note, "fdbpReplicaID");
    DeleteItemAll(m_note, "fdbpRepPriority");
    return;
  }
  WriteTextListItem(m_note, "fdbpReplicaID", replicaId);
  CKRVString priority;
  // The shift happens before the mask, leaving a value from 0 to 3 that fits the table. Flags of
  // 0xC000 give 3, "Low"; 0x4000 gives 1, "High"; 0x8000 gives 2, whose null entry selects the
  // "unknown" message instead.
  if (const char* name = kPriorities[m_replicaInfo.Flags >> REPLFLG_PRIORITY_SHIFT & 3])
    priority.AssignCString(name);
  else
    LoadMessageString(MSG_QORD_UNKNOWN, &priority);
  WriteTextListItem(m_note, "fdbpRepPriority", priority);
}

// The configuration entries, their refresh and the signer check.
#include "hook/HKSamrelConfig.h"

#include <cstring>
#include <string>

#include "common/DataDirectoryPath.h"
#include "common/ProfilerConfigDocument.h"
#include "common/SamrelMessageIds.h"
#include "common/SignerCredentials.h"
#include "core/items/IdentifierText.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "hook/PrivateTempFile.h"
#include "rivov/attach.h"
#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Notes the refresh reads, the deletion bit of a changed-notes table, the name the ID file
// is extracted under and the size of a canonical name.
constexpr uint16_t CLASS_DATA = 0x0001;
// The bit is masked off to get the map key: 0x80000123 stands for the deleted note 0x123.
constexpr NOTEID NOTE_ID_DELETED = 0x80000000u;
constexpr char kExtractedIdName[] = "signer.id";
constexpr uint16_t NAME_BYTES = 257;

bool SamePath(const char* left, const char* right) {
  // Lengths are passed whole, so a path that is only a prefix of the other does not match.
  return SameText(left, static_cast<uint32_t>(std::strlen(left)), right, static_cast<uint32_t>(std::strlen(right)),
                  COMPARE_TEXT_NOCASE);
}

// The password stored for the configuration document `documentId`; false without one.
bool StoredPassword(const CKRVString& configPath, const CKRVString& documentId, std::string* password) {
  CSignerCredentials store;
  // The credential file's path is derived from the configuration database's path, resolved against
  // the data directory.
  const std::string path = CSignerCredentials::PathFor(DataDirectoryPath(configPath.GetText()));
  return store.Load(path) == CredentialStatus::Ok && store.Find(documentId.GetText(), password);
}

}  // namespace

CHKSamrelConfig::CHKSamrelConfig() {
  if (!ReadIniString(PROFCONFIG_SECTION, PROFCONFIG_SETTING, &m_configPath))
    m_configPath = CKRVString(PROFCONFIG_DEFAULT_PATH);
  TimeConstantSet(TIME_CONSTANT_NONE, &m_since);
}

STATUS CHKSamrelConfig::Refresh() {
  TIMEDATE opened = m_since;  // the open answers the database's time; the scan moves m_since
  DBHANDLE db = NULLHANDLE;
  const STATUS status = DbOpenExtended(m_configPath, 0, &opened, &db);
  if (status != NOERROR) {
    // An unchanged database is an ordinary outcome of a refresh, so it is returned without a
    // console line.
    if (status != STATUS_NOT_MODIFIED) m_console.Error(status, MSG_SAMREL_CONFIG_OPEN_ERROR, m_configPath);
    return status;
  }
  const STATUS read = ReadChanges(db);
  DbClose(db);
  return read;
}

STATUS CHKSamrelConfig::ReadChanges(DBHANDLE db) {
  DHANDLE changed = NULLHANDLE;
  // A failure returns before there is a table to destroy. m_since is passed by address and carries
  // the starting point from one refresh to the next.
  if (STATUS status = DbModifiedRivovGet(db, &m_since, CLASS_DATA, &changed)) return status;
  NOTEID id = 0;
  // The 1 starts the scan at the first id and the 0 continues it after the id found last.
  for (int found = IdTableScan(changed, 1, &id); found; found = IdTableScan(changed, 0, &id)) {
    // The old entry goes before anything else is decided. A deleted, disabled or unreadable
    // document thus loses its entry, and a changed one can be stored again, since emplace does not
    // replace an existing key.
    m_entries.erase(id & ~NOTE_ID_DELETED);
    if (id & NOTE_ID_DELETED) continue;
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) continue;
    AgentConfigEntry entry = ReadAgentConfig(note);
    NoteClose(note);
    if (entry.enabled) m_entries.emplace(id, std::move(entry));
  }
  IdTableDestroy(changed);
  return NOERROR;
}

// The pointer leads into the map and holds only until a refresh erases that entry, so it should
// not be kept across Refresh().
AgentConfigEntry* CHKSamrelConfig::FindEntry(const char* databasePath, uint32_t agentNoteId) {
  for (auto& [id, entry] : m_entries)
    if (entry.agentNoteId == agentNoteId && SamePath(entry.databasePath, databasePath)) return &entry;
  return nullptr;
}

uint32_t CHKSamrelConfig::ConfigNoteIdOf(const AgentConfigEntry* entry) const {
  // Entries are matched by address, not by content: a copy of an entry answers 0.
  for (const auto& [id, held] : m_entries)
    if (&held == entry) return id;
  return 0;
}

bool CHKSamrelConfig::IsAgentProfiled(const char* databasePath, uint32_t agentNoteId, const char* user) {
  const AgentConfigEntry* entry = FindEntry(databasePath, agentNoteId);
  // An entry with runCount 1 and an empty user matches any user; with runCount 0 it matches
  // nobody.
  return entry && entry->runCount >= 1 && (entry->user.IsEmpty() || SamePath(entry->user, user));
}

STATUS CHKSamrelConfig::VerifySigner(uint32_t configNoteId, CKRVString* signer) {
  DBHANDLE db = NULLHANDLE;
  STATUS status = DbOpenByPath(m_configPath, &db);
  if (status == NOERROR) {
    status = CheckAttachedId(db, configNoteId, signer);
    DbClose(db);
  }
  m_console.Error(status, MSG_SAMREL_CONFIG_OPEN_ERROR, m_configPath);
  return status;
}

STATUS CHKSamrelConfig::CheckAttachedId(DBHANDLE db, uint32_t configNoteId, CKRVString* signer) {
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = NoteOpenById(db, configNoteId, 0, &note)) return status;
  // The object lives until this method returns, because the extracted file is still needed by
  // IdFileVerify at the end.
  CPrivateTempFile extracted(kExtractedIdName);
  BLOCKID item{};
  // The conditions are tested in order, so extraction is tried only with an attachment found and a
  // temporary file ready.
  STATUS status = !FindAttachment(note, &item) ? STATUS_ITEM_NOT_FOUND
                  : !extracted.IsReady()       ? STATUS_ID_FILE_INVALID
                                               : AttachmentExtract(note, item, extracted.Path().c_str());
  // Read while the note is still open; the ID is needed below to look up the password.
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  // Closed before the status is tested, so a failed extraction does not leave the note open.
  NoteClose(note);
  if (status != NOERROR) return status;
  UNID unid{};
  // Only the leading bytes of the originator ID, as many as a UNID has, form the document's id.
  std::memcpy(&unid, &oid, sizeof unid);
  CKRVString documentId;
  FormatUnid(documentId, unid);
  std::string password;
  if (!StoredPassword(m_configPath, documentId, &password)) return STATUS_ID_FILE_PASSWORD;
  char name[NAME_BYTES] = {};
  status = IdFileVerify(extracted.Path().c_str(), password.c_str(), name, sizeof name);
  // `signer` is assigned on success only; after a failure the caller's string is unchanged.
  if (status == NOERROR) *signer = CKRVString(name);
  return status;
}

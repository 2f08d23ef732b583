/*
 * Turns one note of a configuration database into a filled configuration, or says what is wrong
 * with a note that names a database but was refused. ReadConfigDocument opens the note, checks its
 * form and identity, and only then lets ReadSettings copy the other items through small helpers
 * that bound each text, join server and path, and compare answers with the message table.
 * DescribeConfigDamage reopens a refused note and builds its path through the same
 * ConfiguredDatabasePath, so damaged and readable documents are found by the same key.
 */
#include "engine/config/NOLVAConfigInfo.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/NetPath.h"
#include "design/itemvalues/ItemTextList.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Sizes of the parts of a network path and of an abbreviated name.
constexpr size_t NET_PART_BUFFER = 1024;
constexpr uint16_t ABBREVIATED_NAME_BUFFER = 256;

// A text item's first `maxBytes` bytes, cut at a whole character ("" when missing).
CKRVString ReadText(NOTEHANDLE note, const char* name, uint16_t maxBytes) {
  // The extra byte leaves room for the terminating NUL, so a limit of 16 gives a buffer of 17. It
  // starts zeroed, so it reads as empty text if nothing is written to it.
  std::string buffer(maxBytes + 1u, '\0');
  ItemGetText(note, name, buffer.data(), static_cast<uint16_t>(buffer.size()));
  return CKRVString(buffer.c_str(), std::strlen(buffer.c_str()));
}

// Joins server and file into one network path; when the platform cannot build it, the file comes
// back alone, without its server.
CKRVString NetworkPath(const CKRVString& server, const CKRVString& file) {
  char path[NET_PART_BUFFER] = {};
  if (PathBuildNetwork(nullptr, server, file, path, sizeof path) != NOERROR) return file;
  return CKRVString(path);
}

CKRVString ReadNetworkPath(NOTEHANDLE note, const char* serverItem, const char* pathItem) {
  return NetworkPath(ReadText(note, serverItem, NOLVA_PATH_TEXT_BYTES), ReadText(note, pathItem, NOLVA_PATH_TEXT_BYTES));
}

// The comparison is byte for byte with the loaded message text, so case and stray blanks count: a
// setting can be neither "Yes" nor "No", and callers choose their default by which of the two they
// test.
bool IsMessageText(const char* text, KRVSTATUS id) {
  CKRVString expected;
  LoadMessageString(id, &expected);
  return std::strcmp(text, expected) == 0;
}

// The bitwise OR of the list's decimal entries.
uint32_t ReadCommentMask(NOTEHANDLE note) {
  std::vector<CKRVString> entries;
  ReadTextListItem(note, NOLVA_ITEM_FORCE_COMMENTS, entries);
  uint32_t mask = 0;
  // Entries "1" and "4" give mask 5. A repeated entry changes nothing, and one that does not start
  // with a number counts as 0.
  for (const CKRVString& entry : entries)
    mask |= static_cast<uint32_t>(std::atol(CKRVString(entry.GetText(), NOLVA_MASK_ENTRY_BYTES)));
  return mask;
}

CKRVString PositionItem(const char* prefix, int position) {
  return CKRVString::Concat(CKRVString(prefix), std::to_string(position).c_str());
}

// A position's name, initial value and increment; each missing item keeps its default.
void ReadVersionPosition(NOTEHANDLE note, int position, NolvaVersionPosition& settings) {
  CKRVString name;
  // The defaults come from the NolvaVersionNumbering constructor, so a field is overwritten only
  // when its item could be read.
  if (ReadTextItem(note, PositionItem(NOLVA_ITEM_VERSION_NAME, position), name) == NOERROR)
    settings.name = CKRVString(name.GetText(), NOLVA_FLAG_TEXT_BYTES);
  double number = 0;
  // The cast drops a fraction: 2.7 is stored as 2.
  if (ItemGetNumber(note, PositionItem(NOLVA_ITEM_VERSION_INITIAL, position), &number))
    settings.initialValue = static_cast<uint16_t>(number);
  if (ItemGetNumber(note, PositionItem(NOLVA_ITEM_VERSION_INCREMENT, position), &number))
    settings.increment = static_cast<uint16_t>(number);
}

// The items after the identity, in the document's reading order.
void ReadSettings(NOTEHANDLE note, CNOLVAConfigInfo& config) {
  config.logKey = ReadText(note, NOLVA_ITEM_LOG_KEY, NOLVA_ID_TEXT_BYTES);
  config.project = ReadText(note, NOLVA_ITEM_PROJECT, NOLVA_NAME_TEXT_BYTES);
  config.databaseText = ReadText(note, NOLVA_ITEM_DATABASE, NOLVA_NAME_TEXT_BYTES);
  config.databasePath = ConfiguredDatabasePath(ReadText(note, NOLVA_ITEM_DATABASE_SERVER, NOLVA_PATH_TEXT_BYTES),
                                               ReadText(note, NOLVA_ITEM_DATABASE_PATH, NOLVA_PATH_TEXT_BYTES));
  config.logPath = ReadNetworkPath(note, NOLVA_ITEM_LOG_SERVER, NOLVA_ITEM_LOG_PATH);
  // The test used sets the default for a missing or unknown text: testing for "not No" leaves
  // active and watchLinked on, while testing for "Yes" leaves watchData and noteComment off.
  config.active = !IsNoText(ReadText(note, NOLVA_ITEM_ACTIVE, NOLVA_FLAG_TEXT_BYTES));
  config.watchData = IsYesText(ReadText(note, NOLVA_ITEM_WATCH_DATA, NOLVA_FLAG_TEXT_BYTES));
  config.watchLinked = !IsNoText(ReadText(note, NOLVA_ITEM_WATCH_LINKED, NOLVA_FLAG_TEXT_BYTES));
  config.noteComment = IsYesText(ReadText(note, NOLVA_ITEM_NOTE_COMMENT, NOLVA_FLAG_TEXT_BYTES));
  // With an explicit "No" the mask stays 0, so IsCommentForced answers false for every bit,
  // whatever the list item holds.
  if (!IsNoText(ReadText(note, NOLVA_ITEM_FORCE_COMMENT_ON, NOLVA_FLAG_TEXT_BYTES)))
    config.commentMask = ReadCommentMask(note);
  // A list field cleared in a form is stored as one empty entry, and an empty entry names
  // nobody: both leave the list empty, which allows everyone.
  for (uint32_t action = 0; action < NOLVA_ACTION_COUNT; ++action) {
    ReadTextListItem(note, NOLVA_AUTH_ITEMS[action], config.authorized[action]);
    std::erase_if(config.authorized[action], [](const CKRVString& name) { return name.IsEmpty(); });
  }
  config.logArchivePath = ReadNetworkPath(note, NOLVA_ITEM_LOG_ARCHIVE_SERVER, NOLVA_ITEM_LOG_ARCHIVE_PATH);
  config.issueDatabasePath = ReadNetworkPath(note, NOLVA_ITEM_ISSUE_DB_SERVER, NOLVA_ITEM_ISSUE_DB_PATH);
  config.issueView = ReadText(note, NOLVA_ITEM_ISSUE_DB_VIEW, NOLVA_PATH_TEXT_BYTES);
  const CKRVString forceIssue = ReadText(note, NOLVA_ITEM_FORCE_ISSUE, NOLVA_FLAG_TEXT_BYTES);
  // The digits are looked for anywhere in the text, so "12" sets both flags and an empty text sets
  // neither.
  config.issueRequired1 = std::strchr(forceIssue, '1') != nullptr;
  config.issueRequired2 = std::strchr(forceIssue, '2') != nullptr;
  config.selectMethod = ReadText(note, NOLVA_ITEM_SELECT_METHOD, NOLVA_FLAG_TEXT_BYTES).GetText()[0] == '1';
  config.issueFormula = ReadText(note, NOLVA_ITEM_ISSUE_DB_FORMULA, NOLVA_PATH_TEXT_BYTES);
  config.issueNumberItem = ReadText(note, NOLVA_ITEM_ISSUE_NUMBER_FIELD, NOLVA_PATH_TEXT_BYTES);
  config.issueDescriptionItem = ReadText(note, NOLVA_ITEM_ISSUE_DESC_FIELD, NOLVA_PATH_TEXT_BYTES);
  // Item names count positions from 1, the array from 0: the item ending in 2 fills positions[1].
  for (int position = 1; position <= NOLVA_VERSION_POSITIONS; ++position)
    ReadVersionPosition(note, position, config.versions.positions[position - 1]);
}

}  // namespace

NolvaVersionNumbering::NolvaVersionNumbering() {
  const KRVSTATUS names[NOLVA_VERSION_POSITIONS] = {MSG_NOLVA_VERSION_MAJOR, MSG_NOLVA_VERSION_MINOR,
                                                    MSG_NOLVA_VERSION_POINT};
  for (int index = 0; index < NOLVA_VERSION_POSITIONS; ++index) LoadMessageString(names[index], &positions[index].name);
  // Only the first position starts at 1; the others keep the 0 of NolvaVersionPosition, and all
  // three keep its increment of 1.
  positions[0].initialValue = 1;
}

// An action number outside the lists is allowed, as is one whose list is empty. Otherwise the user
// name must equal an entry exactly, case included.
bool CNOLVAConfigInfo::IsAuthorized(uint32_t action, const char* userName) const {
  if (action >= NOLVA_ACTION_COUNT || authorized[action].empty()) return true;
  for (const CKRVString& name : authorized[action])
    if (std::strcmp(name, userName) == 0) return true;
  return false;
}

bool IsYesText(const char* text) { return IsMessageText(text, MSG_YES); }
bool IsNoText(const char* text) { return IsMessageText(text, MSG_NO); }

CKRVString ConfiguredDatabasePath(const char* server, const char* path) {
  char abbreviated[ABBREVIATED_NAME_BUFFER] = {};
  // An empty server is not abbreviated, and a name that cannot be abbreviated is used as given, so
  // a path still results.
  const char* serverName = *server && NameAbbreviate(server, abbreviated, sizeof abbreviated) == NOERROR ? abbreviated
                                                                                                          : server;
  CKRVString normalised;
  GetDbFilePath(normalised, NetworkPath(CKRVString(serverName), CKRVString(path)));
  return normalised;
}

bool DescribeConfigDamage(DBHANDLE configDb, NOTEID noteId, NolvaConfigDamage& damage) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(configDb, noteId, 0, &note) != NOERROR) return false;
  const CKRVString server = ReadText(note, NOLVA_ITEM_DATABASE_SERVER, NOLVA_PATH_TEXT_BYTES);
  const CKRVString path = ReadText(note, NOLVA_ITEM_DATABASE_PATH, NOLVA_PATH_TEXT_BYTES);
  const CKRVString form = ReadText(note, NOLVA_ITEM_FORM, NOLVA_FORM_TEXT_BYTES);
  NoteClose(note);
  // Without a path the note names no database, so it is not reported as damage.
  if (path.IsEmpty()) return false;
  damage.noteId = noteId;
  damage.databasePath = ConfiguredDatabasePath(server, path);
  // The form is the only check repeated here. Once it matches, a missing identity is the one cause
  // left for the 546 from ReadConfigDocument, so call this only after that status.
  if (std::strcmp(form, NOLVA_CONFIG_FORM) != 0)
    FormatMessageString(MSG_NOLVA_CONFIG_FORM_WRONG, &damage.reason, form.GetText());
  else
    LoadMessageString(MSG_NOLVA_CONFIG_NO_DBID, &damage.reason);
  return true;
}

KRVSTATUS ReadConfigDocument(DBHANDLE configDb, NOTEID noteId, CNOLVAConfigInfo& config) {
  NOTEHANDLE note = NULLHANDLE;
  // A failed open returns before anything is held, so there is no note to close.
  if (KRVSTATUS status = NoteOpenById(configDb, noteId, 0, &note)) return status;
  KRVSTATUS status = NOERROR;
  if (std::strcmp(ReadText(note, NOLVA_ITEM_FORM, NOLVA_FORM_TEXT_BYTES), NOLVA_CONFIG_FORM) != 0) {
    status = STATUS_ITEM_NOT_FOUND;
  } else {
    config.noteId = noteId;
    NoteHeaderGet(note, NOTE_FIELD_MODIFIED, &config.modified);
    config.replicaId = ReadText(note, NOLVA_ITEM_DBID, NOLVA_ID_TEXT_BYTES);
    // By now noteId and modified are already set, so a caller must not use `config` after a
    // non-zero status.
    if (config.replicaId.IsEmpty()) status = STATUS_ITEM_NOT_FOUND;
    else ReadSettings(note, config);
  }
  NoteClose(note);
  return status;
}

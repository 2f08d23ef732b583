// The configuration document (form "NOLVAConfig", one per controlled database, kept in a
// configuration database) and the configuration read from it. This is the one reader of
// the document: the library and its database hook both read through it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "engine/config/NolvaDbConfig.h"
#include "rivov/types.h"

// The document's form and items; stored in every configuration database.
constexpr char NOLVA_CONFIG_FORM[] = "NOLVAConfig";
constexpr char NOLVA_ITEM_FORM[] = "Form";
constexpr char NOLVA_ITEM_DBID[] = "$NOLVADBID";
constexpr char NOLVA_ITEM_LOG_KEY[] = "$NOLVALogKey";
constexpr char NOLVA_ITEM_PROJECT[] = "$NOLVAProject";
constexpr char NOLVA_ITEM_DATABASE[] = "$NOLVADatabase";
constexpr char NOLVA_ITEM_DATABASE_SERVER[] = "$NOLVADatabaseServer";
constexpr char NOLVA_ITEM_DATABASE_PATH[] = "$NOLVADatabasePath";
constexpr char NOLVA_ITEM_LOG_SERVER[] = "$NOLVALogServer";
constexpr char NOLVA_ITEM_LOG_PATH[] = "$NOLVALogPath";
constexpr char NOLVA_ITEM_LOG_ARCHIVE_SERVER[] = "$NOLVALogArchiveServer";
constexpr char NOLVA_ITEM_LOG_ARCHIVE_PATH[] = "$NOLVALogArchivePath";
constexpr char NOLVA_ITEM_ACTIVE[] = "$NOLVAActive";
constexpr char NOLVA_ITEM_WATCH_DATA[] = "$NOLVAWatchData";
constexpr char NOLVA_ITEM_WATCH_LINKED[] = "$NOLVAWatchLinked";
constexpr char NOLVA_ITEM_NOTE_COMMENT[] = "$NOLVANoteComment";
constexpr char NOLVA_ITEM_FORCE_COMMENT_ON[] = "$NOLVAfForceComment";  // spelled with the extra "f"
constexpr char NOLVA_ITEM_FORCE_COMMENTS[] = "$NOLVAForceComments";
constexpr char NOLVA_ITEM_ISSUE_DB_SERVER[] = "$NOLVAIssueDbServer";
constexpr char NOLVA_ITEM_ISSUE_DB_PATH[] = "$NOLVAIssueDbPath";
constexpr char NOLVA_ITEM_ISSUE_DB_VIEW[] = "$NOLVAIssueDbView";
constexpr char NOLVA_ITEM_ISSUE_DB_FORMULA[] = "$NOLVAIssueDbFormula";
constexpr char NOLVA_ITEM_ISSUE_NUMBER_FIELD[] = "$NOLVAIssueNumberField";
constexpr char NOLVA_ITEM_ISSUE_DESC_FIELD[] = "$NOLVAIssueDescField";
constexpr char NOLVA_ITEM_FORCE_ISSUE[] = "$NOLVAForceIssue";
constexpr char NOLVA_ITEM_SELECT_METHOD[] = "$NOLVASelectMethod";
// Version numbering items: the prefix followed by the position 1, 2 or 3.
constexpr char NOLVA_ITEM_VERSION_NAME[] = "$NOLVAVersionNumPos_";
constexpr char NOLVA_ITEM_VERSION_INITIAL[] = "$NOLVAVersionInitValue_";
constexpr char NOLVA_ITEM_VERSION_INCREMENT[] = "$NOLVAVersionIncrement_";
// The authorisation lists, by action number.
constexpr const char* NOLVA_AUTH_ITEMS[NOLVA_ACTION_COUNT] = {
    "$NOLVACheckoutAuth", "$NOLVACheckinAuth", "$NOLVAAddAuth",
    "$NOLVADeleteAuth",   "$NOLVAGrabAuth",    "$NOLVAMakeVersionAuth",
};

// Sizes the reader keeps of each text (bytes, without the NUL).
enum : uint16_t {
  NOLVA_ID_TEXT_BYTES = 16,
  NOLVA_NAME_TEXT_BYTES = 255,
  NOLVA_PATH_TEXT_BYTES = 256,
  NOLVA_FLAG_TEXT_BYTES = 20,
  NOLVA_MASK_ENTRY_BYTES = 19,
  NOLVA_FORM_TEXT_BYTES = 130,
};

constexpr int NOLVA_VERSION_POSITIONS = 3;

struct NolvaVersionPosition {
  uint16_t initialValue = 0;
  uint16_t increment = 1;
  CKRVString name;
};

// The current version (as read: zero and empty; making a version works on it) and the
// three positions' settings.
struct NolvaVersionNumbering {
  std::array<uint16_t, NOLVA_VERSION_POSITIONS> current{};
  CKRVString currentText;
  std::array<NolvaVersionPosition, NOLVA_VERSION_POSITIONS> positions;
  NolvaVersionNumbering();  // "Major" 1/1, "Minor" 0/1, "Point" 0/1
};

class CNOLVAConfigInfo final : public INolvaDbConfig {
 public:
  CKRVString replicaId, logKey;
  NOTEID noteId = 0;
  CKRVString project, databaseText, databasePath, logPath, logArchivePath;
  bool active = false, watchData = false, watchLinked = false, noteComment = false;
  uint32_t commentMask = 0;
  NolvaVersionNumbering versions;
  TIMEDATE modified{};
  CKRVString issueDatabasePath, issueView, issueFormula, issueNumberItem, issueDescriptionItem;
  bool issueRequired1 = false, issueRequired2 = false, selectMethod = false;
  std::array<std::vector<CKRVString>, NOLVA_ACTION_COUNT> authorized;

  bool IsConfigured() const override { return true; }
  bool IsActive() const override { return active; }
  bool WatchesData() const override { return active && watchData; }
  bool WatchesLinked() const override { return active && watchLinked; }
  CKRVString GetLogDatabasePath() const override { return logPath; }
  CKRVString GetIssueDatabasePath() const override { return issueDatabasePath; }
  CKRVString GetIssueView() const override { return issueView; }
  bool IsAuthorized(uint32_t action, const char* userName) const override;
  bool IsNoteCommentEnabled() const override { return noteComment; }
  bool IsCommentForced(uint32_t bits) const override { return (bits & commentMask) != 0; }
  bool IsIssueRequired1() const override { return issueRequired1; }
  bool IsIssueRequired2() const override { return issueRequired2; }
};

// Fills `config` from the document `noteId` of the configuration database: the note's open
// status, STATUS_ITEM_NOT_FOUND (546) for a note that is not a configuration document (form
// other than "NOLVAConfig" byte for byte, or no "$NOLVADBID"), else 0.
KRVSTATUS ReadConfigDocument(DBHANDLE configDb, NOTEID noteId, CNOLVAConfigInfo& config);

// A document that names a database but cannot be read as its configuration.
struct NolvaConfigDamage {
  NOTEID noteId = 0;
  CKRVString databasePath;  // normalised, as ConfiguredDatabasePath gives it
  CKRVString reason;        // what is wrong, as a message text
};
// For a note ReadConfigDocument refused with 546: true with what is wrong when the note
// names a database (it was meant as that database's configuration), else false.
bool DescribeConfigDamage(DBHANDLE configDb, NOTEID noteId, NolvaConfigDamage& damage);

// The normalised database path a document's server and path items name (server shortened
// to its abbreviated name): the key by which a configuration is found.
CKRVString ConfiguredDatabasePath(const char* server, const char* path);

// Whether a stored setting is exactly the product's "Yes" or "No".
bool IsYesText(const char* text);
bool IsNoText(const char* text);

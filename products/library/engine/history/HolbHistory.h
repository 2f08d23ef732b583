// CHolbHistory: the copy-history log of the library manager. Every element copied or
// pasted into a database, and every group object created or edited, is recorded as a
// document in a log database named in the settings; without one nothing is recorded.
#pragma once
#include <functional>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"

class CHOLBDatabase;

// Where the log's path is kept, and the template a new log is made from.
constexpr char HOLB_KEY_HISTORY_LOG[] = "LibHistoryLog";
constexpr char HOLB_HISTORY_TEMPLATE[] = "vezezed.izi";

// Entry bits of the library manager on top of the note set's own.
enum : uint32_t {
  HOLB_ENTRY_COPIED = 0x4,        // copied into the current target in this run
  HOLB_ENTRY_GROUP_MEMBER = 0x8,  // copied as a member of a marked group object
  HOLB_ENTRY_DELETED = 0x20,      // its note deleted (the set keeps the entry)
};

// Entries of a clipboard note's "$LIBSource" list, then what a paste appends to it.
enum HolbSourceEntry : size_t {
  HOLB_SOURCE_KIND_LABEL,
  HOLB_SOURCE_LABEL,
  HOLB_SOURCE_UNID,
  HOLB_SOURCE_TITLE,
  HOLB_SOURCE_SERVER,
  HOLB_SOURCE_FILE,
  HOLB_SOURCE_TEMPLATE,
  HOLB_SOURCE_REPLICA_ID,
  HOLB_SOURCE_GROUP_NAME,
  HOLB_SOURCE_CLASS_KEPT,
  HOLB_SOURCE_NEW_UNID,
  HOLB_SOURCE_ENTRY_COUNT
};

// An element a direct copy took from a library, as the pane that copied it names it.
struct HolbCopiedElement {
  CHOLBDatabase* library = nullptr;
  const CKRVNoteSetNode* entry = nullptr;
  CKRVString groupObjectName;  // with HOLB_ENTRY_GROUP_MEMBER on the entry
  bool isGroupObject = false;  // a group object's own node: nothing is recorded
};

class CHolbHistory {
 public:
  // Asks the title of a new log, preset with the default; false when cancelled.
  using TitlePrompt = std::function<bool(CKRVString* title)>;

  CHolbHistory();
  virtual ~CHolbHistory() = default;
  CHolbHistory(const CHolbHistory&) = delete;
  CHolbHistory& operator=(const CHolbHistory&) = delete;

  // Choosing the log. Open: the one the settings name. SetLog: another one (created on
  // request when missing) or, with an empty path, none; a log that fails leaves the
  // previous one in use.
  KRVSTATUS Open();
  KRVSTATUS SetLog(const CKRVString& path);

  // Recording: nothing while no log is open; else the status of saving the document.
  KRVSTATUS WriteCopyDocument(const HolbCopiedElement& element, CHOLBDatabase& target);
  KRVSTATUS WritePasteDocument(CKRVNoteSet& target, const std::vector<CKRVString>& source);
  KRVSTATUS WriteGroupObjectDocument(NOTEHANDLE document, CHOLBDatabase& database,
                                     const std::vector<CKRVString>& members, const CKRVString& name, bool edited);
  // A new document of the log with its action ("Created" or "Edited") completed by
  // WriteGroupObjectDocument; nothing while no log is open. The first failing status.
  KRVSTATUS RecordGroupObject(CHOLBDatabase& database, const std::vector<CKRVString>& members,
                              const CKRVString& name, bool edited);

  DBHANDLE GetLog() const { return m_log.handle; }
  const CKRVString& GetPath() const { return m_path; }
  TitlePrompt askTitle;

 private:
  void UseLog(DBHANDLE log, const CKRVString& path);
  KRVSTATUS CreateLog(const CKRVString& path, DBHANDLE* log);
  KRVSTATUS SaveDocument(const std::vector<std::pair<const char*, CKRVString>>& items);

  CINAPDbHandle m_log;
  CKRVString m_path;
};

// The source-control engine of one session, export call or hook: the user it acts for
// (set by the designer plug-in's thread, read by the operations) and the configuration
// cache, and the context that owns it with the databases source control never manages.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/state/CommentRequest.h"
#include "engine/version/VersionOptions.h"

class HostProgress;

class SourceControlEngine {
 public:
  SourceControlEngine();

  // The stored user name, under the lock; GetUserName answers the platform's current user
  // while the stored name is empty.
  void SetUserName(const CKRVString& name);
  CKRVString GetUserName() const;

  // While it lives, GetUserName answers `name` on the calling thread only, so that the
  // hook's concurrent handlings each act for their own user; scopes nest.
  class ActingUser {
   public:
    ActingUser(const SourceControlEngine& engine, const CKRVString& name);
    ~ActingUser();
    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;

   private:
    const CKRVString m_name;
    const SourceControlEngine* m_previousEngine;
    const CKRVString* m_previousName;
  };

  DbConfigCache& Cache() { return *m_cache; }

  // The state operations for the user GetUserName answers.
  KRVSTATUS ClassifyOwner(const CKRVString& owner, int* status) const;
  KRVSTATUS WriteOwnerItems(NOTEHANDLE note, int wanted, uint32_t flags) const;
  KRVSTATUS RequireCheckedOutByMe(NOTEHANDLE note, bool quiet) const;

  // Check out, check in and undo check-out of one element and of a set (a note-id table;
  // one comment for the set, each element's failure reported at level 2). Option words
  // as in OperationOptions.h; check-in's word and undo's answers carry across a set.
  KRVSTATUS CheckOutNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, const std::vector<NolvaIssue>* issues,
                         uint32_t options);
  KRVSTATUS CheckOutElement(DBHANDLE db, NOTEHANDLE note, CKRVString* comment, const std::vector<NolvaIssue>* issues,
                            uint32_t options);
  KRVSTATUS CheckOutRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment);
  KRVSTATUS CheckInNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, const std::vector<NolvaIssue>* issues,
                        uint32_t* options, LogDbContext* log);
  KRVSTATUS CheckInRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment);
  KRVSTATUS RevertCheckOut(DBHANDLE db, NOTEID noteId, HUIVALUE* firstAnswer, HUIVALUE* secondAnswer,
                           LogDbContext* log);
  KRVSTATUS RevertCheckOuts(DBHANDLE db, DHANDLE noteIds);

  // Grab (take an element whoever holds it) and delete (with a deletion entry).
  KRVSTATUS GrabRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment);
  KRVSTATUS GrabNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, uint32_t options, HUIVALUE* answer,
                     LogDbContext* log);
  KRVSTATUS DeleteRivov(DBHANDLE db, DHANDLE noteIds, CKRVString* comment);
  KRVSTATUS DeleteNote(DBHANDLE db, NOTEID noteId, CKRVString* comment, uint32_t options, LogDbContext* log);

  // The work of the recover and history dialogs once an entry is chosen: a deletion entry
  // restored as an element again (its universal id kept), and an element rolled back to an
  // entry of its history (its check-out time kept, re-signed, saved with force).
  KRVSTATUS RecoverFromEntry(const LogDbContext& log, NOTEID logNoteId);
  KRVSTATUS RollBackToEntry(const LogDbContext& log, NOTEID noteId, NOTEID logNoteId);

  // Make version (option and interface words as in VersionOptions.h): refused while an
  // element is checked out; the copy in a version document, then a label entry for every
  // manageable element (one never logged gets its history entry first).
  KRVSTATUS MakeVersion(DBHANDLE db, const CKRVString& label, const CKRVString& comment, uint32_t optionWord,
                        uint32_t uiWord);
  bool AllCheckedIn(DBHANDLE db);
  // The version dialog (interface bit 0x001), installed by the module that has it: shown
  // the database's configuration with the latest version's numbers and label as its
  // current ones, edits the options and sets the numbers of the version (they come in as
  // the latest ones); anything but 0 cancels the version.
  using VersionDialog =
      std::function<KRVSTATUS(DBHANDLE db, const CNOLVAConfigInfo& config, NolvaVersionOptions& options)>;
  void SetVersionDialog(VersionDialog dialog) { m_versionDialog = std::move(dialog); }
  KRVSTATUS LabelElement(DBHANDLE db, NOTEID noteId, const LogDbContext& log, const CKRVString& comment,
                         const NolvaVersionOptions& options, HostProgress* progress);

 private:
  // The version comment: asked through the dialog when the interface word allows it.
  KRVSTATUS AskVersionComment(DBHANDLE db, bool forced, uint32_t uiWord, CKRVString* comment);
  // The database's configuration from the cache (a configuration database that cannot be
  // used is reported), and the issue settings of its cache entry refreshed first
  // (STATUS_NOT_FOUND when the entry has none).
  KRVSTATUS Config(DBHANDLE db, NolvaDbConfigPtr& config);
  KRVSTATUS TakeIssueSettings(DBHANDLE db, CommentRequest& request);
  // The start of a set operation: the permission for `action` (refused: reported, 101737)
  // and the set's request: its options, comment and whether an issue is required.
  KRVSTATUS StartSet(DBHANDLE db, uint32_t action, uint32_t forceSelector, const CKRVString& comment,
                     CommentRequest& request);
  // Check-in's decision for an element that did not change: log it or not, or 101679.
  KRVSTATUS DecideUnchanged(NOTEHANDLE note, uint32_t* options, bool* log);
  // Check-in's entry in the log: its comment asked or checked, and the entry written.
  KRVSTATUS LogCheckIn(DBHANDLE db, NOTEHANDLE note, CKRVString* comment, CommentRequest& request,
                       uint32_t* options, const INolvaDbConfig& config, LogDbContext* log);
  // The end of a check-in: the element kept checked out, or its state cleared.
  KRVSTATUS FinishCheckIn(DBHANDLE db, CINAPNoteHandle& element, bool keepCheckedOut, const INolvaDbConfig& config);

  VersionDialog m_versionDialog;
  mutable std::mutex m_lock;
  CKRVString m_userName;
  std::unique_ptr<DbConfigCache> m_cache;
};

class SourceControlContext {
 public:
  // Builds the engine and the never-managed list; Close frees both.
  void Open();
  void Close();

  SourceControlEngine* Engine() const { return m_engine.get(); }
  const std::vector<CKRVString>& NeverManaged() const { return m_neverManaged; }

 private:
  std::unique_ptr<SourceControlEngine> m_engine;
  std::vector<CKRVString> m_neverManaged;
};

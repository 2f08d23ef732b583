// CDBLinkCheck: one link check over one database: opens (or makes) the report database,
// walks the design notes and the selected documents, runs each note's checks in their
// fixed order and writes every result, then the documents that close the run.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "design/notesets/NoteSet.h"
#include "records/LinkCheckRun.h"
#include "report/LinkReportWriter.h"

// What a run walks and how (the last argument of Run).
enum RunFlags : uint32_t {
  RUN_DOCUMENTS = 0x1,
  RUN_DESIGN = 0x2,
  RUN_BY_VIEW = 0x4,  // the scripted entry's selection text names a view
  RUN_NO_PROGRESS = 0x8,
};

// The report template and the settings the run reads.
constexpr char LINK_REPORT_TEMPLATE[] = "vezezed.izi";
constexpr char QUESSEL_SECTION[] = "Quessel";
// Network time-out when "URLTimeOut" is not set, in milliseconds.
constexpr uint32_t URL_TIMEOUT_DEFAULT_MS = 20000;

// How the entries load the checked database's design notes: by search, so that a check
// reads its database and adds no index view to it.
constexpr uint16_t CHECKED_DESIGN_LOAD_FLAGS = NOTESET_BY_SEARCH;

typedef std::array<uint8_t, 16> UnidValue;

class CDBLinkCheck {
 public:
  CDBLinkCheck(DBHANDLE checked, const CKRVNoteSet* designs);
  virtual ~CDBLinkCheck() = default;
  CDBLinkCheck(const CDBLinkCheck&) = delete;
  CDBLinkCheck& operator=(const CDBLinkCheck&) = delete;

  // Opens the report database by path, making it from the template when it does not
  // exist; a directory is refused with MSG_QUESSEL_REPORT_IS_DIRECTORY.
  virtual KRVSTATUS OpenReportDatabase(const char* reportPath, const char* reportTitle);
  // The whole run. Failures before the walks are answered as they are; then 0, or
  // STATUS_STOPPED for a stopped run, a walk's failure, or the first report document that
  // could not be written.
  KRVSTATUS Run(const char* reportPath, const char* reportTitle, DHANDLE compiledFormula, const char* viewName,
                uint32_t runFlags);
  // The checks of one note; 0, or the non-zero answer of a stop request.
  KRVSTATUS CheckNote(NOTEID noteId);
  // Queues the probes of the note's URLs for the run's workers.
  void PrefetchNote(NOTEID noteId);

  DBHANDLE database;                // not owned
  const CKRVNoteSet* designRivov;   // not owned
  HUIVALUE progress = 0;
  LinkReportWriter writer;
  uint32_t options = 0;
  uint32_t problemRivov = 0;  // notes with results written, plus the agent-data document
  uint32_t urlTimeout = 0;
  std::vector<UnidValue> agentDataIds;

 protected:
  // The end of every open step: a failure closes what it opened, a directory is closed and
  // refused, and an opened database becomes the writer's.
  KRVSTATUS KeepReportDatabase(KRVSTATUS status, DBHANDLE report);

 private:
  // The steps of Run.
  KRVSTATUS CountNotes(DHANDLE formula, const char* viewName, uint32_t runFlags, uint32_t* total);
  void OpenProgress(uint32_t total);
  KRVSTATUS WalkNotes(DHANDLE formula, const char* viewName, uint32_t runFlags);
  KRVSTATUS CollectAgentData();
  KRVSTATUS Finish(KRVSTATUS walkStatus);
  NoteCheckContext NewContext(NOTEID noteId) const;
  // The phases of CheckNote after the links; the first stop answer, else 0.
  KRVSTATUS CheckFieldPhases(NoteCheckContext& context, bool* wrote);
  void CheckFormEvaluation(NoteCheckContext& context, LinkCheckResultList& results) const;
  void CheckParent(const NoteCheckContext& context, LinkCheckResultList& results) const;
  // Writes a phase's results and empties the list; whether it wrote any.
  bool WritePhase(uint32_t testName, LinkCheckResultList& results, const NoteCheckContext& context);
  // The host's answer to "stop?"; a stop is kept for the end of the run.
  KRVSTATUS AskStop();

  uint32_t m_urlConcurrency = 1;  // the "URLConcurrency" setting
  std::unique_ptr<LinkCheckRun> m_run;
  KRVSTATUS m_stopped = 0;
  KRVSTATUS m_writeFailure = 0;
  bool m_reportBatch = false;  // the report's saves are committed some at a time
};

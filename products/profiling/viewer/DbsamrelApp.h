// CDbsamrelApp: the viewer library's application object and its run control. Each
// invocation starts a profiling run on a database, finalises the active run and shows its
// results, or shows a snapshot file. It reaches the hook only through the control channel:
// the run mutex, and messages put on the hook's queue.
#pragma once
#include <memory>
#include <string>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "rivov/queue.h"
#include "viewer/ProfileResultsDialog.h"

// Names of the control channel, the hook's side of it being the same.
constexpr char SAMREL_CONTROL_QUEUE[] = "MQ$QXPROFILER_Q";
constexpr char16_t SAMREL_RUN_MUTEX[] = u"QXPROFILER_MUTEX";
// Every message is put with this length; its text and NUL must fit in it.
constexpr uint16_t SAMREL_MESSAGE_LENGTH = 254;
// The snapshot a finalised run writes, in the report folder ([Samrel] "ReportPath").
constexpr char SAMREL_REPORT_PATH_KEY[] = "ReportPath";
constexpr char SAMREL_REPORT_FILE[] = "report.qvf";
// How long the end of a finalised run is awaited before the user is asked, and the poll.
constexpr int SAMREL_FINALIZE_WAIT_MS = 30000;
constexpr int SAMREL_FINALIZE_POLL_MS = 100;

class CDbsamrelApp : public CWinApp {
 public:
  CDbsamrelApp();
  ~CDbsamrelApp() override;

  // One invocation on the path text (LMBCS): a snapshot, or a database to profile.
  void Perform(const char* path);

  // The results window, made on first use and kept for the library's life.
  CProfileResultsDialog& Results();
  const CKRVString& GetReportPath() const { return m_reportPath; }
  // Shortens the wait before the user is asked (tests).
  void SetFinalizeWait(int milliseconds) { m_finalizeWaitMs = milliseconds; }

 private:
  void PerformOnDatabase(DBHANDLE db);
  void FinalizeRun();
  void StartRun(DBHANDLE db);
  void ShowResults(const CKRVString& path);
  // Waits until the run mutex is gone; false when the user stopped waiting.
  bool WaitForRunEnd();
  // Puts one message, NUL padded to the fixed length; false when it was not put.
  bool Put(const std::string& message);

  MQHANDLE m_queue = 0;
  CKRVString m_reportPath;
  std::unique_ptr<CProfileResultsDialog> m_results;
  int m_finalizeWaitMs = SAMREL_FINALIZE_WAIT_MS;
};

// Whether the run mutex exists (a profiling run is active).
bool SamrelRunActive();
// The report folder joined with SAMREL_REPORT_FILE by a backslash.
CKRVString SamrelReportPath();

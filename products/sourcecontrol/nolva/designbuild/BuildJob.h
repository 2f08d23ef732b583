// A background design-build job (signing, design refresh, compiling): its own handle on the
// caller's database, taken before the export returns so that the caller may close its own
// at once, and the worker thread that runs it on a platform thread of its own, reports on
// the caller's queue, ends with one QUIT record and frees the job on every path.
#pragma once
#include <memory>
#include <string>

#include "core/messages/MessageTable.h"
#include "nolva/designbuild/BuildQueue.h"
#include "rivov/types.h"

class CBuildJob {
 public:
  CBuildJob(DBHANDLE callerDb, const char* queueName);
  virtual ~CBuildJob();
  CBuildJob(const CBuildJob&) = delete;
  CBuildJob& operator=(const CBuildJob&) = delete;

  // The worker's whole life: thread set-up, queue, work, QUIT, tear-down. The module state
  // and its services are the ones the starting export set up: entering the module again
  // here would rebuild its message map under the other threads.
  void Work();

 protected:
  // The job's work on the worker's database; its records go to `queue`.
  virtual void Run(DBHANDLE db, CBuildQueue& queue) = 0;
  virtual const char* QuitText() const = 0;
  // A failing thread set-up or queue open, reported where the job says (silent by default).
  virtual void ReportStartFailure(KRVSTATUS status) const {}

 private:
  void CloseDatabase();

  std::string m_queueName;
  DBHANDLE m_db = NULLHANDLE;
  KRVSTATUS m_reopenStatus = 0;
};

// Starts `job` on a new worker thread, which owns it from then on; 0, or MSG_OUT_OF_MEMORY
// when no thread could be started (the job is then freed).
KRVSTATUS StartBuildWorker(std::unique_ptr<CBuildJob> job);

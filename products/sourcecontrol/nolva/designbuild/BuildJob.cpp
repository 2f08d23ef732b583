// The worker threads of the design-build jobs.
#include "nolva/designbuild/BuildJob.h"

#include "core/messages/FrameworkMessageIds.h"
#include "processthreadsapi.h"
#include "rivov/db.h"
#include "rivov/runtime.h"

namespace {

DWORD WINAPI BuildWorkerMain(LPVOID parameter) {
  std::unique_ptr<CBuildJob> job(static_cast<CBuildJob*>(parameter));
  job->Work();
  return 0;
}

}  // namespace

CBuildJob::CBuildJob(DBHANDLE callerDb, const char* queueName)
    : m_queueName(queueName ? queueName : ""), m_reopenStatus(DbOpenForWorker(callerDb, &m_db)) {}

CBuildJob::~CBuildJob() { CloseDatabase(); }

void CBuildJob::CloseDatabase() {
  if (m_db) DbClose(m_db);
  m_db = NULLHANDLE;
}

void CBuildJob::Work() {
  if (const STATUS status = ThreadInit()) {
    ReportStartFailure(status);
    return;
  }
  {
    CBuildQueue queue;
    if (const KRVSTATUS status = queue.Open(m_queueName.c_str())) {
      ReportStartFailure(status);
    } else {
      if (m_reopenStatus) queue.SendError(m_reopenStatus);
      else Run(m_db, queue);
      CloseDatabase();
      queue.Send(BuildRecord::kQuit, QuitText());
    }
  }
  CloseDatabase();
  ThreadTerminate();
}

KRVSTATUS StartBuildWorker(std::unique_ptr<CBuildJob> job) {
  CBuildJob* owned = job.release();
  HANDLE thread = CreateThread(nullptr, 0, BuildWorkerMain, owned, 0, nullptr);
  if (!thread) {
    delete owned;
    return MSG_OUT_OF_MEMORY;
  }
  CloseHandle(thread);
  return 0;
}

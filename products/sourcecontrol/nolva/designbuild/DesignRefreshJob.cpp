// Design refresh with its messages on the refreshing thread's queue.
#include "nolva/designbuild/DesignRefreshJob.h"

#include <cstdio>
#include <memory>
#include <string>

#include "nolva/designbuild/BuildJob.h"
#include "rivov/db.h"

namespace {

// The refresh's work once a queue is set for this thread: the server reported first, a
// failure printed and sent once.
KRVSTATUS RefreshWithRecords(const char* server, DBHANDLE db, uint32_t flags) {
  // A null server becomes an empty string here, because the name goes to printf's %s, which must
  // not get a null pointer.
  const char* name = server ? server : "";
  std::printf("\nINFO: Server: %s", name);
  SendRefreshRecord(BuildRecord::kGeneric, name);
  // The callback puts each message of the refresh on the same thread queue as the two records sent
  // here. A failure does not return at once, so the flush below runs on both paths.
  const STATUS status = DesignRefresh(name, db, flags, nullptr, SendDesignRefreshMessage);
  if (status) {
    const CStatusText text(status);
    std::printf("\nError:  %s", text.Get());
    SendRefreshRecord(BuildRecord::kError, text.Get());
  }
  // The printed lines begin with a newline rather than end with one, so the last one could
  // otherwise linger in the output buffer.
  std::fflush(stdout);
  return status;
}

class CDesignRefreshJob : public CBuildJob {
 public:
  // The server name is copied into a string, so the job does not depend on the caller's buffer
  // after the start returns.
  CDesignRefreshJob(const char* server, DBHANDLE db, uint32_t flags, const char* queueName)
      : CBuildJob(db, queueName), m_server(server ? server : ""), m_flags(flags) {}

 protected:
  void Run(DBHANDLE db, CBuildQueue& queue) override {
    // SendRefreshRecord takes no queue argument, so the scope has to be set before the refresh and
    // outlive it.
    CRefreshQueueScope scope(queue.GetHandle());
    RefreshWithRecords(m_server.c_str(), db, m_flags);
  }
  const char* QuitText() const override { return BuildQuitText::kRefresh; }

 private:
  std::string m_server;
  uint32_t m_flags;
};

}  // namespace

KRVSTATUS RefreshDesign(const char* server, DBHANDLE db, uint32_t flags) {
  return RefreshWithRecords(server, db, flags);
}

KRVSTATUS StartDesignRefreshJob(const char* server, DBHANDLE db, uint32_t flags, const char* queueName) {
  return StartBuildWorker(std::make_unique<CDesignRefreshJob>(server, db, flags, queueName));
}

STATUS SendDesignRefreshMessage(const char* text, void*) {
  SendRefreshRecord(BuildRecord::kGeneric, text);
  return NOERROR;
}

// The design-build exports' frame: module state and services, then the job.
#include "nolva/designbuild/DesignBuildExports.h"

#include "core/entry/EntryScope.h"
#include "language/services/RewriteServices.h"
#include "nolva/designbuild/CompileJob.h"
#include "nolva/designbuild/DesignRefreshJob.h"
#include "nolva/designbuild/SignJob.h"

// CEntryScope is a local in these wrappers, so it is still in place while the return expression
// runs and ends only after the status has been computed. For a background start it covers just the
// start on this thread, not the job that follows.
KRVSTATUS DesignBuildSign(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since,
                          const char* signer, const char* queueName) {
  CEntryScope entry(InstallRewriteServices);
  return StartSignJob(db, context, options, since, signer, queueName);
}

KRVSTATUS DesignBuildSignElement(DBHANDLE db, const void* context, uint32_t options, const char* signer,
                                 const char* name, const char* queueName) {
  CEntryScope entry(InstallRewriteServices);
  return SignDesignElement(db, context, options, signer, name, queueName);
}

KRVSTATUS DesignBuildRefresh(const char* server, DBHANDLE db, uint32_t flags) {
  CEntryScope entry(InstallRewriteServices);
  return RefreshDesign(server, db, flags);
}

KRVSTATUS DesignBuildRefreshInBackground(const char* server, DBHANDLE db, uint32_t flags, const char* queueName) {
  CEntryScope entry(InstallRewriteServices);
  return StartDesignRefreshJob(server, db, flags, queueName);
}

KRVSTATUS DesignBuildCompile(DBHANDLE db, uint32_t sinceLow, uint32_t sinceHigh, const char* exclusions,
                             const char* queueName, uint32_t options, bool inBackground) {
  CEntryScope entry(InstallRewriteServices);
  // The two halves fill the time's words in the order given: sinceLow = 1 and sinceHigh = 2 become
  // {{1, 2}}. Swapping them would name a different moment.
  const TIMEDATE since{{sinceLow, sinceHigh}};
  // Both calls take the same arguments, so the flag decides only where the compile runs.
  return inBackground ? StartCompileJob(db, since, exclusions, queueName, options)
                      : CompileDesign(db, since, exclusions, queueName, options);
}

// This one opens no entry scope; it only forwards the text to the calling thread's refresh queue.
STATUS DesignBuildRefreshMessage(const char* text, void* unused) { return SendDesignRefreshMessage(text, unused); }

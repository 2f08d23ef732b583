// The entry points: a session per call, NoteCompareRunning set while it is built and run,
// and every pair deleted before the session goes.
#include "compare/session/CompareEntryPoints.h"

#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/options/CompareOptions.h"
#include "core/messages/FrameworkMessageIds.h"

KRVSTATUS InteractiveResult(KRVSTATUS built, uint32_t flags, bool merged) {
  if (built) return built;
  return (flags & SESSION_FLAG_REPORT_MERGED) && merged ? MSG_ITEMS_MERGED : 0;
}

KRVSTATUS CompareRivovInteractive(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t flags, const char* leftCaption,
                                  const char* rightCaption) {
  bool merged = false;
  KRVSTATUS built = 0;
  // A nested comparison gives the outer session back the value it found.
  const uint8_t outerRunning = NoteCompareRunning;
  {
    CDIFFParentTree session;
    session.Initialize(true);
    NoteCompareRunning = 1;
    built = session.BuildRootPair(leftNote, rightNote, flags, leftCaption, rightCaption);
    if (!built) session.RunMainDialog();
    session.DeleteNode(TVI_ROOT);
    merged = session.m_merged != 0;
  }
  NoteCompareRunning = outerRunning;
  return InteractiveResult(built, flags, merged);
}

KRVSTATUS CompareRivovToReport(NOTEHANDLE leftNote, NOTEHANDLE rightNote, NOTEHANDLE reportNote, const char* itemName,
                               const char* leftCaption, const char* rightCaption) {
  KRVSTATUS status = 0;
  {
    CDIFFParentTree session;
    session.Initialize(false);
    NoteCompareRunning = 1;
    session.BuildRootPair(leftNote, rightNote, 1, leftCaption, rightCaption);
    // The run's options last for the run only: a later report of the module that does not
    // load the options would otherwise leave its documents unsaved.
    CompareOptions& options = GetCompareOptions();
    const uint32_t userOptions = options.m_reportOptions;
    options.m_reportOptions = (userOptions & ~REPORT_RUN_OPTIONS_CLEARED) | REPORT_RUN_OPTIONS_SET;
    status = WriteSessionReport(session, reportNote, itemName);
    options.m_reportOptions = userOptions;
    session.DeleteNode(TVI_ROOT);
  }
  NoteCompareRunning = 0;
  return status;
}

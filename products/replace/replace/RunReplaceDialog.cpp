// The decision function: Replace All without a window, the replace window otherwise.
#include "replace/RunReplaceDialog.h"

#include "core/messages/FrameworkMessageIds.h"
#include "match/MatchSegments.h"
#include "replace/DAXRNReplaceDialog.h"
#include "replace/PartWriter.h"
#include "richtext/rewrite/TextRewrite.h"
#include "run/SearchRun.h"

KRVSTATUS RunReplaceDialog(int32_t kind, const CKRVString& text, MatchSegmentList& segments, SearchRun* run,
                           uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path) {
  if (run->mode == SEARCH_MODE_REPLACE_ALL) {
    if (flags & REWRITE_FIND_ONLY) return 0;
    for (MatchSegment& segment : segments.segments)
      if (segment.isMatch) segment.marked = 1;
    return WriteResult(ReplacePart{kind, flags, &segments, run, out, path}, false).result;
  }
  CDAXRNReplaceDialog window(kind, text, segments, run, flags, out, path);
  // A window that cannot open leaves the part unwritten, as a failure the engine reports.
  if (window.DoModal() == -1) return MSG_ENTRY_NOT_FOUND;
  return window.GetResult();
}

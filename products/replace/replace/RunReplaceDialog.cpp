// The Replace All half of the decision function.
#include "replace/RunReplaceDialog.h"

#include "core/messages/FrameworkMessageIds.h"
#include "match/MatchSegments.h"
#include "replace/PartWriter.h"
#include "richtext/rewrite/TextRewrite.h"
#include "run/SearchRun.h"

KRVSTATUS RunReplaceDialog(int32_t kind, const CKRVString&, MatchSegmentList& segments, SearchRun* run,
                           uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path) {
  if (run->mode != SEARCH_MODE_REPLACE_ALL) return MSG_ENTRY_NOT_FOUND;
  if (flags & REWRITE_FIND_ONLY) return 0;
  for (MatchSegment& segment : segments.segments)
    if (segment.isMatch) segment.marked = 1;
  return WriteResult(ReplacePart{kind, flags, &segments, run, out, path}, false).result;
}

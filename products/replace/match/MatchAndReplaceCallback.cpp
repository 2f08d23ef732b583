// The part's way through the callback: the user break, the item filter, the recompile
// handshake, the working text, then chunk by chunk the matches, the decision and the log.
// Object code is dropped when it is the note's first part (a note without "$HideInfo") or
// the first to come after a changed script source, so no changed script keeps the code
// of its old source: the note's compilation, or the platform when it next needs the code,
// makes it afresh.
#include "match/MatchAndReplaceCallback.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/settings/CommaList.h"
#include "match/ItemTooLarge.h"
#include "match/MatchSegments.h"
#include "match/WorkingText.h"
#include "messages/DaxrMessageIds.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "run/LocationLog.h"
#include "run/SearchRun.h"

namespace {

// The location code of an item entry, the level under the note that the item filter reads.
constexpr int32_t kItemLocation = 6;
constexpr size_t kItemLevel = 1;

// The part and where its new bytes go.
struct PartContext : TextPartInput {
  CKRVGrowBuffer* out;
};

// A part under an item the filter leaves out: the item level has no name, or is an item not listed.
bool FilteredOut(const CKRVLocationPath* path, const SearchRun& run) {
  if (run.itemFilter.empty() || !path || path->GetDepth() <= kItemLevel) return false;
  const LocationEntry& entry = path->GetEntry(kItemLevel);
  if (entry.name.IsEmpty()) return true;
  return entry.code == kItemLocation && !FindInList(run.itemFilter, entry.name);
}


void LogStatusText(CKRVLocationPath* path, uint32_t logFlags, KRVSTATUS status) {
  char text[MESSAGE_TEXT_BUFFER];
  if (LoadMessageText(status, text, sizeof text) == 0) LogAtLocation(path, logFlags, text);
}

// "Found n.  Manually edited." or "Found n.  Replaced m."; whether the chunk changed the part.
bool LogChunkResult(const PartContext& part, int32_t found) {
  const SearchRun& run = *part.run;
  if (run.handEdited) {
    LogMessageAtLocation(part.path, SEARCH_LOG_HAND_EDITED, MSG_DAXR_FOUND_EDITED, found);
    return true;
  }
  LogMessageAtLocation(part.path, 0, MSG_DAXR_FOUND_REPLACED, found, run.replacedInChunk);
  return run.replacedInChunk > 0 && run.mode != SEARCH_MODE_FIND_ALL;
}

// The run's flags and log after the decision function's answer; the answer the chunk ends with.
KRVSTATUS TakeDecision(const PartContext& part, int32_t found, KRVSTATUS result, bool* changed) {
  SearchRun& run = *part.run;
  switch (result) {
    case 0:
      *changed = LogChunkResult(part, found);
      return 0;
    case MSG_DAXR_SKIPPED_SAVED:
      run.noteChanged = 1;
      run.skipRestOfNote = 1;
      *changed = LogChunkResult(part, found);
      LogMessageAtLocation(part.path, SEARCH_LOG_REST_SKIPPED, MSG_DAXR_REST_SKIPPED);
      return 0;
    case MSG_DAXR_SKIPPED_NOT_SAVED:
      run.skipRestOfNote = 1;
      run.noteChanged = 0;
      run.replacedOnNote = run.replacedInChunk = 0;
      LogMessageAtLocation(part.path, SEARCH_LOG_REST_SKIPPED, MSG_DAXR_REST_ABANDONED);
      return 0;
    default:
      run.replacedOnNote = run.replacedInChunk = 0;
      if (IsItemFull(result)) return result;  // reported with the item's name on the way out
      LogStatusText(part.path, 0, result);
      return result | STATUS_REPORTED_BIT;
  }
}

// An unchanged chunk: the part's own bytes for a converted text (its only chunk), else the
// chunk's bytes; nothing when the whole part is put back afterwards.
KRVSTATUS WriteChunkUnchanged(const PartContext& part, const WorkingText& working, const char* chunk,
                              uint16_t length, bool partFindOnly) {
  if (partFindOnly) return 0;
  if (working.converted) return part.out->AppendBytes(part.bytes, part.length);
  return part.out->AppendBytes(chunk, length);
}

KRVSTATUS SearchChunk(const PartContext& part, const WorkingText& working, const char* chunk, uint16_t length,
                      bool partFindOnly, bool* changed) {
  SearchRun& run = *part.run;
  MatchSegmentList segments;
  BuildMatchSegments(&segments, chunk, length, run);
  const int32_t found = segments.matchCount;
  run.foundOnNote += found;
  run.foundInChunk = found;
  KRVSTATUS status = 0;
  if (found == 0 || run.skipRestOfNote) {
    status = WriteChunkUnchanged(part, working, chunk, length, partFindOnly);
  } else if (run.mode == SEARCH_MODE_FIND_ALL) {
    status = WriteChunkUnchanged(part, working, chunk, length, partFindOnly);
    if (status == 0) status = TakeDecision(part, found, 0, changed);
  } else {
    const uint32_t flags = partFindOnly ? part.flags | REWRITE_FIND_ONLY : part.flags;
    const KRVSTATUS result = run.decision(part.kind, CKRVString(chunk, length), segments, &run, flags, part.out,
                                          part.path);
    status = TakeDecision(part, found, result, changed);
  }
  run.replacedOnNote += run.replacedInChunk;
  run.foundInChunk = run.replacedInChunk = run.handEdited = 0;
  return status;
}

// The chunks in order. A converted text in more than one chunk cannot be written back a
// piece at a time: it is searched find-only and put back whole.
KRVSTATUS SearchWorkingText(const PartContext& part, const WorkingText& working, bool* changed) {
  const uint32_t total = static_cast<uint32_t>(working.text.size());
  const bool partFindOnly = working.converted && total > WORKING_CHUNK_LIMIT;
  const uint16_t start = part.out->GetUsed();
  KRVSTATUS status = 0;
  for (uint32_t offset = 0; offset < total && status == 0;) {
    const uint32_t length = NextChunkLength(working.text, offset);
    bool chunkChanged = false;
    status = SearchChunk(part, working, working.text.data() + offset, static_cast<uint16_t>(length), partFindOnly,
                         &chunkChanged);
    *changed = *changed || chunkChanged;
    offset += length;
  }
  if (status || !partFindOnly) return status;
  part.out->SetUsed(start);
  return part.out->AppendBytes(part.bytes, part.length);
}

// The run's flags after a part: a changed part changes the note; a changed script source
// has the next object code offered dropped, whatever parts (its closing NUL, the end of
// its hotspot, other items) come between.
void NoteOutcome(const PartContext& part, bool changed) {
  SearchRun& run = *part.run;
  if (!changed) return;
  run.noteChanged = 1;
  if (part.kind == TEXT_PART_SCRIPT) run.objectCodePending = 1;
}

KRVSTATUS SearchPart(const PartContext& part) {
  WorkingText working;
  if (KRVSTATUS status = PrepareWorkingText(part, &working)) return status;
  if (working.unreadable) {
    LogStatusText(part.path, 0, working.unreadable);
    return part.out->AppendBytes(part.bytes, part.length);
  }
  PartContext searched = part;  // without a dropped last 0
  if (working.droppedNul) --searched.length;
  bool changed = false;
  KRVSTATUS status = working.text.empty() ? part.out->AppendBytes(searched.bytes, searched.length)
                                          : SearchWorkingText(searched, working, &changed);
  NoteOutcome(part, changed);
  if (status == 0 && working.droppedNul) status = part.out->AppendZeros(1);
  return status;
}

// A part that grew its item past the size an item can hold: said once, naming the item,
// and the note's replacements forgotten.
KRVSTATUS ReportItemTooLarge(CKRVLocationPath* path, SearchRun* run) {
  LogAtLocation(path, 0, ItemTooLargeText(path).GetText());
  run->replacedOnNote = run->replacedInChunk = 0;
  return MSG_DAXR_ITEM_TOO_LARGE | STATUS_REPORTED_BIT;
}

KRVSTATUS TakePart(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                   CKRVLocationPath* path, SearchRun* run) {
  if (run->userBreakCheck) {
    if (KRVSTATUS status = run->userBreakCheck()) return status;
  }
  const PartContext part{{kind, static_cast<const uint8_t*>(text), length, flags, path, run}, out};
  if (FilteredOut(path, *run)) return out->AppendBytes(text, length);
  const bool dropFirst = run->dropNextObjectCode != 0;
  run->dropNextObjectCode = 0;
  if (kind == TEXT_PART_OBJECT_CODE) {
    const bool drop = dropFirst || run->objectCodePending;
    run->objectCodePending = 0;
    return drop ? MSG_REMOVE_ITEM : out->AppendBytes(text, length);
  }
  if (length == 0 && kind != TEXT_PART_JAVA_CODE) return 0;
  return SearchPart(part);
}

}  // namespace

KRVSTATUS MatchAndReplaceCallback(int32_t kind, const void* text, uint16_t length, uint32_t flags,
                                  CKRVGrowBuffer* out, CKRVLocationPath* path, void* userData) {
  SearchRun* run = static_cast<SearchRun*>(userData);
  const KRVSTATUS status = TakePart(kind, text, length, flags, out, path, run);
  return IsItemFull(status) && !(status & STATUS_REPORTED_BIT) ? ReportItemTooLarge(path, run) : status;
}

// The writers of each part kind, chosen by kind.
#include "replace/PartWriter.h"

#include <vector>

#include "core/string/LmbcsText.h"
#include "match/MatchSegments.h"
#include "replace/LineBreaks.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/textlist.h"
#include "run/SearchRun.h"

namespace {

using KindWriter = void (*)(const ReplacePart& part, PartWriteOutcome* outcome);

// The assembled text in a scratch buffer of its own.
KRVSTATUS AssembleScratch(const ReplacePart& part, CKRVGrowBuffer* scratch, PartWriteOutcome* outcome) {
  // A buffer apart from the part's output lets the text be compiled or split before any of it
  // reaches the output.
  if (KRVSTATUS status = scratch->InitFixed(PART_SCRATCH_SIZE)) return status;
  return AssembleText(*part.segments, *part.run, scratch, &outcome->replacementsMade);
}

// Error offsets count LMBCS bytes, but the editor counts UTF-8 bytes, so lengths are measured on
// the translated text.
uint32_t Utf8Length(const uint8_t* text, uint32_t length) {
  std::vector<uint8_t> utf8;
  TranslateText(text, length, TRANSLATE_LMBCS_TO_UTF8, utf8);
  return static_cast<uint32_t>(utf8.size());
}

// The compiler's error range, as editor positions in the assembled text.
void SetErrorRange(const CKRVGrowBuffer& text, uint16_t offset, uint16_t length, PartWriteOutcome* outcome) {
  // The range is cut to the text: with 10 bytes used, offset 8 and length 5 become 8 and 2, and
  // offset 12 becomes 10 with length 0.
  const uint16_t used = text.GetUsed();
  if (offset > used) offset = used;
  if (length > used - offset) length = static_cast<uint16_t>(used - offset);
  outcome->errorStart = Utf8Length(text.GetData(), offset);
  outcome->errorLength = Utf8Length(text.GetData() + offset, length);
}

// Kind 1: the text compiled under the location's formula name.
void WriteFormula(const ReplacePart& part, PartWriteOutcome* outcome) {
  CKRVGrowBuffer text;
  if ((outcome->result = AssembleScratch(part, &text, outcome))) return;
  // Without a location the formula is compiled with no name.
  const char* name = part.location ? part.location->GetColumnItemText() : nullptr;
  const uint16_t nameLength = name ? part.location->GetColumnItemLength() : 0;
  DHANDLE formula = NULLHANDLE;
  uint16_t formulaLength = 0;
  STATUS compileError = 0;
  uint16_t errorOffset = 0;
  uint16_t errorLength = 0;
  const STATUS status = FormulaCompile(reinterpret_cast<const char*>(text.GetData()), text.GetUsed(), name,
                                       nameLength, &formula, &formulaLength, &compileError, &errorOffset, &errorLength);
  if (status) {
    outcome->result = status;
    // The compiler's own error is kept beside the status, as the window prefers it for the
    // message; nothing has been appended to the output at this point.
    outcome->errorCode = compileError;
    SetErrorRange(text, errorOffset, errorLength, outcome);
    return;
  }
  // The formula is copied while locked, then unlocked and freed even when the append fails.
  outcome->result = part.out->AppendBytes(OSLockObject(formula), formulaLength);
  OSUnlockObject(formula);
  OSMemFree(formula);
}

// Kind 6: one entry per line, the rest after the last line break included when empty.
void WriteTextList(const ReplacePart& part, PartWriteOutcome* outcome) {
  CKRVGrowBuffer text;
  if ((outcome->result = AssembleScratch(part, &text, outcome))) return;
  DHANDLE list = NULLHANDLE;
  void* bytes = nullptr;
  uint16_t size = 0;
  if ((outcome->result = ListAllocate(0, 0, LIST_NO_PREFIX, &list, &bytes, &size))) return;
  // ListEntryAdd works through the handle, so the list is unlocked while it grows and locked again
  // only for copying.
  MemUnlock(list);
  uint16_t index = 0;
  KRVSTATUS status = ForEachLine(reinterpret_cast<const char*>(text.GetData()), text.GetUsed(),
                                 [&](const char* piece, uint16_t length, bool) -> KRVSTATUS {
                                   // The index rises with each piece, which keeps the entries in
                                   // line order; "a", CR LF, "b", CR LF gives three entries, the
                                   // last one empty.
                                   return ListEntryAdd(list, LIST_NO_PREFIX, &size, index++, piece, length);
                                 });
  if (status == 0) {
    status = part.out->AppendBytes(MemLock(list), size);
    MemUnlock(list);
  }
  // Reached on success and failure alike, so the list is freed once either way.
  MemFree(list);
  outcome->result = status;
}

// Kind 3: a field or variable name may not come out empty.
void WriteFieldName(const ReplacePart& part, PartWriteOutcome* outcome) {
  // The output may already hold other bytes, so an empty name shows as a used size that has not
  // grown.
  const uint16_t start = part.out->GetUsed();
  if ((outcome->result = AssembleText(*part.segments, *part.run, part.out, &outcome->replacementsMade))) return;
  if (part.out->GetUsed() == start) outcome->result = MSG_NOT_A_FIELD_NAME;
}

// Kind 2 of text items and text records: the lines go back NUL-separated.
void WriteLines(const ReplacePart& part, PartWriteOutcome* outcome) {
  // The split runs on the assembled text, so CR LF pairs that a replacement brings in become line
  // ends as well.
  CKRVGrowBuffer text;
  if ((outcome->result = AssembleScratch(part, &text, outcome))) return;
  outcome->result = WriteNulSeparatedLines(reinterpret_cast<const char*>(text.GetData()), text.GetUsed(), part.out);
}

void WriteText(const ReplacePart& part, PartWriteOutcome* outcome) {
  outcome->result = AssembleText(*part.segments, *part.run, part.out, &outcome->replacementsMade);
}

struct KindWriterEntry {
  int32_t kind;
  KindWriter write;
};
constexpr KindWriterEntry kKindWriters[] = {
    {TEXT_PART_FORMULA, WriteFormula},
    {TEXT_PART_TEXT_LIST, WriteTextList},
    {TEXT_PART_NAME, WriteFieldName},
};

// Flagged text records are looked at before the table; kinds that are not in the table are written
// as plain text.
KindWriter WriterOf(const ReplacePart& part) {
  if (part.kind == TEXT_PART_TEXT && (part.flags & REWRITE_TEXT_RECORD)) return WriteLines;
  for (const KindWriterEntry& entry : kKindWriters)
    if (entry.kind == part.kind) return entry.write;
  return WriteText;
}

}  // namespace

// Puts the part together in segment order. A match the user left unmarked is written with its own
// text, so with three matches of which two are marked the count is 2.
KRVSTATUS AssembleText(const MatchSegmentList& segments, const SearchRun& run, CKRVGrowBuffer* buffer,
                       int32_t* replacements) {
  *replacements = 0;
  for (const MatchSegment& segment : segments.segments) {
    const bool replaced = segment.isMatch && segment.marked;
    const KRVSTATUS status = replaced ? buffer->AppendBytes(run.replaceText, run.replaceLength)
                                      : buffer->AppendBytes(segment.text, segment.length);
    // Segments appended so far stay in the buffer; FinishPart sets the output back before the next
    // attempt.
    if (status) return status;
    if (replaced) ++*replacements;
  }
  return 0;
}

PartWriteOutcome WriteResult(const ReplacePart& part, bool handEdited) {
  PartWriteOutcome outcome;
  // A find-only part leaves the output and the run's counts untouched.
  if (part.flags & REWRITE_FIND_ONLY) return outcome;
  WriterOf(part)(part, &outcome);
  if (outcome.result == 0) {
    // Counted only after a successful write, so a failed attempt that is tried again does not
    // count its replacements twice.
    part.run->replacedInChunk += outcome.replacementsMade;
    part.run->handEdited = handEdited ? 1 : 0;
  }
  return outcome;
}

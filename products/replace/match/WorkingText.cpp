// Working texts by part kind.
#include "match/WorkingText.h"

#include "core/string/KRVString.h"
#include "core/string/LmbcsText.h"
#include "design/archives/JarSources.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/textlist.h"
#include "run/SearchRun.h"

namespace {

constexpr char kLineBreak[] = "\r\n";

using Preparer = KRVSTATUS (*)(const TextPartInput& part, WorkingText* working);

// A compiled formula as its text; a selection formula with its SELECT.
KRVSTATUS FormulaText(const TextPartInput& part, WorkingText* working) {
  working->converted = true;
  CKRVString text;
  const bool selection = part.path && part.path->IsSelectionFormula();
  // The failure goes into `unreadable` and the answer stays 0, so the caller logs it and writes
  // the part's own bytes back instead of ending the rewrite.
  working->unreadable = DecompileFormula(part.bytes, part.length, &text, selection);
  if (working->unreadable == 0) working->text.assign(text.GetText(), text.GetLength());
  return 0;
}

// The entries of a text list joined with CR LF; a list that does not fit its bytes is unreadable.
KRVSTATUS ListText(const TextPartInput& part, WorkingText* working) {
  working->converted = true;
  if ((working->unreadable = ListCheck(part.bytes, LIST_NO_PREFIX, part.length))) return 0;
  const uint16_t count = ListEntryCount(part.bytes, LIST_NO_PREFIX);
  for (uint16_t i = 0; i < count; ++i) {
    const char* entry = nullptr;
    uint16_t entryLength = 0;
    // Entries joined before the failure stay in the text, so `unreadable` must be checked before
    // the text is used.
    if ((working->unreadable = ListEntryGet(part.bytes, LIST_NO_PREFIX, i, &entry, &entryLength))) return 0;
    // The break goes before each entry but the first, so none trails the list. An empty entry
    // still takes a line: "a", "" and "b" become 6 bytes, with two breaks in a row.
    if (i) working->text += kLineBreak;
    working->text.append(entry, entryLength);
  }
  return 0;
}

// The Java sources of the note in hand, in file-name order.
KRVSTATUS JavaText(const TextPartInput& part, WorkingText* working) {
  working->converted = true;
  SourceMap sources;
  if (KRVSTATUS status = ExtractJarFromNote(part.run->currentNote, &sources)) return status;
  // The text comes from the note, not from the part's bytes, so even a part of length 0 can have
  // something to search. The sources follow each other with no separator added.
  for (const auto& [name, text] : sources) working->text.append(text.GetText(), text.GetLength());
  return 0;
}

// The bytes themselves, without a last 0.
KRVSTATUS OwnBytes(const TextPartInput& part, WorkingText* working) {
  uint16_t length = part.length;
  // One 0 at most is dropped: "ab" with two zeros after it is searched as "ab" and one zero. A
  // part that is a single 0 leaves an empty text.
  if (length && part.bytes[length - 1] == 0) {
    --length;
    working->droppedNul = true;
  }
  working->text.assign(reinterpret_cast<const char*>(part.bytes), length);
  return 0;
}

// Text of text items and text records: NUL-separated lines joined with CR LF.
KRVSTATUS LinesText(const TextPartInput& part, WorkingText* working) {
  working->converted = true;
  std::unique_ptr<CKRVGrowBuffer> buffer;
  // The limit lies below WORKING_CHUNK_LIMIT, so joined lines fit in one chunk and are not forced
  // into the find-only search of longer converted texts.
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&buffer, GROW_BUFFER_INITIAL_SIZE, GROW_BUFFER_STEP,
                                                WORKING_LINES_LIMIT))
    return status;
  if (KRVSTATUS status = AppendLinesToBuffer(part.bytes, part.length, buffer.get())) return status;
  working->text.assign(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetUsed());
  return 0;
}

struct PreparerEntry {
  int32_t kind;
  Preparer prepare;
};
constexpr PreparerEntry kPreparers[] = {
    {TEXT_PART_FORMULA, FormulaText},
    {TEXT_PART_TEXT_LIST, ListText},
    {TEXT_PART_JAVA_CODE, JavaText},
};

Preparer PreparerOf(const TextPartInput& part) {
  // Tested before the table because it depends on the flag as well as the kind. The same kind
  // without the flag falls through to OwnBytes.
  if (part.kind == TEXT_PART_TEXT && (part.flags & REWRITE_TEXT_RECORD)) return LinesText;
  for (const PreparerEntry& entry : kPreparers)
    if (entry.kind == part.kind) return entry.prepare;
  return OwnBytes;
}

}  // namespace

KRVSTATUS PrepareWorkingText(const TextPartInput& part, WorkingText* working) {
  return PreparerOf(part)(part, working);
}

uint32_t NextChunkLength(const std::string& text, uint32_t offset) {
  // The offset must not lie past the end of the text, or this unsigned subtraction wraps round.
  const uint32_t remaining = static_cast<uint32_t>(text.size()) - offset;
  if (remaining <= WORKING_CHUNK_LIMIT) return remaining;
  const char* at = text.data() + offset;
  uint32_t length = WholeCharBytes(at, WORKING_CHUNK_LIMIT, NativeCharSetInfo());
  // With CR at byte 65534 and LF at 65535, a cut of 65535 becomes 65534 and the pair opens the
  // next chunk. Reading at[length] stays inside the text because more than the limit remains here.
  // The test for more than 1 keeps a lone CR from shrinking the chunk to 0, which would leave the
  // caller's loop at the same offset.
  if (length > 1 && at[length - 1] == '\r' && at[length] == '\n') --length;
  return length;
}

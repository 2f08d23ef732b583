// The resumable rewrite of a composite: records are rewritten one at a time into a record
// buffer and delivered into the caller's out buffer while they fit; a record that does not
// fit waits in the state for the next call, so every piece the caller writes out holds
// whole records.
#include <new>

#include "design/itemvalues/ItemComposite.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

// Record rewrite statuses whose meaning is read with the already-reported bits cleared.
constexpr KRVSTATUS kReportedBits = 0x4000 | 0x8000;

struct CompositeRewriteState {
  KRVSTATUS status = 0;
  CompositeRecordList::iterator next;
  CompositeRecordList* records = nullptr;
  CKRVGrowBuffer recordBuffer;
  uint32_t flags = 0;
  CKRVLocationPath* path = nullptr;
  TextRewriteCallback callback = nullptr;
  void* userData = nullptr;

  // Rewrites the next records into the record buffer until one is there to deliver, the
  // list ends or a record fails.
  void Advance() {
    recordBuffer.SetUsed(0);
    while (next != records->end() && status == 0) {
      recordBuffer.SetUsed(0);
      CKRVCDRecord& record = **next++;
      const KRVSTATUS rewritten = record.Rewrite(flags, &recordBuffer, path, callback, userData);
      const KRVSTATUS meaning = rewritten & ~kReportedBits;
      if (meaning == MSG_RECORD_REWRITTEN_CONTINUE) return;
      if (meaning == MSG_REMOVE_ITEM) {
        recordBuffer.SetUsed(0);
        continue;
      }
      status = meaning == MSG_OUT_OF_MEMORY ? MSG_RECORD_EXCEEDS_64K : rewritten;
      return;
    }
  }

  // Moves the waiting record into `out`, padded unless the flags say not to; nothing of it
  // goes in when it does not fit whole.
  KRVSTATUS Deliver(CKRVGrowBuffer* out) {
    const uint16_t start = out->GetUsed();
    KRVSTATUS appended = out->AppendBytes(recordBuffer.GetData(), recordBuffer.GetUsed());
    if (appended == 0 && !(flags & REWRITE_NO_RECORD_PAD)) appended = out->PadToEven(start);
    if (appended) out->SetUsed(start);
    return appended;
  }
};

}  // namespace

KRVSTATUS CKRVItemComposite::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                     TextRewriteCallback callback, void* userData, void** state) {
  auto* rewrite = static_cast<CompositeRewriteState*>(*state);
  if (!rewrite) {
    // The list changes only before the first record is rewritten: the state walks it after.
    DropSubformContents();
    if (flags & REWRITE_MERGE_TEXT_RECORDS) {
      if (KRVSTATUS status = MergeTextRecords()) return status;
    }
    rewrite = new (std::nothrow) CompositeRewriteState;
    if (!rewrite) return MSG_OUT_OF_MEMORY;
    if (rewrite->recordBuffer.InitFixed(ITEM_PIECE_MAX)) {
      delete rewrite;
      return MSG_OUT_OF_MEMORY;
    }
    rewrite->next = m_records.begin();
    rewrite->records = &m_records;
    rewrite->flags = flags;
    rewrite->path = path;
    rewrite->callback = callback;
    rewrite->userData = userData;
    rewrite->Advance();
  }
  bool delivered = false;
  while (rewrite->recordBuffer.GetUsed() && rewrite->status == 0) {
    if (KRVSTATUS status = rewrite->Deliver(out)) {
      // A record that fits no piece at all would wait for ever.
      rewrite->status = status == MSG_OUT_OF_MEMORY && !delivered ? MSG_RECORD_EXCEEDS_64K : status;
      break;
    }
    delivered = true;
    rewrite->Advance();
  }
  const KRVSTATUS status = rewrite->status;
  if (status == MSG_OUT_OF_MEMORY) {
    rewrite->status = 0;
    *state = rewrite;
    return 0;
  }
  delete rewrite;
  *state = nullptr;
  return status;
}

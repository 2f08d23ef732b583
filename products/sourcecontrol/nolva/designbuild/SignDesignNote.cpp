// Signing one design note for the plug-in, step by step: open, verify only or prepare,
// sign, save with the expected signer recorded, check and report.
#include "nolva/designbuild/SignDesignNote.h"

#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/EntryPoints.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Classes whose signature covers their expanded form (help-about, form, help-using).
constexpr uint16_t kExpandedSignClasses = 0x0506;
// The class bit of agents, whose $AssistVersion is renewed when signed.
constexpr uint16_t kAgentClass = 0x0200;
// The title read for the records, and a signer's name.
constexpr uint16_t kTitleBytes = 255;
constexpr uint16_t kNameBytes = 256;
constexpr char kBodyItem[] = "$Body";
constexpr char kAssistVersionItem[] = "$AssistVersion";

// Starts out zeroed, so the signer reads as an empty string until a verification fills it in.
struct Signature {
  char signer[kNameBytes] = {};
  TIMEDATE when{};
};

// One $Body instance as read before it is written again with the sign flag.
struct BodyInstance {
  // Flags and type are kept apart from the value, which is stored without its leading 16-bit type
  // word, because ItemAppend takes the type as a separate argument.
  uint16_t flags;
  uint16_t type;
  std::vector<uint8_t> value;
};

class CNoteSigning {
 public:
  // Both the request and its queue are held by reference: request.queue must not be null, and the
  // request must outlive this object.
  CNoteSigning(DBHANDLE db, NOTEID noteId, const SignRequest& request)
      : m_db(db), m_id(noteId), m_request(request), m_queue(*request.queue) {}

  // Steps returns early from many places, so the note is closed here once for all of them.
  // kLeftUnchanged is an internal marker that becomes 0 for the caller and sends no error; other
  // nonzero statuses are sent as SIGNERROR and returned.
  KRVSTATUS Run() {
    const KRVSTATUS status = Steps();
    Close();
    if (status && status != kLeftUnchanged) SendSignError(status);
    return status == kLeftUnchanged ? 0 : status;
  }

 private:
  // A note that SIGN_OTHER_SIGNERS leaves as it is.
  static constexpr KRVSTATUS kLeftUnchanged = 0xFFFFFFFF;

  bool Has(uint32_t option) const { return m_request.options & option; }
  // Depends on m_class, which stays 0 until Prepare reads it, so this is false before then. An
  // agent (0x0200) shares no bit with 0x0506 and is not expanded, while class 0x0004 is.
  bool Expands() const { return m_class & kExpandedSignClasses; }

  KRVSTATUS Steps() {
    if (const KRVSTATUS status = Open()) return status;
    // Leaves before Prepare and before the first change to the note, so this path saves nothing.
    if (Has(SIGN_VERIFY_ONLY)) return VerifyOnly();
    Prepare();
    // Needs the class from Prepare to decide on expansion, and must come before $UpdatedBy and the
    // body are touched. From here to SaveSigned the changes exist only in the open note; if Sign
    // fails, the note is closed without being saved.
    if (Has(SIGN_OTHER_SIGNERS) && !SignedByAnother()) return kLeftUnchanged;
    if (Has(SIGN_REPLACE_UPDATED_BY)) DeleteUpdatedBy();
    MarkBodyForSigning();
    if (const KRVSTATUS status = Sign()) return status;
    if (const KRVSTATUS status = SaveSigned()) return status;
    // Works on the note as reopened after the save, so it compares with what $UpdatedBy holds in
    // the stored note.
    if (const KRVSTATUS status = RecordExpectedSigner()) return status;
    if (Has(SIGN_DEBUG_RECORDS))
      m_queue.Send(BuildRecord::kDebugSave, m_title, m_id, UpdatedByCount(), LastUpdatedBy().c_str());
    return CheckResult();
  }

  // May be called repeatedly: clearing the ownership flag makes a second call do nothing.
  void Close() {
    if (m_note.owns) NoteClose(m_note.handle);
    m_note.owns = false;
    m_note.handle = NULLHANDLE;
  }

  // Ownership is taken only after a successful open, so a failed one leaves nothing to close.
  KRVSTATUS Open() {
    Close();
    if (const STATUS status = NoteOpenById(m_db, m_id, 0, &m_note.handle)) return status;
    m_note.owns = true;
    return 0;
  }

  // Reopening makes the later steps read what was stored instead of the copy in memory. If the
  // save fails, the old handle stays open until Run closes it.
  KRVSTATUS SaveAndReopen(uint16_t flags) {
    if (const STATUS status = NoteSave(m_note.handle, flags)) return status;
    return Open();
  }

  KRVSTATUS VerifyOnly() {
    Signature signature;
    // No expansion is asked for, since the class has not been read on this path.
    const KRVSTATUS status = Verify(false, &signature);
    if (!status) m_queue.Send(BuildRecord::kSignVerify, m_id, signature.signer, TimeText(signature.when).GetText());
    return status;
  }

  void Prepare() {
    ItemGetText(m_note.handle, FIELD_TITLE, m_title, sizeof m_title);
    NoteHeaderGet(m_note.handle, NOTE_FIELD_CLASS, &m_class);
    if (Has(SIGN_DEBUG_RECORDS)) {
      m_queue.Send(BuildRecord::kDebugPreparing, m_title, m_id);
      m_queue.Send(BuildRecord::kDebugClass, m_class, Expands() ? 1 : 0, UpdatedByCount(), LastUpdatedBy().c_str());
    }
  }

  // The signature as stored verifies and names someone other than the expected signer. It
  // is read before the body is marked for signing, which would change what it covers.
  bool SignedByAnother() {
    Signature signature;
    // A failed verification also gives false, so under SIGN_OTHER_SIGNERS a note whose signature
    // does not verify is left alone. The names are compared exactly, including case.
    return Verify(true, &signature) == 0 && m_request.expectedSigner != signature.signer;
  }

  // Every $Body instance from the first one to the first already flagged gets the sign
  // flag. The instances are written again in their order, so the rich text stays whole.
  void MarkBodyForSigning() {
    // All instances are collected before the first is deleted, so an early return while reading
    // leaves the note's body untouched.
    std::vector<BodyInstance> body;
    // Marking stops for good at the first flagged instance. With flags off, on, off, the first
    // instance gains the flag and the other two keep theirs, yet all three are written again to
    // preserve the order.
    bool marking = true, changed = false;
    BLOCKID item{};
    for (STATUS status = ItemInfo(m_note.handle, kBodyItem, sizeof kBodyItem - 1, &item, nullptr, nullptr, nullptr);
         status == NOERROR;
         status =
             ItemInfoNext(m_note.handle, item, kBodyItem, sizeof kBodyItem - 1, &item, nullptr, nullptr, nullptr)) {
      BodyInstance instance{};
      DHANDLE value = NULLHANDLE;
      uint32_t length = 0;
      if (ItemQuery(m_note.handle, item, nullptr, 0, nullptr, &instance.flags, &instance.type, &value, &length)) return;
      const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
      if (!bytes) return;
      // The length counts the leading type word, so it must be at least 2 and must fit in the
      // memory block. A length of 10 yields 8 value bytes.
      const bool whole = length >= sizeof(uint16_t) && length <= MemSize(value);
      if (whole) instance.value.assign(bytes + sizeof(uint16_t), bytes + length);
      // The bytes were copied above because the pointer must not be used after the unlock.
      MemUnlock(value);
      if (!whole) return;  // a damaged part: the body stays as it is
      if (instance.flags & ITEM_SIGN) marking = false;
      if (marking) {
        instance.flags |= ITEM_SIGN;
        changed = true;
      }
      body.push_back(std::move(instance));
    }
    // With no body, or a first instance already flagged, there is nothing to rewrite.
    if (!changed) return;
    // The name length leaves out the terminating zero: sizeof gives 6 for "$Body", and 5 is
    // passed.
    ItemDelete(m_note.handle, kBodyItem, sizeof kBodyItem - 1);
    for (const BodyInstance& instance : body)
      ItemAppend(m_note.handle, instance.flags, kBodyItem, sizeof kBodyItem - 1, instance.type, instance.value.data(),
                 static_cast<uint32_t>(instance.value.size()));
  }

  KRVSTATUS Sign() {
    if (Expands()) {
      if (const KRVSTATUS status = NoteExpandCompat(m_note.handle)) return status;
    }
    const char* context = m_request.context ? m_request.context->c_str() : nullptr;
    // The status is held rather than returned at once, so an expanded note is contracted again
    // even when signing fails. A null context stands for a request without one.
    const KRVSTATUS status = NoteSignWithContext(m_note.handle, context, 0, 0xFFFF, 0, 0, 0);
    if (Expands()) NoteContract(m_note.handle);
    return status;
  }

  KRVSTATUS SaveSigned() {
    // The item is looked up for its existence only; an agent without it does not get one.
    if ((m_class & kAgentClass) &&
        ItemInfo(m_note.handle, kAssistVersionItem, sizeof kAssistVersionItem - 1, nullptr, nullptr, nullptr,
                 nullptr) == NOERROR) {
      TIMEDATE now;
      TimeNow(&now);
      ItemSetTime(m_note.handle, kAssistVersionItem, &now);
    }
    return SaveAndReopen(0);
  }

  KRVSTATUS RecordExpectedSigner() {
    // When the expected signer is already last, the second save is skipped.
    if (LastUpdatedBy() == m_request.expectedSigner) return 0;
    // The list was deleted before signing too, but entries may be present again after the save.
    // Deleting it here leaves the expected signer as the only entry.
    if (Has(SIGN_REPLACE_UPDATED_BY)) DeleteUpdatedBy();
    const std::string& signer = m_request.expectedSigner;
    if (const STATUS status = ItemTextListAppend(m_note.handle, FIELD_UPDATED_BY, signer.c_str(),
                                                 static_cast<uint16_t>(signer.size()), 1))
      return status;
    return SaveAndReopen(UPDATE_INTERNAL);
  }

  KRVSTATUS CheckResult() {
    Signature signature;
    if (Has(SIGN_VERIFY_AFTER)) {
      if (const KRVSTATUS status = Verify(true, &signature)) return status;
      if (m_request.expectedSigner != signature.signer) {
        m_queue.Send(BuildRecord::kFailSignature, m_request.expectedSigner.c_str(), signature.signer);
        // Run sends a SIGNERROR for this status as well, so the plug-in gets two records for the
        // mismatch.
        return STATUS_SIGNATURE_CHECK_FAILED;
      }
    }
    // This check does not depend on SIGN_VERIFY_AFTER; a signed note must end with the expected
    // signer last in the list.
    const std::string last = LastUpdatedBy();
    if (last != m_request.expectedSigner) {
      m_queue.Send(BuildRecord::kFailUpdatedBy, m_request.expectedSigner.c_str(), last.c_str());
      return STATUS_SIGNATURE_CHECK_FAILED;
    }
    if (!Has(SIGN_REPORT_EACH)) return 0;
    // The signature is filled in only when it was verified above, so the record with signer and
    // time is limited to that case.
    if (Has(SIGN_VERIFY_AFTER))
      m_queue.Send(BuildRecord::kSignatureVerified, m_title, m_id, signature.signer,
                   TimeText(signature.when).GetText());
    else
      m_queue.Send(BuildRecord::kSignSimple, m_title, m_id);
    return 0;
  }

  // The signature's signer and time; classes signed expanded are expanded for it when asked.
  KRVSTATUS Verify(bool expand, Signature* signature) {
    // Decided once, so that expanding and contracting stay paired; the contraction also runs when
    // the verification fails.
    const bool expanded = expand && Expands();
    if (expanded) {
      if (const KRVSTATUS status = NoteExpandCompat(m_note.handle)) return status;
    }
    const STATUS status = NoteSignatureVerify(m_note.handle, signature->signer, nullptr, kNameBytes, &signature->when);
    if (expanded) NoteContract(m_note.handle);
    return status;
  }

  void DeleteUpdatedBy() { ItemDelete(m_note.handle, FIELD_UPDATED_BY, sizeof FIELD_UPDATED_BY - 1); }

  int UpdatedByCount() const { return ItemTextListCount(m_note.handle, FIELD_UPDATED_BY); }

  std::string LastUpdatedBy() const {
    const uint16_t count = ItemTextListCount(m_note.handle, FIELD_UPDATED_BY);
    // Without this return an empty list would make count - 1 wrap to 65535 as a 16-bit index.
    // Entries count from 0, so the last of three is number 2.
    if (!count) return {};
    char entry[kNameBytes] = {};
    ItemTextListEntryGet(m_note.handle, FIELD_UPDATED_BY, static_cast<uint16_t>(count - 1), entry, sizeof entry);
    return entry;
  }

  // Returned by value: in the Send calls the temporary lives until the full expression ends, which
  // keeps its GetText pointer valid for the call.
  static CKRVString TimeText(const TIMEDATE& when) {
    CKRVString text;
    FormatTimeDateText(when, text);
    return text;
  }

  void SendSignError(KRVSTATUS status) {
    // The record carries the masked code, while the text is looked up with the full status.
    m_queue.Send(BuildRecord::kSignError, status & STATUS_CODE_BITS, CStatusText(status).Get(), m_id);
  }

  DBHANDLE m_db;
  NOTEID m_id;
  const SignRequest& m_request;
  CBuildQueue& m_queue;
  CINAPNoteHandle m_note;
  char m_title[kTitleBytes] = {};
  uint16_t m_class = 0;
};

}  // namespace

KRVSTATUS SignDesignNote(DBHANDLE db, NOTEID noteId, const SignRequest& request) {
  return CNoteSigning(db, noteId, request).Run();
}

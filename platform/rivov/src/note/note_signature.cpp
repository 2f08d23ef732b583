// Signatures: $Signature (type 8) holds the signer's canonical name, the certifier, the
// signing time and a digest of the note class and the items flagged ITEM_SIGN, in note
// order. Verifying recomputes the digest. The digest detects changes; it is no
// cryptographic seal (sealing is never reported).
//
// Value layout after the type word (little-endian): u16 signer length, signer, u16
// certifier length, certifier, TIMEDATE, 16-byte digest. Stored files depend on it.
#include <cstring>
#include <string>

#include "bytes/little_endian.h"
#include "item/item_access.h"
#include "note/note_access.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/db.h"
#include "rivov/time.h"
#include "rivov/status.h"
#include "runtime/text_out.h"

namespace {

using namespace rivov;

// Exactly the two 8-byte sums that Digest copies out.
constexpr size_t kDigestSize = 16;

struct Signature {
  std::string signer;
  std::string certifier;
  TIMEDATE when{};
  uint8_t digest[kDigestSize]{};
};

// Two 64-bit FNV-1a sums with different offsets over the signed content.
void Digest(const OpenNote& note, uint8_t out[kDigestSize]) {
  uint64_t sums[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
  // Every byte goes into both sums by the same step, so they differ only through their starting
  // offsets. The order of the feed calls is part of the result: changing it would make existing
  // signatures fail to verify.
  auto feed = [&sums](const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      for (uint64_t& sum : sums) sum = (sum ^ bytes[i]) * 0x100000001b3ull;
    }
  };
  uint16_t note_class = note.header.note_class;
  feed(&note_class, sizeof note_class);
  for (const auto& item : note.items()) {
    // The signature item is left out so that the digest comes out the same in SignAs, where the
    // item does not exist yet, and in NoteSignatureVerify, where it does.
    if (!(item->flags & ITEM_SIGN) || SameItemName(item->name, FIELD_SIGNATURE)) continue;
    // The sizes go in first to fix where the name ends and the value starts. Without them, name
    // "ab" with value bytes "c" would feed the same bytes as name "a" with "bc".
    uint32_t sizes[2] = {static_cast<uint32_t>(item->name.size()), static_cast<uint32_t>(item->value.size())};
    feed(sizes, sizeof sizes);
    for (char c : item->name) {
      // Item names compare without regard to case, so a change of case alone must not break the
      // signature. Folding by hand covers ASCII letters only and does not depend on the locale.
      char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      feed(&folded, 1);
    }
    feed(item->value.data(), item->value.size());
  }
  std::memcpy(out, sums, kDigestSize);
}

// The certifier of a canonical name: what follows its first component.
std::string CertifierOf(const std::string& signer) {
  // "CN=Signer/O=Org" gives "O=Org"; a name without a slash is its own certifier.
  size_t slash = signer.find('/');
  return slash == std::string::npos ? signer : signer.substr(slash + 1);
}

// Writes the body without the type word, which SignAs adds through MakeValue. Lengths go out low
// byte first, so 300 becomes 0x2C 0x01.
std::vector<uint8_t> Encode(const Signature& signature) {
  std::vector<uint8_t> out;
  auto put_text = [&out](const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.push_back(static_cast<uint8_t>(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
  };
  put_text(signature.signer);
  put_text(signature.certifier);
  const auto* when = reinterpret_cast<const uint8_t*>(&signature.when);
  out.insert(out.end(), when, when + sizeof(TIMEDATE));
  out.insert(out.end(), signature.digest, signature.digest + kDigestSize);
  return out;
}

// Reads back what Encode wrote, checking each length against the bytes left before using it. On
// false, `signature` may already be partly filled and must not be used.
bool Decode(const std::vector<uint8_t>& value, Signature* signature) {
  // Skips the type word, which the caller has already checked.
  size_t at = 2;
  auto take_text = [&](std::string* text) {
    if (value.size() < at + 2) return false;
    const size_t length = ReadU16(value.data() + at);
    at += 2;
    if (value.size() < at + length) return false;
    text->assign(value.begin() + static_cast<std::ptrdiff_t>(at), value.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    return true;
  };
  if (!take_text(&signature->signer) || !take_text(&signature->certifier)) return false;
  // The size must match exactly, so trailing bytes are refused as well as missing ones. With a
  // signer of 15 bytes and a certifier of 5, `at` is 2 + 2 + 15 + 2 + 5 = 26 here, and the value
  // must have 26 + sizeof(TIMEDATE) + 16 bytes.
  if (value.size() != at + sizeof(TIMEDATE) + kDigestSize) return false;
  std::memcpy(&signature->when, value.data() + at, sizeof(TIMEDATE));
  std::memcpy(signature->digest, value.data() + at + sizeof(TIMEDATE), kDigestSize);
  return true;
}

// Replaces any earlier signature, so a note signed twice carries only the later one. The lock is
// held from the erase to the append, which keeps other locked calls from changing items between
// the digest and the new signature.
STATUS SignAs(NOTEHANDLE handle, const std::string& signer) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  OpenNote& note = *locked;
  note.EraseAll(FIELD_SIGNATURE);
  Signature signature;
  signature.signer = signer;
  signature.certifier = CertifierOf(signer);
  TimeNow(&signature.when);
  Digest(note, signature.digest);
  std::vector<uint8_t> body = Encode(signature);
  std::vector<uint8_t> value;
  if (STATUS status = MakeValue(TYPE_SIGNATURE, body.data(), body.size(), &value)) return status;
  // Flags of 0 leave ITEM_SIGN off the signature item itself.
  note.Append(FIELD_SIGNATURE, 0, std::move(value));
  return NOERROR;
}

std::string CurrentUser() {
  char name[256] = {};
  return std::string(name, UserNameGet(name, sizeof name));
}

}  // namespace

// Reports only whether a signature item is present; whether it still matches the note is for
// NoteSignatureVerify to say. Either output pointer may be null.
RIVOV_API STATUS NoteSignedState(NOTEHANDLE handle, int* is_signed, int* is_sealed) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  if (is_signed) *is_signed = locked->Find(FIELD_SIGNATURE) != nullptr;
  if (is_sealed) *is_sealed = 0;
  return NOERROR;
}

RIVOV_API STATUS NoteSign(NOTEHANDLE note) { return SignAs(note, CurrentUser()); }

// The context is read as a null-terminated signer name, with the current user as the fallback when
// it is null; the other parameters have no effect.
RIVOV_API STATUS NoteSignWithContext(NOTEHANDLE note, const void* context, uint32_t, uint16_t, uint32_t, uint32_t,
                                     uint32_t) {
  return SignAs(note, context ? std::string(static_cast<const char*>(context)) : CurrentUser());
}

RIVOV_API STATUS NoteUnsign(NOTEHANDLE handle) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  locked->EraseAll(FIELD_SIGNATURE);
  return NOERROR;
}

// A missing item answers STATUS_NOTE_NOT_SIGNED, while a wrong type, a malformed value and a
// differing digest all answer STATUS_NOTE_SIGNATURE_MISMATCH. The outputs are written only after
// the digest matches, and `size` is the limit for both text buffers.
RIVOV_API STATUS NoteSignatureVerify(NOTEHANDLE handle, char* signer, char* certifier, uint16_t size, TIMEDATE* when) {
  LockedNote locked;
  if (STATUS status = LockNote(handle, &locked)) return status;
  const ItemInstance* item = locked->Find(FIELD_SIGNATURE);
  if (!item) return STATUS_NOTE_NOT_SIGNED;
  Signature signature;
  if (item->type() != TYPE_SIGNATURE || !Decode(item->value, &signature)) return STATUS_NOTE_SIGNATURE_MISMATCH;
  uint8_t digest[kDigestSize];
  Digest(*locked, digest);
  if (std::memcmp(digest, signature.digest, kDigestSize) != 0) return STATUS_NOTE_SIGNATURE_MISMATCH;
  CopyTextOut(signature.signer, signer, size);
  CopyTextOut(signature.certifier, certifier, size);
  if (when) *when = signature.when;
  return NOERROR;
}

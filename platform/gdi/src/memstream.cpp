// Memory streams: a reference-counted copy of the bytes with a read position.
#include "memstream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Serves reads and seeks from a private copy of the caller's bytes, so the source buffer may go
// away once the stream exists. Read and Seek share one position that stays between zero and the
// byte count. SHCreateMemStream hands out the first reference, and the Release that drops the last
// one destroys the stream.
class MemoryStream final : public IStream {
 public:
  MemoryStream(const BYTE* bytes, UINT count) : bytes_(bytes, bytes + count) {}

  ULONG AddRef() override { return ++references_; }

  ULONG Release() override {
    const ULONG left = --references_;
    // The count is kept in a local because no member may be touched after the delete.
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // Cannot wrap, as Seek keeps the position within the size: 10 bytes at position 8 asked for 4
    // give 2 and S_FALSE.
    const size_t available = bytes_.size() - position_;
    const size_t taken = std::min<size_t>(count, available);
    if (taken) std::memcpy(buffer, bytes_.data() + position_, taken);
    position_ += taken;
    if (read) *read = static_cast<ULONG>(taken);
    return taken == count ? S_OK : S_FALSE;
  }

  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override {
    LONGLONG base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position_); break;
      case STREAM_SEEK_END: base = static_cast<LONGLONG>(bytes_.size()); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    // Checked against both ends before adding, so no move can overflow.
    if (move < -base || move > static_cast<LONGLONG>(bytes_.size()) - base) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<size_t>(base + move);
    if (newPosition) *newPosition = position_;
    return S_OK;
  }

 private:
  ~MemoryStream() = default;
  std::vector<BYTE> bytes_;
  size_t position_ = 0;
  std::atomic<ULONG> references_{1};
};

}  // namespace

IStream* SHCreateMemStream(const BYTE* bytes, UINT count) {
  if (!bytes && count) return nullptr;
  try {
    return new MemoryStream(bytes, count);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

#include "store/row_sum.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <initializer_list>

namespace rivov {
namespace {

// The fixed-size columns and the lengths of the variable ones, as little-endian words.
class Words {
 public:
  Words(std::initializer_list<int64_t> words) {
    for (int64_t word : words) {
      for (int i = 0; i < 8; ++i) bytes_[size_++] = static_cast<uint8_t>(static_cast<uint64_t>(word) >> (8 * i));
    }
  }
  uLong Sum() const { return crc32(0L, bytes_.data(), static_cast<uInt>(size_)); }

 private:
  std::array<uint8_t, 8 * 12> bytes_{};
  size_t size_ = 0;
};

uLong Add(uLong sum, std::span<const uint8_t> bytes) {
  return bytes.empty() ? sum : crc32(sum, bytes.data(), static_cast<uInt>(bytes.size()));
}

}  // namespace

int64_t NoteRowSum(const NoteRowColumns& row) {
  const Words words{row.id,      row.note_class, row.flags,
                    row.modified, row.added,     row.deleted,
                    row.has_parent, static_cast<int64_t>(row.unid.size()), static_cast<int64_t>(row.oid.size()),
                    static_cast<int64_t>(row.parent.size())};
  return static_cast<int64_t>(Add(Add(Add(words.Sum(), row.unid), row.oid), row.parent));
}

int64_t ItemRowSum(const ItemRowColumns& row) {
  const Words words{row.note, row.seq, row.flags, row.type, static_cast<int64_t>(row.name.size()),
                    static_cast<int64_t>(row.value.size())};
  const auto name = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(row.name.data()), row.name.size());
  return static_cast<int64_t>(Add(Add(words.Sum(), name), row.value));
}

}  // namespace rivov

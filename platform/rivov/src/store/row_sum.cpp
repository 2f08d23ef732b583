#include "store/row_sum.h"

#include <xxhash.h>

#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

namespace rivov {
namespace {

// A row's fixed-size columns and the lengths of its variable ones as little-endian
// words, followed by short variable columns, hashed in one call.
class RowBytes {
 public:
  RowBytes(std::initializer_list<int64_t> words) {
    static_assert(std::endian::native == std::endian::little, "row sums hash little-endian words");
    std::memcpy(bytes_.data(), words.begin(), words.size() * sizeof(int64_t));
    size_ = words.size() * sizeof(int64_t);
  }
  // Adds `bytes` when they fit; false when they do not.
  bool Add(std::span<const uint8_t> bytes) {
    if (bytes.size() > bytes_.size() - size_) return false;
    if (!bytes.empty()) std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return true;
  }
  XXH64_hash_t Hash(XXH64_hash_t seed = 0) const { return XXH3_64bits_withSeed(bytes_.data(), size_, seed); }

 private:
  std::array<uint8_t, 256> bytes_;  // only the first size_ are set
  size_t size_ = 0;
};

int64_t Stored(XXH64_hash_t hash) { return static_cast<int64_t>(hash); }

// SQLite's type code of an integer value, hashed with a header row's integer.
constexpr int64_t kHeaderInteger = 1;

XXH64_hash_t HashOf(std::span<const uint8_t> bytes, XXH64_hash_t seed) {
  return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

}  // namespace

int64_t NoteRowSum(const NoteRowColumns& row) {
  RowBytes bytes{row.id,         row.note_class, row.flags, row.modified, row.added, row.deleted, row.has_parent,
                 static_cast<int64_t>(row.unid.size()), static_cast<int64_t>(row.oid.size()),
                 static_cast<int64_t>(row.parent.size())};
  // A row written with an item digest hashes it first; older rows keep their sums.
  if (row.has_items_digest)
    bytes.Add(std::span(reinterpret_cast<const uint8_t*>(&row.items_digest), sizeof row.items_digest));
  // Ids come in their stored sizes; longer (damaged) ones are hashed on their own.
  XXH64_hash_t seed = 0;
  for (std::span<const uint8_t> column : {row.unid, row.oid, row.parent})
    if (!bytes.Add(column)) seed = HashOf(column, seed);
  return Stored(bytes.Hash(seed));
}

int64_t ItemRowSum(const ItemRowColumns& row) {
  RowBytes bytes{row.note, row.seq, row.flags, row.type, static_cast<int64_t>(row.name.size()),
                 static_cast<int64_t>(row.value.size())};
  const auto name = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(row.name.data()), row.name.size());
  const XXH64_hash_t value = HashOf(row.value, 0);
  return Stored(bytes.Add(name) ? bytes.Hash(value) : HashOf(name, bytes.Hash(value)));
}

int64_t ItemsDigest(std::span<const int64_t> item_sums) {
  return Stored(XXH3_64bits(item_sums.data(), item_sums.size_bytes()));
}

int64_t HeaderIntSum(std::string_view key, int64_t value) {
  RowBytes bytes{kHeaderInteger, value, static_cast<int64_t>(key.size())};
  const auto name = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size());
  return Stored(bytes.Add(name) ? bytes.Hash() : HashOf(name, bytes.Hash()));
}

int64_t ObjectRowSum(int64_t id, std::span<const uint8_t> data) {
  const RowBytes bytes{id, static_cast<int64_t>(data.size())};
  return Stored(bytes.Hash(HashOf(data, 0)));
}

int64_t HeaderBytesSum(std::string_view key, int type, std::span<const uint8_t> value) {
  RowBytes bytes{type, static_cast<int64_t>(value.size()), static_cast<int64_t>(key.size())};
  const auto name = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size());
  const XXH64_hash_t seed = HashOf(value, 0);
  return Stored(bytes.Add(name) ? bytes.Hash(seed) : HashOf(name, bytes.Hash(seed)));
}

}  // namespace rivov

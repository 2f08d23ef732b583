// Damaged copies of valid stored bytes, for the robustness tests of the readers: every
// truncation, then a fixed number of copies with random bytes flipped or overwritten by a
// fixed-seed generator, so a failure repeats run after run.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace damage {

using Bytes = std::vector<uint8_t>;

// Copies with bytes changed, and how many bytes each changes at most.
constexpr int kMutations = 1500;
constexpr int kChangesPerCopy = 4;

// Calls `take` with every proper prefix of `valid` (shortest first), in a vector of
// exactly that size so a read past it is a sanitizer report.
template <typename Take>
void ForEachTruncation(const Bytes& valid, Take&& take) {
  for (size_t length = 0; length < valid.size(); ++length) take(Bytes(valid.begin(), valid.begin() + length));
}

// Calls `take` with `count` copies of `valid`, each with a few bytes flipped, replaced by
// a random value or by one of the values that trip length checks (0, 0xFF, 0x80, 0x7F).
// Bytes before `keep` stay as they were (a prefix the caller vouches for).
template <typename Take>
void ForEachMutation(const Bytes& valid, Take&& take, int count = kMutations, size_t keep = 0,
                     uint32_t seed = 0x5EED) {
  if (valid.size() <= keep) return;
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> position(keep, valid.size() - 1);
  std::uniform_int_distribution<int> changes(1, kChangesPerCopy), kind(0, 6), byte(0, 255), bit(0, 7);
  constexpr uint8_t kEdgeValues[] = {0x00, 0xFF, 0x80, 0x7F};
  for (int i = 0; i < count; ++i) {
    Bytes copy = valid;
    for (int n = changes(random); n > 0; --n) {
      uint8_t& target = copy[position(random)];
      const int how = kind(random);
      if (how < 3) target ^= static_cast<uint8_t>(1u << bit(random));
      else if (how < 4) target = static_cast<uint8_t>(byte(random));
      else target = kEdgeValues[how - 3];
    }
    take(copy);
  }
}

// Both of the above.
template <typename Take>
void ForEachDamage(const Bytes& valid, Take&& take, int count = kMutations, size_t keep = 0) {
  ForEachTruncation(valid, take);
  ForEachMutation(valid, take, count, keep);
}

// Reads every byte of a span the reader handed out, so a span past its buffer is a
// sanitizer report; the sum keeps the reads from being optimised away.
inline uint32_t Touch(const void* data, size_t length) {
  const auto* bytes = static_cast<const volatile uint8_t*>(data);
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += bytes[i];
  return sum;
}

}  // namespace damage

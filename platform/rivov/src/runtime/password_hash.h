// Password hashing for ID files: PBKDF2 over HMAC-SHA-256, so a stored hash does not
// give the password back and guessing it is slow.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rivov {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view data);

// One 32-byte derived key of `password` with `salt` after `iterations` rounds.
Sha256Digest Pbkdf2Sha256(std::string_view password, const std::vector<uint8_t>& salt,
                          uint32_t iterations);

}  // namespace rivov

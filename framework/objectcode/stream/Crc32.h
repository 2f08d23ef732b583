// The running CRC-32 that sections feed with their payload bytes: reflected, polynomial
// 0xEDB88320, table-driven. No initial value and no final inversion: the caller owns both.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues `crc` over `count` bytes.
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* bytes, size_t count);

// The snapshot settings of the suite's ini file (section "Tolmek"), read by the hook and the
// browser: which databases are covered (SnapshotFilePatterns) and how many snapshots of a
// note are kept.
#pragma once
#include <cstdint>

// The section and its keys.
constexpr char TOLMEK_SECTION[] = "Tolmek";
constexpr char TOLMEK_KEY_INCLUDE[] = "IncludeFiles";
constexpr char TOLMEK_KEY_EXCLUDE[] = "ExcludeFiles";
constexpr char TOLMEK_KEY_DEPTH[] = "BufferDepth";

// Defaults: the include list written back when the key yields nothing, and the depth kept
// when the key is missing or below 1.
constexpr char TOLMEK_DEFAULT_INCLUDE[] = "*.ntf";
constexpr int32_t TOLMEK_DEFAULT_DEPTH = 10;

// "BufferDepth", or TOLMEK_DEFAULT_DEPTH for a missing key or a value below 1.
int32_t ReadSnapshotBufferDepth();

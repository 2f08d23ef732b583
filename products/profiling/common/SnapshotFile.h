// A snapshot file on disk: written whole beside its target and renamed over it only when
// complete, and read whole into memory. Paths are LMBCS.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/SnapshotFormat.h"

// False when any step failed; the target is then as it was and no temporary file remains.
bool WriteSnapshotBytes(const char* path, const std::string& bytes);

// CannotOpen with the Windows last-error code in *error when the file cannot be opened
// or read; Ok otherwise.
SnapshotStatus ReadSnapshotBytes(const char* path, std::vector<uint8_t>* bytes, uint32_t* error);

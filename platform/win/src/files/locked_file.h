// Whole-file reads and read-modify-write updates serialised between threads and processes
// with advisory locks; an update replaces the file atomically (temporary file + rename).
#pragma once
#include <functional>
#include <string>

#include "minwindef.h"

namespace win::detail {

// The file's bytes under a shared lock; false (with the last error) when it cannot be read.
bool ReadLocked(const std::string& path, std::string& content);

// Runs update(content, exists) under an exclusive lock and writes the result back when it
// returns true. Returns ERROR_SUCCESS or a Windows error code; a missing folder is not made.
DWORD UpdateLocked(const std::string& path, const std::function<bool(std::string& content, bool exists)>& update);

// The Windows error code of an errno value.
DWORD ErrorFromErrno(int error);

}  // namespace win::detail

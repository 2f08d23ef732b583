// A temporary file that is deleted when its guard goes, unless the holder keeps it.
#pragma once
#include <cstdint>
#include <string>

struct TempFileGuard {
  std::string fileName;
  int32_t keep = 0;      // non-zero: the file outlives the guard
  bool created = false;  // set once the file exists

  ~TempFileGuard() { Release(); }
  // Deletes the file when it was created and is not kept; runs at most once.
  void Release();
};

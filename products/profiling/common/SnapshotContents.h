// What one snapshot file holds, and the whole file written from it and read back into it.
// The hook writes the records it keeps; the viewer reads everything.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/FunctionCall.h"
#include "common/ProfiledModule.h"
#include "common/SnapshotFormat.h"

struct SnapshotContents {
  int64_t frequency = 0;  // counter ticks per second
  ProfiledModuleMap modules;
  FunctionCallList calls;  // the top-level calls, in order
  std::vector<CKRVString> messages;
};

// The file's bytes: header, the given module records in order, the call tree, the messages.
// Trees of any depth are written without recursion.
std::string EncodeSnapshot(int64_t frequency, const std::vector<const ProfiledModule*>& modules,
                           const FunctionCallList& calls, const std::vector<CKRVString>& messages);

// Reads `bytes` into `contents`, which is left empty unless the answer is Ok. A module
// record whose key repeats replaces the earlier one.
SnapshotStatus DecodeSnapshot(const uint8_t* bytes, size_t length, SnapshotContents* contents);

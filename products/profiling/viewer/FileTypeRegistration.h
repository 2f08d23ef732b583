// The desktop's file type of snapshots (".qvf"): its icon, the library's icon resource,
// and its open command, the launcher beside the library with the file as its argument.
#pragma once

// The launcher program, in the library's folder.
constexpr char SAMREL_LAUNCHER_PROGRAM[] = "nsamrel";

// Writes both values for the current user; a key that cannot be made is skipped.
void RegisterSnapshotFileType();

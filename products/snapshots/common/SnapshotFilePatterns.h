// Which databases have their design notes snapshotted: the include and exclude patterns of
// the snapshot settings, and the rule that applies them to a database's normalised path.
#pragma once
#include <vector>

#include "core/string/KRVString.h"

struct SnapshotFilePatterns {
  std::vector<CKRVString> include;
  std::vector<CKRVString> exclude;
};

// How the patterns are kept: as read (the hook), or normalised as database paths are (the
// browser: server abbreviated, backslashes turned into "/").
enum class SnapshotPatternForm { AsRead, Normalised };

// Fills `patterns` from "IncludeFiles" and "ExcludeFiles". A missing or empty include key
// gives TOLMEK_DEFAULT_INCLUDE, which is written back; include entries lose their leading
// blanks. The exclude list stays empty when its key yields nothing.
void ReadIncludeExcludePatterns(SnapshotFilePatterns& patterns, SnapshotPatternForm form);

// Whether the database of `normalisedPath` is covered: no include pattern or one that
// matches, and no exclude pattern that matches (each pattern without its leading blanks).
bool IsDatabaseCovered(const SnapshotFilePatterns& patterns, const char* normalisedPath);

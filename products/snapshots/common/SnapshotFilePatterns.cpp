/*
 * Decides which databases are covered by matching their paths against two wildcard lists. The
 * lists are read from the suite's ini settings and split at commas, and can then be rewritten into
 * the form database paths have. The path handed in for matching has to be in the same form as the
 * patterns, since matching converts neither.
 */
#include "common/SnapshotFilePatterns.h"

#include "common/MatchWildcard.h"
#include "common/SnapshotSettings.h"
#include "core/platformcalls/NetPath.h"
#include "core/settings/CommaList.h"
#include "core/settings/SuiteSettings.h"

namespace {

bool AnyMatches(const std::vector<CKRVString>& list, const char* path) {
  for (const CKRVString& pattern : list)
    if (MatchWildcard(pattern.TrimLeft().GetText(), path)) return true;
  return false;
}

void Normalise(std::vector<CKRVString>& list) {
  for (CKRVString& pattern : list) {
    CKRVString normalised;
    GetDbFilePath(normalised, pattern);
    pattern = normalised;
  }
}

}  // namespace

void ReadIncludeExcludePatterns(SnapshotFilePatterns& patterns, SnapshotPatternForm form) {
  CKRVString include;
  if (!ReadIniString(TOLMEK_SECTION, TOLMEK_KEY_INCLUDE, &include) || include.IsEmpty()) {
    include.SetCString(TOLMEK_DEFAULT_INCLUDE);
    WriteIniString(TOLMEK_SECTION, TOLMEK_KEY_INCLUDE, include);
  }
  SplitCommaList(include, patterns.include);
  // Trimming comes before Normalise, so the path conversion gets include patterns without leading
  // blanks.
  for (CKRVString& pattern : patterns.include) pattern = pattern.TrimLeft();
  CKRVString exclude;
  if (ReadIniString(TOLMEK_SECTION, TOLMEK_KEY_EXCLUDE, &exclude) && !exclude.IsEmpty())
    SplitCommaList(exclude, patterns.exclude);
  if (form == SnapshotPatternForm::Normalised) {
    Normalise(patterns.include);
    Normalise(patterns.exclude);
  }
}

bool IsDatabaseCovered(const SnapshotFilePatterns& patterns, const char* normalisedPath) {
  const bool included = patterns.include.empty() || AnyMatches(patterns.include, normalisedPath);
  // An exclude match wins: with include "*.ntf" and exclude "names.ntf", the path "names.ntf" is
  // not covered.
  return included && !AnyMatches(patterns.exclude, normalisedPath);
}

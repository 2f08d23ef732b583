// The Java sources of a design note: every source archive attached to it ("%%source%%.jar",
// "%%webserviceresource%%.jar") read into a map from entry name to source text, with Java
// Unicode escapes decoded. Comparisons and previews read Java design elements through it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Limits of archive entries: larger entries are skipped (no Java source comes near it).
enum : uint32_t { JAR_ENTRY_MAX = 16u * 1024 * 1024 };

// Entry names compared without regard to case, the way the platform compares them.
struct SourceNameLess {
  bool operator()(const CKRVString& left, const CKRVString& right) const;
};
using SourceMap = std::map<CKRVString, CKRVString, SourceNameLess>;

// Hands every entry of every source archive of the note, in archive order, to `add` (entry
// name and source text, LMBCS). Always 0, as below.
using SourceEntryHandler = std::function<void(const CKRVString& name, const CKRVString& text)>;
KRVSTATUS ReadJarSources(NOTEHANDLE note, const SourceEntryHandler& add);

// Adds the entries of every source archive of the note; a name already present keeps its
// first text. Always 0: an archive that cannot be extracted or read adds nothing, an entry
// that cannot be read ends its archive, and the temporary copy is always removed.
KRVSTATUS ExtractJarFromNote(NOTEHANDLE note, SourceMap* sources);

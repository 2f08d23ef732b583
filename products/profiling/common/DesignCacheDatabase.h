// The client's design-cache databases: their records are always written to a snapshot, and
// the hook reads the source of a cached note from its "$Source..." items.
#pragma once

// Whether `path` is the design cache ("cache.dsk" or "cache.ndk", as the platform names them).
bool IsDesignCacheDatabase(const char* path);

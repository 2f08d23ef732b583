// The normal form of a network path, used as a key when two references to one database
// must compare equal however they were written.
#pragma once
#include "core/string/KRVString.h"

// Server part shortened to its abbreviated name, the path rebuilt, every backslash turned
// into "/". Never fails: a path that does not split keeps its text.
void NormalizeNetPath(CKRVString& out, const CKRVString& path);
// Callers elsewhere name the same operation after the database path it gives.
inline void GetDbFilePath(CKRVString& out, const CKRVString& path) { NormalizeNetPath(out, path); }

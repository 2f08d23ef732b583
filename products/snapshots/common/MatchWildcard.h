// The wildcard match of database paths against the snapshot settings' patterns: "*" any
// run of characters, "?" exactly one, ASCII letters compared without regard to case.
#pragma once

// Whether the whole of `text` matches `pattern` (both NUL-terminated; bytes 0x80 and above
// are compared as they are).
bool MatchWildcard(const char* pattern, const char* text);

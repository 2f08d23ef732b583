// A design title split at its "|" into the title and its aliases, as the analyzers of Java
// files, access views and other elements file them.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// The first "|"-separated entry (blanks around it trimmed) into `title`, the others into
// `aliases`; with no entries `title` is left as it was and `aliases` is empty.
void SplitTitleAndAliases(const CKRVString& text, CKRVString* title, std::vector<CKRVString>* aliases);

// The split $TITLE as `prefix` + "Title" and "Alias" (removed without aliases), and $Comment as
// `prefix` + "Comment".
void WriteTitleAliasesAndComment(NOTEHANDLE note, NOTEHANDLE designNote, const char* prefix);

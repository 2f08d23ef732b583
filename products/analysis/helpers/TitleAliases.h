// A design title split at its "|" into the title and its aliases, as the analyzers of Java
// files, access views and other elements file them.
#pragma once
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// The first "|"-separated entry (blanks around it trimmed) into `title`, the others into
// `aliases`; with no entries `title` is left as it was and `aliases` is empty.
void SplitTitleAndAliases(const CKRVString& text, CKRVString* title, std::vector<CKRVString>* aliases);

// $TITLE's title and aliases: every entry of the stored list split at "|", so a title kept as
// one text ("Nightly|nt") and one kept as a list name the same title and aliases. False when
// the design note has no title.
bool ReadTitleAndAliases(NOTEHANDLE designNote, CKRVString* title, std::vector<CKRVString>* aliases);

// The first entry of the $TITLE list into `titleItem` and the others into `aliasItem`
// (removed when there are none), not split at "|"; nothing changes when $TITLE has no entry.
void WriteTitleAndAliases(NOTEHANDLE note, NOTEHANDLE designNote, const char* titleItem, const char* aliasItem);
// The same with $TITLE split at "|" (ReadTitleAndAliases).
void WriteSplitTitleAndAliases(NOTEHANDLE note, NOTEHANDLE designNote, const char* titleItem,
                               const char* aliasItem);

// The split $TITLE as `prefix` + "Title" and "Alias" (removed without aliases), and $Comment as
// `prefix` + "Comment".
void WriteTitleAliasesAndComment(NOTEHANDLE note, NOTEHANDLE designNote, const char* prefix);

// Finding views by title: the note of a view whose "$TITLE" is a given text byte for byte,
// and the titles of a database's views that can be offered for a choice of view.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Longest "$TITLE" read from a summary, and "$Flags" for the title list.
constexpr uint16_t VIEW_TITLE_MAX_BYTES = 130;
constexpr uint16_t VIEW_FLAGS_MAX_BYTES = 32;

// The first view note (by search) whose "$TITLE" equals `title` exactly; 0 when none.
NOTEID FindViewByTitle(DBHANDLE db, const char* title);

// The non-empty titles of the database's views, read from its design collection; folders
// and views whose "$Flags" hold "G", "F" or "p" are left out. The platform's status.
KRVSTATUS CollectViewTitles(DBHANDLE db, std::vector<CKRVString>* titles);

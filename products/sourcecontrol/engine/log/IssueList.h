// Issue lists on a note: written as three text lists (display entries, numbers, and
// number/description/note-id triples) and read back from the triples.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "engine/state/CommentRequest.h"
#include "rivov/types.h"

// An empty list writes one empty entry in each item.
KRVSTATUS WriteIssueList(NOTEHANDLE note, const std::vector<NolvaIssue>& issues);
// Appends the issues of the triples; nothing when their count is not a multiple of three.
// A triple whose note id is not hexadecimal is skipped.
KRVSTATUS ReadIssueList(NOTEHANDLE note, std::vector<NolvaIssue>& issues);

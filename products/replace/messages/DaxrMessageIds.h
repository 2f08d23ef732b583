// The ids of the search-and-replace library's messages that its code names (the texts are
// in DaxrMessages.cpp).
#pragma once
#include "core/messages/MessageTable.h"

// Refusals of the texts and pattern of a run.
constexpr KRVSTATUS MSG_DAXR_BAD_EXPRESSION = 69120;     // "The regular expression syntax is incorrect."
constexpr KRVSTATUS MSG_DAXR_FIND_TOO_LONG = 69129;      // "Error: The find string is must be less than ..."
constexpr KRVSTATUS MSG_DAXR_REPLACE_TOO_LONG = 69211;   // "Error: The replace string is must be less than ..."

// Answers of a decision function that skip the rest of a note.
constexpr KRVSTATUS MSG_DAXR_SKIPPED_SAVED = 69124;      // "The remainder of this note was skipped and changes ..."
constexpr KRVSTATUS MSG_DAXR_SKIPPED_NOT_SAVED = 69125;  // "... and NO changes were saved."

// Log lines of a searched chunk.
constexpr KRVSTATUS MSG_DAXR_FOUND_EDITED = 69144;       // "Found %d.  Manually edited."
constexpr KRVSTATUS MSG_DAXR_FOUND_REPLACED = 69145;     // "Found %d.  Replaced %d."
constexpr KRVSTATUS MSG_DAXR_REST_SKIPPED = 69172;       // "Rest of note was skipped."
constexpr KRVSTATUS MSG_DAXR_REST_ABANDONED = 69173;     // "Rest of note was skipped. *Changes abandoned*"

// Placeholder items of a form's log copy: the placeholder items and the non-summary number
// and time items are taken off the copy and recorded in text lists, and made again, empty,
// when the copy is restored.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Moves the items into "$NOLVAPlaceHoldersEx" and its numbered successors.
KRVSTATUS MovePlaceholdersToLists(NOTEHANDLE note);
// Makes the items of the legacy list and of every contiguous numbered list again; a
// malformed entry is skipped.
KRVSTATUS RestorePlaceholders(NOTEHANDLE note);

// Visiting every design note of a database: through the design index view when it can be
// had, else by a search that hands the entry callback the same entry layout.
#pragma once
#include <cstdint>

#include "design/walks/ViewWalk.h"

// WalkDesignRivov flags: fall back to a search when the view cannot be had; do not create
// the view; leave private design notes (class 0x1000) out of the search.
enum : uint32_t { WALK_DESIGN_SEARCH_FALLBACK = 0x01, WALK_DESIGN_NO_CREATE = 0x02, WALK_DESIGN_NO_PRIVATE = 0x04 };
// The parts of a search entry: note id, universal id, note class and summary.
constexpr uint32_t DESIGN_SEARCH_ENTRY_FLAGS = 15;

// The view walk's status, or with the fallback flag the search's when the view cannot be had.
KRVSTATUS WalkDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags);
// The design notes by search, skipping those whose "$Flags" hide them. The callback's first
// non-zero answer, else a failure of the search itself (a walk cut short is no walk), else 0.
KRVSTATUS SearchDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags);

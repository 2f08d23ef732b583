// Visiting every design note of a database: through the design index view when it can be
// had, else by a search that hands the entry callback the same entry layout.
#pragma once
#include <cstdint>

#include "design/walks/ViewWalk.h"

class CKRVKeptSearch;

// WalkDesignRivov flags: fall back to a search when the view cannot be had; do not create
// the view; leave private design notes (class 0x1000) out of the search; (search only)
// give each entry the note's sequence number; (search only) go on past a damaged note,
// handing it to the callback as a damaged entry.
enum : uint32_t {
  WALK_DESIGN_SEARCH_FALLBACK = 0x01, WALK_DESIGN_NO_CREATE = 0x02, WALK_DESIGN_NO_PRIVATE = 0x04,
  WALK_DESIGN_WITH_SEQUENCE = 0x08, WALK_DESIGN_PASS_DAMAGED = 0x10,
};
// The parts of a search entry: note id, universal id, note class and summary; with
// WALK_DESIGN_WITH_SEQUENCE also the 32-bit sequence number before the summary, the
// callback's flags then holding DESIGN_ENTRY_SEQUENCE. A damaged note's entry (flag
// DESIGN_ENTRY_DAMAGED) has no summary: its note could not be read whole.
constexpr uint32_t DESIGN_SEARCH_ENTRY_FLAGS = 15;
constexpr uint32_t DESIGN_ENTRY_SEQUENCE = 0x100;
constexpr uint32_t DESIGN_ENTRY_DAMAGED = 0x200;

// The view walk's status, or with the fallback flag the search's when the view cannot be had.
KRVSTATUS WalkDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags);
// The design notes by search, skipping those whose "$Flags" hide them; the matches come from
// `kept` when it holds the database's design classes. The callback's first non-zero answer,
// else a failure of the search itself (a walk cut short is no walk), else 0.
KRVSTATUS SearchDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags,
                            const CKRVKeptSearch* kept = nullptr);

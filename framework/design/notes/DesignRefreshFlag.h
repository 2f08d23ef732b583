// The design-refresh prohibition of a design note, kept as letters of its "$Flags": most
// elements are protected by a "P"; the database icon and the help documents are protected
// unless an "R" allows refreshing them.
#pragma once
#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The kinds that are refreshed only when their "$Flags" allow it ("R").
bool IsRefreshedOnlyWhenAllowed(DesignElementKind kind);

// Prohibits or allows refreshing the note's design by its letter in "$Flags" (`special`:
// a kind of IsRefreshedOnlyWhenAllowed); the note is not saved. The status of writing.
KRVSTATUS SetDesignRefreshFlag(NOTEHANDLE note, bool prohibit, bool special);

// The short value the trees show after an item's name: five blanks and the value in
// brackets, cut after 22 characters; for a "$Flags" text the words its letters stand for
// in the note's kind of design element.
#pragma once
#include "core/design/DesignElementKind.h"
#include "core/string/KRVString.h"

// Display limits: a value of at most this many bytes is shown whole, a longer one as its
// first this many characters and "..."; the whole display text is cut to its last bytes.
constexpr size_t DISPLAY_SUFFIX_VALUE_BYTES = 22;
constexpr size_t DISPLAY_SUFFIX_MAX_BYTES = 32;

// "     [" value "]", or empty for an empty value.
CKRVString MakeDisplaySuffix(const CKRVString& value);
// The suffix of a "$Flags" text of a note of `kind`; empty for an empty text or when no
// word applies.
CKRVString MakeFlagsSuffix(DesignElementKind kind, const CKRVString& flags);

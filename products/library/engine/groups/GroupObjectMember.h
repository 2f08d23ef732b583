// The members of a group object as its text list holds them: after the name, pairs of a
// universal id (32 hexadecimal digits) and the member's display text. The one reader of
// those ids for everything that finds the members again.
#pragma once
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Entries of a group object's list: the name first, then a pair per member.
enum : size_t { GROUP_OBJECT_NAME_ENTRY = 0, GROUP_OBJECT_FIRST_MEMBER = 1, GROUP_OBJECT_MEMBER_ENTRIES = 2 };

// Reads the first 32 characters as the universal id (file part high and low word, then the
// note part's) and ignores what follows; false for a shorter text or one that is not
// hexadecimal there, which names no member.
bool ParseMemberUnid(const CKRVString& text, UNID* unid);

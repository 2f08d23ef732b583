// The owner mark in a design element's own comment: the owner's common name and "***" in
// front of the comment while the element is checked out. Other clients read the marker,
// so its form is fixed; the whole comment is read and written, however long.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

constexpr char OWNER_MARK_COMMENT_ITEM[] = "$Comment";
constexpr char OWNER_MARK_MARKER[] = "***";

// The comment with its lines joined by line feeds (empty when the note has none).
CKRVString ReadDesignComment(NOTEHANDLE note);
// The text after the first marker; false when there is none.
bool StripOwnerMark(const CKRVString& comment, CKRVString* rest);

// Removing (when a mark is there) and adding the mark; a signed note is signed again.
KRVSTATUS RemoveOwnerMark(NOTEHANDLE note);
KRVSTATUS AddOwnerMark(NOTEHANDLE note, const char* userName);

// Writing a log entry: a copy of the element (history, delete, grab) or a new label
// document, with the items that say who, when, what and why, and the element's readers,
// frameset, HTML code and placeholders stored so that the copy can be restored.
#pragma once
#include <array>
#include <vector>

#include "engine/config/DbConfigCache.h"
#include "engine/log/LogItems.h"
#include "engine/state/CommentRequest.h"

using NolvaVersionNumbers = std::array<uint16_t, 3>;

// 0 with the entry saved; a failure after the copy was made is reported and returned with
// 0x8000, nothing saved. `issues` and `versionNumbers` may be null.
KRVSTATUS WriteLogDocument(const LogDbContext& context, NOTEHANDLE element, const CKRVString& comment,
                           const std::vector<NolvaIssue>* issues, const CKRVString& versionLabel,
                           const NolvaVersionNumbers* versionNumbers, const char* userName, NolvaLogKind kind);

// The controlled database's items of every log document (replica id, log key, project,
// database text, server and path).
KRVSTATUS WriteLogDatabaseItems(const LogDbContext& context, NOTEHANDLE note);

// The item renames of a log copy: each element item to its stored name, and back.
KRVSTATUS StoreRenamedItems(NOTEHANDLE copy, bool frameset);
KRVSTATUS RestoreRenamedItems(NOTEHANDLE note);

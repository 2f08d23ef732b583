// Reading the issues of the issue database a configuration names: by its issue view (first
// column the number, second the description) or by its selection formula (the number and
// description items), sorted by number with numbers differing only in case kept once.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/state/CommentRequest.h"
#include "rivov/types.h"

// Bytes kept of a number or description a formula search reads.
constexpr size_t ISSUE_SUMMARY_TEXT_BYTES = 254;

// Opens the issue database (a failure is reported at level 3 and returned) and gives its
// display text ("Title / Server (file)") and its issues, each when asked for; then 0.
KRVSTATUS LoadIssuesFromDatabase(const CNOLVAConfigInfo& settings, CKRVString* displayText,
                                 std::vector<NolvaIssue>* issues);

// The issues of the open issue database, replacing `issues`. A missing view and an empty or
// invalid formula give none.
void CollectIssues(const CNOLVAConfigInfo& settings, DBHANDLE issueDb, std::vector<NolvaIssue>& issues);

// The items source control keeps on a design note: who has it checked out, when it was put
// under control and checked out, the comment and issues of the check-out, the file it is
// kept in, and the switch that lets the source-control hook pass one change.
#pragma once
#include <cstddef>

// Item names (stored notes depend on them); every source-control item begins with the prefix.
constexpr char SOURCE_CONTROL_ITEM_PREFIX[] = "$NOLVA";
constexpr size_t SOURCE_CONTROL_ITEM_PREFIX_LENGTH = sizeof SOURCE_CONTROL_ITEM_PREFIX - 1;
constexpr char CHECK_OUT_OWNER_ITEM[] = "$NOLVAOwner";
constexpr char SOURCE_CONTROL_TIME_ITEM[] = "$NOLVATime";
constexpr char CHECK_OUT_TIME_ITEM[] = "$NOLVACheckOutTime";
constexpr char CHECK_OUT_COMMENT_ITEM[] = "$NOLVACheckOutComment";
constexpr char SOURCE_CONTROL_ISSUE_LIST_ITEM[] = "$NOLVAIssueList";
constexpr char SOURCE_CONTROL_FILE_NAME_ITEM[] = "$NOLVA_SCC_FILENAME";
constexpr char CHECK_OUT_DISABLE_ITEM[] = "$NOLVADisable";

// The value of the disable item while a change passes the hook.
constexpr char CHECK_OUT_DISABLE_VALUE[] = "true";

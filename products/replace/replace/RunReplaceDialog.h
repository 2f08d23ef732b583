// RunReplaceDialog: the decision function of interactive and Replace All runs. In Replace
// All mode every match of a chunk is replaced without a window.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

class CKRVGrowBuffer;
class CKRVLocationPath;
class CKRVString;
struct MatchSegmentList;
struct SearchRun;

// Replace All: marks every match and writes the part (a find-only part writes nothing and
// answers 0). Find mode asks in the replace window and answers its result
// (MSG_ENTRY_NOT_FOUND when the window cannot open).
KRVSTATUS RunReplaceDialog(int32_t kind, const CKRVString& text, MatchSegmentList& segments, SearchRun* run,
                           uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path);

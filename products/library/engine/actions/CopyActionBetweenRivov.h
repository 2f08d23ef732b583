// Copying one action from an element's action bar into another element's: the action
// record and its records in both action-bar items, with its script items; into the
// shared-actions element it becomes a shared action with a new share id, elsewhere local.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Copies action `number` of the source note after action `after` of the target (-1: at the
// end), then saves the target. *newNumber: the copy's number. MSG_ENTRY_NOT_FOUND when the
// source lacks the action; else 0 or the first failing status (the target then unsaved).
KRVSTATUS CopyActionBetweenRivov(DBHANDLE sourceDb, NOTEID sourceId, DBHANDLE targetDb, NOTEID targetId, size_t number,
                                 int32_t after, size_t* newNumber);

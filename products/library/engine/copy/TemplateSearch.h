// Finding databases by their templates below search roots (a server's root, written as
// its network path "Server!!", or "" for the local data directory), subdirectories
// included: a template by its name, the databases that inherit their design from a
// template, and those with an element that inherits from it.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Found paths are network paths built from the root's server and the file's path.
using HolbPathList = std::vector<CKRVString>;

// The first template named `name`: 0, or MSG_ENTRY_NOT_FOUND when no root has it.
KRVSTATUS FindTemplateByName(const HolbPathList& roots, const CKRVString& name, CKRVString* path);

// Each path once. 0, the status of a failing search, or MSG_ENTRY_NOT_FOUND when the
// last root searched had no match.
KRVSTATUS FindInheritingDatabases(const HolbPathList& roots, const CKRVString& name, HolbPathList* paths);
KRVSTATUS FindElementInheritingDatabases(const HolbPathList& roots, const CKRVString& name, HolbPathList* paths);

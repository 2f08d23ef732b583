// The dependency items of a design element's analysis document: one readable and one
// encoded entry per design reference of the element ("fobjDependencies",
// "fobjDependenciesEncoded"), or the readable texts of every element reached from it.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

struct AnalysisRunContext;
struct DesignReference;

// Limits of the entries: the display text in bytes, the encoded name in characters.
enum : uint32_t { DEPENDENCY_TEXT_MAX_BYTES = 541, DEPENDENCY_NAME_MAX_CHARS = 130 };

struct DependencyLists {
  std::vector<CKRVString> readable;
  std::vector<CKRVString> encoded;
};

// The pair of entries of one reference found in `database`: message 74424 for a reference
// to another database, 74425 for a profile document, else the display text; "kind|name".
void AddDependencyEntries(DesignReference& reference, DBHANDLE database, DependencyLists* lists);
// The references the design note's own design names, unfollowed and with repeats; both
// lists stay empty when they cannot be collected.
void ListDirectDependencies(NOTEHANDLE designNote, DBHANDLE database, DependencyLists* lists);
// Every element reached from note `noteId` through the run's note set (readable texts only).
void ListRecursiveDependencies(AnalysisRunContext* context, NOTEID noteId, DependencyLists* lists);

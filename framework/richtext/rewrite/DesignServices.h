// The design library's part of a record's work, reached through slots: making a reference to
// a named design element, and rewriting an item value held inside a record (a query's field
// value). The design library fills the slots of its module; until it does, records name no
// references and such values are copied unchanged.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

class DesignReferenceList;

// Adds to the list a reference to the element of `kind` named `name` (NUL-terminated) of
// the database being read, placed at the path's text; a reference that cannot be made is
// not added.
typedef void (*NamedReferenceAdder)(DesignReferenceList* list, int32_t kind, const char* name,
                                    const CKRVLocationPath* path);
// Appends the rewritten data of an item value of platform data `type` (the data without its
// type word), offering its texts through `callback`.
typedef KRVSTATUS (*ItemValueRewriter)(uint16_t type, const void* data, uint16_t length, uint32_t flags,
                                       CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                                       void* userData);

struct DesignServices {
  NamedReferenceAdder addReference = nullptr;
  ItemValueRewriter rewriteItemValue = nullptr;
};

// The module's slots: installed once by the module's set-up, before any rewrite.
void InstallDesignServices(const DesignServices& services);
const DesignServices& GetDesignServices();

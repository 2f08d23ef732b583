// The design library's part of a record rewrite, reached through slots: item values nested
// in a record (the action list of a hotspot or action-bar action, a modify-by-form value),
// RivovScript data, and the design references that records name. The design library fills
// the slots; until it does, nested values are copied unchanged and records name nothing.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

class DesignReferenceList;

// Appends the rewritten value of a complete item value (`bytes` begins with its 16-bit data
// type, which the caller has appended already): a record-structured value record by record,
// any other through its item value. MSG_OUT_OF_MEMORY also when the out buffer cannot take
// the whole value; the value's construction status when it cannot be read.
typedef KRVSTATUS (*NestedValueRewriter)(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                         CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
// Appends rewritten RivovScript source read from `text`.
typedef KRVSTATUS (*ScriptDataRewriter)(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                        CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
// Adds a reference of design kind `kind` to the element called `name` under the path,
// unless an equal one is listed; a reference that cannot be made is not added.
typedef void (*NamedReferenceAdder)(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                                    DesignReferenceList* references);

struct DesignServices {
  NestedValueRewriter rewriteValue = nullptr;
  ScriptDataRewriter rewriteScript = nullptr;
  NamedReferenceAdder addReference = nullptr;
};

// The module's slots: installed once by the module's set-up, before any rewrite.
void InstallDesignServices(const DesignServices& services);
const DesignServices& GetDesignServices();

// The slots' use with their fallbacks: an uninstalled rewriter copies the bytes unchanged
// (the value's type word excluded for a nested value), an uninstalled adder adds nothing.
KRVSTATUS RewriteNestedValue(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
KRVSTATUS RewriteScriptData(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
void AddNamedReference(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                       DesignReferenceList* references);

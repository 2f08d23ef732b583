// The design library's part of a record rewrite, reached through slots: item values nested
// in a record (the action list of a hotspot or action-bar action, a modify-by-form value),
// RivovScript data, and the design references that records name. The design library fills
// the slots (a product's entry frame installs them); until it does, a rewrite that meets one
// of these answers a status naming the missing service instead of copying it unread.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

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

// The element a link names and the database it lies in: by server and file path (both
// empty: the examined database), or, when `replicaId` is given, by replica id.
struct LinkedElement {
  const char* server;
  const char* file;
  const uint32_t* replicaId;  // two words, or none
  int32_t kind;
  const char* name;
};
// Adds a reference to the linked element unless an equal one is listed; `database` is the
// examined database. The status of adding it (0 when it cannot be made).
typedef KRVSTATUS (*LinkReferenceAdder)(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE database,
                                        DesignReferenceList* references);
// Appends the element names of the references that the evaluation of a compiled formula
// makes, in the order it makes them.
typedef void (*FormulaNameFinder)(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                                  std::vector<CKRVString>* names);

struct DesignServices {
  NestedValueRewriter rewriteValue = nullptr;
  ScriptDataRewriter rewriteScript = nullptr;
  NamedReferenceAdder addReference = nullptr;
  LinkReferenceAdder addLinkReference = nullptr;
  FormulaNameFinder findFormulaNames = nullptr;
};

// The module's slots: installed once by the module's set-up, before any rewrite.
void InstallDesignServices(const DesignServices& services);
const DesignServices& GetDesignServices();

// The slots' use. Without its service, a rewrite answers MSG_NO_VALUE_REWRITER or
// MSG_NO_SCRIPT_REWRITER (appending nothing) and an adder with a list to add to answers
// MSG_NO_REFERENCE_SERVICE; finding formula names finds none.
KRVSTATUS RewriteNestedValue(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
KRVSTATUS RewriteScriptData(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
KRVSTATUS AddNamedReference(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                            DesignReferenceList* references);
KRVSTATUS AddLinkReference(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE database,
                           DesignReferenceList* references);
void FindFormulaNames(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                      std::vector<CKRVString>* names);

// The module's design-service slots.
#include "richtext/rewrite/DesignServices.h"

#include "core/messages/FrameworkMessageIds.h"

namespace {
// Forwards design work to functions installed at run time, so this module needs no direct call
// into the design library. All the wrappers read this one set of slots, which starts out null, and
// each tests its slot before calling through it.
DesignServices g_designServices;
}  // namespace

// Replaces all the slots at once; one left null in the argument becomes empty even if it was
// filled before.
void InstallDesignServices(const DesignServices& services) { g_designServices = services; }

const DesignServices& GetDesignServices() { return g_designServices; }

KRVSTATUS RewriteNestedValue(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (!g_designServices.rewriteValue) return MSG_NO_VALUE_REWRITER;
  return g_designServices.rewriteValue(bytes, length, flags, out, path, callback, userData);
}

KRVSTATUS RewriteScriptData(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (!g_designServices.rewriteScript) return MSG_NO_SCRIPT_REWRITER;
  return g_designServices.rewriteScript(text, length, flags, out, path, callback, userData);
}

KRVSTATUS AddNamedReference(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                            DesignReferenceList* references) {
  // Tested before the slot, so a pass that collects no references succeeds without the service.
  if (!references) return 0;
  if (!g_designServices.addReference) return MSG_NO_REFERENCE_SERVICE;
  g_designServices.addReference(kind, name, nameLength, path, references);
  // The adder returns nothing, so a reference it could not make goes unreported here, unlike in
  // AddLinkReference.
  return 0;
}

KRVSTATUS AddLinkReference(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE database,
                           DesignReferenceList* references) {
  if (!references) return 0;
  if (!g_designServices.addLinkReference) return MSG_NO_REFERENCE_SERVICE;
  return g_designServices.addLinkReference(element, path, database, references);
}

// Without the service, the names list stays as the caller passed it.
void FindFormulaNames(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                      std::vector<CKRVString>* names) {
  if (g_designServices.findFormulaNames) g_designServices.findFormulaNames(formula, length, path, database, names);
}

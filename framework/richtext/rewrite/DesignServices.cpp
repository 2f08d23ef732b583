// The module's design-service slots.
#include "richtext/rewrite/DesignServices.h"

#include "richtext/buffer/GrowBuffer.h"

namespace {
DesignServices g_designServices;
constexpr uint16_t kTypeWordLength = 2;
}  // namespace

void InstallDesignServices(const DesignServices& services) { g_designServices = services; }

const DesignServices& GetDesignServices() { return g_designServices; }

KRVSTATUS RewriteNestedValue(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (g_designServices.rewriteValue)
    return g_designServices.rewriteValue(bytes, length, flags, out, path, callback, userData);
  if (length < kTypeWordLength) return 0;
  return out->AppendBytes(static_cast<const uint8_t*>(bytes) + kTypeWordLength, length - kTypeWordLength);
}

KRVSTATUS RewriteScriptData(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (g_designServices.rewriteScript)
    return g_designServices.rewriteScript(text, length, flags, out, path, callback, userData);
  return out->AppendBytes(text, length);
}

void AddNamedReference(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                       DesignReferenceList* references) {
  if (g_designServices.addReference && references)
    g_designServices.addReference(kind, name, nameLength, path, references);
}

KRVSTATUS AddLinkReference(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE database,
                           DesignReferenceList* references) {
  if (!g_designServices.addLinkReference || !references) return 0;
  return g_designServices.addLinkReference(element, path, database, references);
}

void FindFormulaNames(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                      std::vector<CKRVString>* names) {
  if (g_designServices.findFormulaNames) g_designServices.findFormulaNames(formula, length, path, database, names);
}

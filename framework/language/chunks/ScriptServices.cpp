// Script-library references from the Use statements of RivovScript source.
#include "language/chunks/ScriptServices.h"

#include <memory>
#include <string>
#include <vector>

#include "language/chunks/ScriptChunkBuilder.h"
#include "language/references/DesignReference.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

// Turns the Use statements of RivovScript source into script-library references and registers that
// as a language service. A missing collector, reference list or text gives 0 without any work, and
// a library for which no reference is made is passed over.
KRVSTATUS CollectScriptLibraryReferences(const char* text, uint16_t length, ReferenceCollector* collector) {
  if (!collector || !collector->references || !text) return 0;
  const std::string script(text, length);  // the part need not end with a NUL
  std::vector<CKRVString> libraries;
  CollectUsedLibraries(script.c_str(), libraries);
  for (const CKRVString& library : libraries) {
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, library, collector->path, &reference);
    if (reference) AddDesignReference(collector->references, std::move(reference));
  }
  return 0;
}

void InstallScriptServices() {
  // Starting from the installed services keeps the other slots when the whole struct is put back.
  LanguageServices services = GetLanguageServices();
  services.collectScriptReferences = CollectScriptLibraryReferences;
  InstallLanguageServices(services);
}

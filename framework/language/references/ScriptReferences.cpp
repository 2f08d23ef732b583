// Script-library references of RivovScript source.
#include "language/references/ScriptReferences.h"

#include <string>
#include <vector>

#include "language/chunks/ScriptChunkBuilder.h"
#include "design/references/DesignReference.h"

// Turns the library names gathered from a script part into design references on the collector's
// list; a null collector, list or text adds nothing and still returns 0.
KRVSTATUS CollectScriptReferences(const char* text, uint16_t length, ReferenceCollector* collector) {
  if (!collector || !collector->references || !text) return 0;
  const std::string script(text, length);  // the part is not NUL-terminated
  std::vector<CKRVString> libraries;
  CollectUsedLibraries(script.c_str(), libraries);
  for (const CKRVString& library : libraries) {
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SCRIPT_LIBRARY, library, collector->path, &reference);
    // A library for which no reference came back is skipped, and the loop goes on.
    if (reference) AddDesignReference(collector->references, std::move(reference));
  }
  return 0;
}

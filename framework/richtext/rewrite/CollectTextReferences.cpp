// The callback of the reference-collecting pass.
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/status.h"

KRVSTATUS CollectTextReferences(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                CKRVLocationPath* path, void* userData) {
  if (length == 0) return 0;
  auto* collector = static_cast<ReferenceCollector*>(userData);
  const LanguageServices& language = GetLanguageServices();
  if (collector) {
    // What the finders answer does not end the pass: a formula that names nothing, or
    // cannot be read, still leaves the element's other parts to collect.
    if (kind == TEXT_PART_SCRIPT && language.collectScriptReferences)
      language.collectScriptReferences(static_cast<const char*>(text), length, collector);
    else if (kind == TEXT_PART_FORMULA && language.collectFormulaReferences)
      language.collectFormulaReferences(text, length, collector);
    collector->ClearPartState();
  }
  return out->AppendBytes(text, length);
}

// The language tools' part of a rewrite, reached through slots: the compiled-formula rewriter
// and the reference collectors for formulas and RivovScript. The language library fills the
// slots of its module; until it does, formulas are copied unchanged and name nothing.
#pragma once
#include <cstdint>

#include "richtext/rewrite/TextRewrite.h"

struct ReferenceCollector;

// Rewrites a compiled formula record by record, offering its texts through `callback`;
// STATUS_FORMULA_INVALID (appending nothing) when the formula fails validation.
typedef KRVSTATUS (*CompiledFormulaRewriter)(const void* formula, uint16_t length, uint32_t flags,
                                             CKRVGrowBuffer* out, CKRVLocationPath* path,
                                             TextRewriteCallback callback, void* userData);
// Adds the design references that a compiled formula or a RivovScript text names.
typedef KRVSTATUS (*FormulaReferenceFinder)(const void* formula, uint16_t length, ReferenceCollector* collector);
typedef KRVSTATUS (*ScriptReferenceFinder)(const char* text, uint16_t length, ReferenceCollector* collector);

struct LanguageServices {
  CompiledFormulaRewriter rewriteFormula = nullptr;
  FormulaReferenceFinder collectFormulaReferences = nullptr;
  ScriptReferenceFinder collectScriptReferences = nullptr;
};

// The module's slots: installed once by the module's set-up, before any rewrite.
void InstallLanguageServices(const LanguageServices& services);
const LanguageServices& GetLanguageServices();

// Filling the module's language-service slots.
#include "language/services/LanguageToolServices.h"

#include "language/formularefs/FormulaEvaluation.h"
#include "language/formularefs/FormulaRewrite.h"
#include "language/references/ScriptReferences.h"
#include "richtext/rewrite/LanguageServices.h"

// Fills one LanguageServices record with the formula rewriter and the two reference finders, then
// installs it in a single call, so the three slots are set together.
void InstallLanguageToolServices() {
  LanguageServices services;
  services.rewriteFormula = RewriteCompiledFormula;
  services.collectFormulaReferences = CollectFormulaReferences;
  services.collectScriptReferences = CollectScriptReferences;
  InstallLanguageServices(services);
}

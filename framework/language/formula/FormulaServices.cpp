// Filling the formula slots of the module's language services.
#include "language/formula/FormulaServices.h"

#include "language/formula/FormulaEvaluation.h"
#include "language/formula/FormulaRewrite.h"
#include "richtext/rewrite/LanguageServices.h"

void InstallFormulaServices() {
  LanguageServices services = GetLanguageServices();
  services.rewriteFormula = RewriteCompiledFormula;
  services.collectFormulaReferences = CollectFormulaReferences;
  InstallLanguageServices(services);
}

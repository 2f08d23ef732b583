// Both service sets of a module's rewrites.
#include "language/services/RewriteServices.h"

#include "design/itemvalues/DesignItemServices.h"
#include "language/services/LanguageToolServices.h"

void InstallRewriteServices() {
  InstallDesignItemServices();
  InstallLanguageToolServices();
}

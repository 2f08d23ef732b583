// The module's language-service slots.
#include "richtext/rewrite/LanguageServices.h"

namespace {
// Holds the module's single set of language slots, null until an install replaces them together.
LanguageServices g_languageServices;
}

void InstallLanguageServices(const LanguageServices& services) { g_languageServices = services; }

const LanguageServices& GetLanguageServices() { return g_languageServices; }

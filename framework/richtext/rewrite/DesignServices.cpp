// The module's design-service slots.
#include "richtext/rewrite/DesignServices.h"

namespace {
DesignServices g_designServices;
}

void InstallDesignServices(const DesignServices& services) { g_designServices = services; }

const DesignServices& GetDesignServices() { return g_designServices; }

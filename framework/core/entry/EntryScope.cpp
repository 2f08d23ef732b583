// The entry scope: the module state of the library this code is linked into.
#include "core/entry/EntryScope.h"

#include "core/messages/ModuleLanguage.h"

CEntryScope::CEntryScope(EntryServicesInstaller installServices) : m_state(AfxGetStaticModuleState()) {
  SelectModuleMessageLanguage();
  if (installServices) installServices();
}

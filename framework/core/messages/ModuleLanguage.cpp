// Language selection from the module's own string resource 2.
#include "core/messages/ModuleLanguage.h"

#include "core/items/ResourceString.h"
#include "core/messages/MessageTable.h"

void SelectModuleMessageLanguage() {
  CKRVString code;
  LoadResourceStringNarrow(code);  // a missing string leaves the code empty: English
  SelectMessageLanguage(code.ToInt());
}

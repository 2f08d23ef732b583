// Filling the rich-text library's design-service slots: item values nested in records
// (action lists, modify-by-form values), RivovScript data and named design references.
#pragma once

// Installs the slots; call once at start-up, before any rewrite.
void InstallDesignItemServices();

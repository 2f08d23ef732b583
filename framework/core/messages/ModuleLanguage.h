// The message language of the calling module: string resource 2 of its own string table
// holds the language code ("0" English, "8" Japanese).
#pragma once

// Reads the module's language code and selects it; a missing string selects English.
void SelectModuleMessageLanguage();

// The RivovScript slot of the module's language services: the reference collection hands
// RivovScript source here, and every library a Use statement names becomes a reference.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"

struct ReferenceCollector;

// Adds a script-library reference for every Use statement of the text; always 0.
KRVSTATUS CollectScriptLibraryReferences(const char* text, uint16_t length, ReferenceCollector* collector);

// Fills the slot; a module's set-up calls it once, before any rewrite.
void InstallScriptServices();

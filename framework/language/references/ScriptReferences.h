// The design references a RivovScript text names: one script library per Use statement.
#pragma once
#include <cstdint>

#include "richtext/rewrite/ReferenceCollector.h"

// Adds a reference of kind 11 for every library the text's Use statements name. Always 0.
KRVSTATUS CollectScriptReferences(const char* text, uint16_t length, ReferenceCollector* collector);

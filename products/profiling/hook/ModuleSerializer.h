// SerializeModule: a loaded (and possibly edited) module written back as the object code
// the platform loads: the header brought up to date (version and flag of extended tables,
// symbol-table length, check word), then the sections in the writer's order.
#pragma once
#include <cstdint>
#include <vector>

#include "objectcode/module/ScriptModule.h"

// Pair tables written into version-4 modules: their segment types and the bytes of an
// empty one (type, length, a zero cursor and the default value).
enum : uint16_t { PAIR_TABLE_FIRST = 8, PAIR_TABLE_SECOND = 13, PAIR_TABLE_EMPTY_LENGTH = 8 };

// `withPrefix` false leaves out the optional prefix the module was loaded with.
std::vector<uint8_t> SerializeModule(CLSScriptModule& module, bool withPrefix = true);

// On-disk structure lengths: the platform measures the types up to 471, the framework's own
// table the types above (their bytes are copied raw). The two never overlap.
#pragma once
#include <cstdint>

// Fills the framework's own table; safe to call any number of times, from any thread.
void InitOdsLengthTable();
// The own table's length of a type above 471; 0 for a type it does not list.
uint16_t OwnOdsLength(uint16_t type);
// The stored length of any structure type, from whichever table knows it.
uint16_t OdsStructureLength(uint16_t type);

// The font character set that matches the system's ANSI code page, for fonts the suite
// builds itself.
#pragma once
#include <cstdint>

// The GDI character set of the system default locale's ANSI code page (1 = default).
uint8_t GetSystemCharSet();

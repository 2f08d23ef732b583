// Linkage of the Windows services substitute: its calls are C functions exported from
// the shared library every module links, as the system libraries would be.
#pragma once

#define WINBASEAPI extern "C" __attribute__((visibility("default")))
#define WIN_EXPORT __attribute__((visibility("default")))

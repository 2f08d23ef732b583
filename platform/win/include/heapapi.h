// Private heaps: an arena per heap with an optional maximum size. Growing a block in
// place always fails (callers then start a new block); shrinking in place succeeds.
#pragma once
#include "minwindef.h"
#include "win/api.h"
#include "errhandlingapi.h"

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

// A maximum size of 0 lets the heap grow without limit.
WINBASEAPI HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
WINBASEAPI BOOL HeapDestroy(HANDLE heap);
WINBASEAPI HANDLE GetProcessHeap(void);

// Blocks; a failed reallocation keeps the old block as it was.
WINBASEAPI LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T size);
WINBASEAPI LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size);
WINBASEAPI BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
WINBASEAPI SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);

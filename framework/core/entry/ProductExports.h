// The exports of a product library, defined in its one entry file: the database-driver
// entries, GetFileVersion and the launcher's Run<product> (KRV_PRODUCT_ENTRY_EXPORTS), and
// second, decorated names of the plug-in's entries (KRV_DECORATED_ALIAS). DBDInit and the
// launcher's entry keep their plain names; the other driver entries and GetFileVersion are
// found only by their stdcall-decorated names, spelt by the Windows layer's rule.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/entry/ProductEntry.h"
#include "rivov/hosts.h"
#include "win/api.h"
#include "win/module.h"

// The open context of the driver interface: one NUL-terminated database path.
constexpr size_t DRIVER_PATH_MAX_BYTES = 256;
struct DriverOpenContext {
  char path[DRIVER_PATH_MAX_BYTES + 1];
};

// The frame's side of the driver entries.
// A new context with an empty path: 0, or STATUS_OUT_OF_MEMORY with nothing handed out.
STATUS DriverOpenContextNew(void** openContext);
void DriverOpenContextFree(void* openContext);
// Copies the path (null: empty). A path over DRIVER_PATH_MAX_BYTES leaves the path empty
// and answers STATUS_PATH_TOO_LONG.
STATUS DriverOpenContextSetPath(void* openContext, const char* path);
// A run with the context's path (empty when there is no context). Returns 0.
STATUS DriverPerform(const ProductEntryDescriptor& product, const void* openContext);

// Exports `name`, defined in this file, a second time under its decorated name.
#define KRV_DECORATED_ALIAS(name, bytes) \
  extern "C" WIN_EXPORT decltype(name) name##_Decorated WIN_DECORATED_EXPORT(name, bytes) __attribute__((alias(#name)));

// Defines the frame's exports for `product` (a ProductEntryDescriptor), the launcher's
// entry being named `runName`.
#define KRV_PRODUCT_ENTRY_EXPORTS(product, runName)                                                                \
  extern "C" {                                                                                                     \
  WIN_EXPORT int KRVEntryGetFileVersion(FileVersionRecord* record) WIN_DECORATED_EXPORT(GetFileVersion, 4);        \
  WIN_EXPORT STATUS KRVEntryDBDTerm(void* driverContext) WIN_DECORATED_EXPORT(DBDTerm, 4);                         \
  WIN_EXPORT STATUS KRVEntryDBDOpen(void* driverContext, void** openContext) WIN_DECORATED_EXPORT(DBDOpen, 8);     \
  WIN_EXPORT STATUS KRVEntryDBDClose(void* driverContext, void* openContext) WIN_DECORATED_EXPORT(DBDClose, 8);    \
  WIN_EXPORT STATUS KRVEntryDBDSetOpenContext(void* driverContext, void* openContext, const char* path, uintptr_t, \
                                              uintptr_t, uintptr_t) WIN_DECORATED_EXPORT(DBDSetOpenContext, 24);   \
  WIN_EXPORT STATUS KRVEntryDBDPerformFunction(void* driverContext, void* openContext, uintptr_t, uintptr_t,       \
                                               uintptr_t, uintptr_t, DHANDLE*, uint32_t*)                          \
      WIN_DECORATED_EXPORT(DBDPerformFunction, 32);                                                                \
  WIN_EXPORT STATUS DBDInit(DBDVECTOR* vector);                                                                    \
  WIN_EXPORT void runName(const char16_t* commandLine);                                                            \
  }                                                                                                                \
  int KRVEntryGetFileVersion(FileVersionRecord* record) { return FillProductVersion(record, product); }            \
  STATUS KRVEntryDBDTerm(void*) { return 0; }                                                                      \
  STATUS KRVEntryDBDOpen(void*, void** openContext) { return DriverOpenContextNew(openContext); }                  \
  STATUS KRVEntryDBDClose(void*, void* openContext) {                                                              \
    DriverOpenContextFree(openContext);                                                                            \
    return 0;                                                                                                      \
  }                                                                                                                \
  STATUS KRVEntryDBDSetOpenContext(void*, void* openContext, const char* path, uintptr_t, uintptr_t, uintptr_t) {  \
    return DriverOpenContextSetPath(openContext, path);                                                            \
  }                                                                                                                \
  STATUS KRVEntryDBDPerformFunction(void*, void* openContext, uintptr_t, uintptr_t, uintptr_t, uintptr_t, DHANDLE*, \
                                    uint32_t*) {                                                                   \
    return DriverPerform(product, openContext);                                                                    \
  }                                                                                                                \
  STATUS DBDInit(DBDVECTOR* vector) {                                                                              \
    vector->init = DBDInit;                                                                                        \
    vector->term = KRVEntryDBDTerm;                                                                                \
    vector->open = KRVEntryDBDOpen;                                                                                \
    vector->close = KRVEntryDBDClose;                                                                              \
    vector->set_open_context = KRVEntryDBDSetOpenContext;                                                          \
    vector->perform = KRVEntryDBDPerformFunction;                                                                  \
    return 0;                                                                                                      \
  }                                                                                                                \
  void runName(const char16_t* commandLine) { RunProductFromCommandLine(product, commandLine); }

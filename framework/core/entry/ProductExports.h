// The exports of a product library, defined in its one entry file: GetFileVersion alone
// (KRV_VERSION_EXPORTS, plain and decorated, for hooks and for a product before its
// windows exist; KRV_DECORATED_VERSION_EXPORT, the decorated name only), the
// database-driver entries (KRV_DRIVER_EXPORTS), the launcher's Run<product>
// (KRV_LAUNCHER_EXPORT; a product with a launcher entry of its own defines it, running its
// work through RunProductFrame), all three at once (KRV_PRODUCT_ENTRY_EXPORTS), and second,
// decorated names of other entries (KRV_DECORATED_ALIAS). DBDInit and the launcher's entry
// keep their plain names; the other driver entries are found only by their
// stdcall-decorated names, spelt by the Windows layer's rule. The About box looks
// GetFileVersion up by its decorated name first, then by the plain one.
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
// A run with the context's path (empty when there is no context): its status, and its
// result block in `result` and `resultLength` when the caller passed both (NULLHANDLE and
// 0 when the run gave none; the caller frees the block).
STATUS DriverPerform(const ProductEntryDescriptor& product, const void* openContext, DHANDLE* result,
                     uint32_t* resultLength);

// Exports `name`, defined in this file, a second time under its decorated name.
#define KRV_DECORATED_ALIAS(name, bytes) \
  extern "C" WIN_EXPORT decltype(name) name##_Decorated WIN_DECORATED_EXPORT(name, bytes) __attribute__((alias(#name)));

// GetFileVersion for `product` (a ProductEntryDescriptor) under its decorated name, as
// product libraries offer it.
#define KRV_DECORATED_VERSION_EXPORT(product)                                                          \
  extern "C" WIN_EXPORT int KRVEntryGetFileVersion(FileVersionRecord* record)                          \
      WIN_DECORATED_EXPORT(GetFileVersion, 4);                                                         \
  int KRVEntryGetFileVersion(FileVersionRecord* record) { return FillProductVersion(record, product); }

// GetFileVersion alone, decorated and plain: the exports of a hook, and of a product before
// its windows exist. Such a library links with entry/VersionExports.map as its version
// script, so that nothing else is exported.
#define KRV_VERSION_EXPORTS(product)      \
  KRV_DECORATED_VERSION_EXPORT(product)   \
  extern "C" WIN_EXPORT decltype(KRVEntryGetFileVersion) GetFileVersion __attribute__((alias("_GetFileVersion$4")));

// The database-driver entries of `product`.
#define KRV_DRIVER_EXPORTS(product)                                                                                \
  extern "C" {                                                                                                     \
  WIN_EXPORT STATUS KRVEntryDBDTerm(void* driverContext) WIN_DECORATED_EXPORT(DBDTerm, 4);                         \
  WIN_EXPORT STATUS KRVEntryDBDOpen(void* driverContext, void** openContext) WIN_DECORATED_EXPORT(DBDOpen, 8);     \
  WIN_EXPORT STATUS KRVEntryDBDClose(void* driverContext, void* openContext) WIN_DECORATED_EXPORT(DBDClose, 8);    \
  WIN_EXPORT STATUS KRVEntryDBDSetOpenContext(void* driverContext, void* openContext, const char* path, uintptr_t, \
                                              uintptr_t, uintptr_t) WIN_DECORATED_EXPORT(DBDSetOpenContext, 24);   \
  WIN_EXPORT STATUS KRVEntryDBDPerformFunction(void* driverContext, void* openContext, uintptr_t, uintptr_t,       \
                                               uintptr_t, uintptr_t, DHANDLE*, uint32_t*)                          \
      WIN_DECORATED_EXPORT(DBDPerformFunction, 32);                                                                \
  WIN_EXPORT STATUS DBDInit(DBDVECTOR* vector);                                                                    \
  }                                                                                                                \
  STATUS KRVEntryDBDTerm(void*) { return 0; }                                                                      \
  STATUS KRVEntryDBDOpen(void*, void** openContext) { return DriverOpenContextNew(openContext); }                  \
  STATUS KRVEntryDBDClose(void*, void* openContext) {                                                              \
    DriverOpenContextFree(openContext);                                                                            \
    return 0;                                                                                                      \
  }                                                                                                                \
  STATUS KRVEntryDBDSetOpenContext(void*, void* openContext, const char* path, uintptr_t, uintptr_t, uintptr_t) {  \
    return DriverOpenContextSetPath(openContext, path);                                                            \
  }                                                                                                                \
  STATUS KRVEntryDBDPerformFunction(void*, void* openContext, uintptr_t, uintptr_t, uintptr_t, uintptr_t,          \
                                    DHANDLE* result, uint32_t* resultLength) {                                     \
    return DriverPerform(product, openContext, result, resultLength);                                              \
  }                                                                                                                \
  STATUS DBDInit(DBDVECTOR* vector) {                                                                              \
    vector->init = DBDInit;                                                                                        \
    vector->term = KRVEntryDBDTerm;                                                                                \
    vector->open = KRVEntryDBDOpen;                                                                                \
    vector->close = KRVEntryDBDClose;                                                                              \
    vector->set_open_context = KRVEntryDBDSetOpenContext;                                                          \
    vector->perform = KRVEntryDBDPerformFunction;                                                                  \
    return 0;                                                                                                      \
  }

// The launcher's entry `runName` of `product`: the UTF-16 command line, no result.
#define KRV_LAUNCHER_EXPORT(product, runName)                \
  extern "C" WIN_EXPORT void runName(const char16_t* commandLine); \
  void runName(const char16_t* commandLine) { RunProductFromCommandLine(product, commandLine); }

// Every export of the frame for `product`, the launcher's entry being named `runName`.
#define KRV_PRODUCT_ENTRY_EXPORTS(product, runName) \
  KRV_DECORATED_VERSION_EXPORT(product)             \
  KRV_DRIVER_EXPORTS(product)                       \
  KRV_LAUNCHER_EXPORT(product, runName)

// The frame's side of the database-driver entries: the open context holding one path, and
// the run with it.
#include <cstring>
#include <new>

#include "core/entry/ProductExports.h"
#include "rivov/status.h"

// Carries one database path from the driver's set-path call to the product's run. The caller holds
// the heap context as an opaque pointer: it is created with an empty path, may be given one, is
// read by the perform call and is deleted at close.
STATUS DriverOpenContextNew(void** openContext) {
  auto* context = new (std::nothrow) DriverOpenContext;
  if (!context) return STATUS_OUT_OF_MEMORY;
  context->path[0] = '\0';
  *openContext = context;
  return 0;
}

void DriverOpenContextFree(void* openContext) { delete static_cast<DriverOpenContext*>(openContext); }

STATUS DriverOpenContextSetPath(void* openContext, const char* path) {
  auto* context = static_cast<DriverOpenContext*>(openContext);
  context->path[0] = '\0';
  if (!path) return 0;
  // Looking one byte past the limit tells a path of 256 bytes, which fits with its NUL, from one
  // of 257 or more.
  const size_t length = strnlen(path, DRIVER_PATH_MAX_BYTES + 1);
  if (length > DRIVER_PATH_MAX_BYTES) return STATUS_PATH_TOO_LONG;
  std::memcpy(context->path, path, length + 1);
  return 0;
}

STATUS DriverPerform(const ProductEntryDescriptor& product, const void* openContext, DHANDLE* result,
                     uint32_t* resultLength) {
  const auto* context = static_cast<const DriverOpenContext*>(openContext);
  // With either pointer missing no block is asked for, as nobody could take it over and free it.
  const bool wanted = result && resultLength;
  ProductResult block;
  const KRVSTATUS status = RunProductFrame(product, context ? context->path : "", 0, wanted ? &block : nullptr);
  if (wanted) {
    *result = block.handle;
    *resultLength = block.length;
  }
  return static_cast<STATUS>(status);  // the platform's 16 bits of the run's status
}

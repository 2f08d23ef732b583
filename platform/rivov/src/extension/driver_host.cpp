// DriverRun: the platform's side of the database-driver interface, one whole run of a
// driver library from DBDInit to DBDTerm.
#include <dlfcn.h>

#include "extension/suite_library.h"
#include "rivov/hosts.h"
#include "rivov/status.h"

namespace {

// Open, set the context, perform and close with an initialised vector.
STATUS Perform(DBDVECTOR& vector, const char* db_path, DHANDLE* result, uint32_t* result_length) {
  void* open_context = nullptr;
  if (STATUS status = vector.open(vector.driver_context, &open_context)) return status;
  // From here the context is open, so a failure no longer returns early: it skips the perform step
  // and still reaches the close.
  STATUS status = vector.set_open_context(vector.driver_context, open_context, db_path, 0, 0, 0);
  if (!status) status = vector.perform(vector.driver_context, open_context, 0, 0, 0, 0, result, result_length);
  const STATUS closed = vector.close(vector.driver_context, open_context);
  // The first failure is the one answered; a close error shows only when the steps before it
  // succeeded.
  return status ? status : closed;
}

// These are the slots Perform and DriverRun call without testing them, so a slot newly called
// there belongs in this check too.
bool Complete(const DBDVECTOR& vector) {
  return vector.term && vector.open && vector.close && vector.set_open_context && vector.perform;
}

}  // namespace

RIVOV_API STATUS DriverRun(const char* library, const char* db_path, DHANDLE* result, uint32_t* result_length) {
  if (!library || !db_path || !result || !result_length) return STATUS_ARGUMENT_INVALID;
  *result = NULLHANDLE;
  *result_length = 0;
  void* module = nullptr;
  if (STATUS status = rivov::LoadSuiteLibrary(library, &module)) return status;
  auto init = reinterpret_cast<DBDINITPROC>(dlsym(module, "DBDInit"));
  DBDVECTOR vector{};
  vector.size = sizeof vector;
  vector.driver_context = &vector;
  STATUS status = init ? init(&vector) : STATUS_HOST_ENTRY_MISSING;
  if (!status && !Complete(vector)) status = STATUS_HOST_ENTRY_MISSING;
  if (!status) {
    status = Perform(vector, db_path, result, result_length);
    // Runs after a failed Perform too, since the driver is initialised by then; its own status
    // counts only when Perform succeeded.
    const STATUS ended = vector.term(vector.driver_context);
    if (!status) status = ended;
  }
  // Comes last because the vector's functions belong to the library and cannot be called once it
  // is unloaded.
  dlclose(module);
  return status;
}

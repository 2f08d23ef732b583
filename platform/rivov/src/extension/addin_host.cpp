// AddinRun: the platform's side of the Actions-menu add-in interface, the three requests
// a client makes of an add-in: set-up, update before the menu opens, and the command.
#include <dlfcn.h>

#include <cstring>

#include "extension/suite_library.h"
#include "rivov/hosts.h"
#include "rivov/status.h"

RIVOV_API STATUS AddinRun(const char* library, ADDINRUN* run) {
  if (!library || !run) return STATUS_ARGUMENT_INVALID;
  void* module = nullptr;
  if (STATUS status = rivov::LoadSuiteLibrary(library, &module)) return status;
  auto proc = reinterpret_cast<ADDINMENUPROC>(dlsym(module, "AddinMenuProc"));
  if (!proc) {
    dlclose(module);
    return STATUS_HOST_ENTRY_MISSING;
  }
  ADDINMENU_SETUP setup{};
  setup.CommandId = run->command_id;
  run->answers[ADDIN_REQUEST_SETUP] = proc(ADDIN_REQUEST_SETUP, &setup);
  setup.Text[sizeof setup.Text - 1] = '\0';  // the add-in's text, cut to the record
  std::memcpy(run->menu_text, setup.Text, sizeof run->menu_text);

  ADDINMENU_UPDATE update{run->menu_handle, run->context, run->selected_notes};
  run->answers[ADDIN_REQUEST_UPDATE] = proc(ADDIN_REQUEST_UPDATE, &update);
  ADDINMENU_COMMAND command{run->database, run->selected_notes};
  run->answers[ADDIN_REQUEST_COMMAND] = proc(ADDIN_REQUEST_COMMAND, &command);
  dlclose(module);
  return NOERROR;
}

// Finding and calling the script front end.
#include "script_notes/front_end.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "extension/suite_library.h"
#include "rivov/environment.h"
#include "rivov/hosts.h"
#include "rivov/memory.h"
#include "rivov/script.h"
#include "rivov/status.h"

namespace rivov::script {
namespace {

// The entry point of each front end library loaded so far; libraries stay loaded.
STATUS FrontEndEntry(const std::string& name, LSFRONTENDOUTLINEPROC* entry) {
  static std::mutex lock;
  static std::map<std::string, LSFRONTENDOUTLINEPROC> loaded;
  std::lock_guard<std::mutex> guard(lock);
  auto found = loaded.find(name);
  if (found == loaded.end()) {
    void* module = nullptr;
    if (const STATUS status = LoadSuiteLibrary(name, &module)) return status;
    auto proc = reinterpret_cast<LSFRONTENDOUTLINEPROC>(dlsym(module, LS_FRONTEND_ENTRY));
    if (!proc) return STATUS_HOST_ENTRY_MISSING;
    found = loaded.emplace(name, proc).first;
  }
  *entry = found->second;
  return NOERROR;
}

}  // namespace

STATUS OutlineModule(std::string_view source, uint16_t firstLine, ModuleOutline* outline, SyntaxError* error,
                     bool* failed) {
  *failed = false;
  char name[256] = {};
  if (!EnvironmentGetText(LS_FRONTEND_VARIABLE, name, sizeof name) || !name[0]) {
    *outline = OutlineFromHeaders(source, firstLine);
    return NOERROR;
  }
  LSFRONTENDOUTLINEPROC entry = nullptr;
  STATUS status = FrontEndEntry(name, &entry);
  if (status) return status;
  DHANDLE block = 0;
  uint32_t length = 0;
  if ((status = entry(source.data(), static_cast<uint32_t>(source.size()), firstLine, &block, &length))) return status;
  const auto* text = static_cast<const char*>(MemLock(block));
  const bool parsed = text && length <= MemSize(block) && OutlineFromText({text, length}, outline, error, failed);
  MemUnlock(block);
  MemFree(block);
  return parsed ? NOERROR : STATUS_VALUE_DAMAGED;
}

}  // namespace rivov::script

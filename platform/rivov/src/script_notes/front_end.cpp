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
  // The lock is held while a library loads, so two threads asking for the same name load it once.
  // Failures are not stored, and the next call tries again.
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

// The front end answers outline records, one a line with tab-separated fields; only
// its error record ("error", line, text) matters here.
bool ReadAnswer(std::string_view text, CompileError* error, bool* failed) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends at the text's end; `at` then passes the size and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("error\t", 0) != 0) continue;
    const size_t tab = line.find('\t', 6);
    if (tab == std::string_view::npos) return false;
    unsigned number = 0;
    for (char c : line.substr(6, tab - 6)) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + static_cast<unsigned>(c - '0');
      // Testing after each digit keeps `number` from overflowing and makes the cast to 16 bits
      // lossless.
      if (number > 0xFFFF) return false;
    }
    *error = {static_cast<uint16_t>(number), std::string(line.substr(tab + 1))};
    *failed = true;
    return true;
  }
  return true;
}

}  // namespace

// NOERROR means only that the check ran or was not configured; a rejected script is reported
// through `failed`, and `error` is filled only then.
STATUS CheckWithFrontEnd(std::string_view source, uint16_t firstLine, CompileError* error, bool* failed) {
  *failed = false;
  char name[256] = {};
  // Without a configured library name the check is skipped and the script counts as not failed.
  if (!EnvironmentGetText(LS_FRONTEND_VARIABLE, name, sizeof name) || !name[0]) return NOERROR;
  LSFRONTENDOUTLINEPROC entry = nullptr;
  STATUS status = FrontEndEntry(name, &entry);
  if (status) return status;
  DHANDLE block = 0;
  uint32_t length = 0;
  if ((status = entry(source.data(), static_cast<uint32_t>(source.size()), firstLine, &block, &length))) return status;
  const auto* text = static_cast<const char*>(MemLock(block));
  // The reported length is compared with the block's real size before the text is read. ReadAnswer
  // copies the message into `error`, so the block can be freed right after.
  const bool read = text && length <= MemSize(block) && ReadAnswer({text, length}, error, failed);
  MemUnlock(block);
  MemFree(block);
  return read ? NOERROR : STATUS_VALUE_DAMAGED;
}

}  // namespace rivov::script

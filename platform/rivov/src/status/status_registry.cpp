// Collects the status tables the platform's areas register and looks texts up in them.
#include "status_registry.h"

#include <mutex>
#include <vector>

namespace rivov {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<std::span<const StatusText>> tables;
};

// Function-local so registrars in other files may run first.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

StatusTableRegistrar::StatusTableRegistrar(std::span<const StatusText> table) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  r.tables.push_back(table);
}

const char* FindStatusText(uint16_t status) {
  const uint16_t code = status & 0x3FFF;
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  for (auto table : r.tables)
    for (const StatusText& entry : table)
      if (entry.code == code) return entry.text;
  return nullptr;
}

}  // namespace rivov

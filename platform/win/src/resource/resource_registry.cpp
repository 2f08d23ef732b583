// The registry of compiled-in resource tables, keyed by the module that owns them.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "libloaderapi.h"
#include "win/module.h"
#include "resource/resource_registry.h"
#include "win/resources.h"

namespace win::res {
namespace {

// Ties one set of tables to its module. The tables are not owned and must outlive the entry, and a
// module may have several entries.
struct Entry {
  HMODULE module;
  const ModuleResources* tables;
};

// Lookups take the lock shared, while registering and unregistering take it exclusively.
struct Registry {
  std::shared_mutex lock;
  std::vector<Entry> entries;  // in registration order
};

Registry& TheRegistry() {
  static auto* registry = new Registry;  // outlives every module's static destructors
  return *registry;
}

// A null handle stands for the main executable, as in the Windows resource functions.
HMODULE Resolve(HMODULE module) { return module ? module : GetModuleHandleW(nullptr); }

// The first element of any registered table of the module for which pick() finds one.
template <typename Pick>
auto Find(HMODULE module, Pick pick) -> decltype(pick(std::declval<const ModuleResources&>())) {
  module = Resolve(module);
  auto& registry = TheRegistry();
  // Held while pick runs, so pick must not register or unregister tables. The pointer found
  // outlives the lock and stays good only as long as the tables do.
  std::shared_lock guard(registry.lock);
  for (const auto& entry : registry.entries) {
    if (entry.module != module) continue;
    // A miss moves on to the module's next tables; if two sets hold the same id, the one
    // registered first wins.
    if (auto found = pick(*entry.tables)) return found;
  }
  return nullptr;
}

template <typename T, typename Match>
const T* FindIn(std::span<const T> table, Match match) {
  // A linear search, so the table needs no order. The result points into the table itself, not
  // into a copy.
  auto it = std::find_if(table.begin(), table.end(), match);
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

// The anchor is an address inside the owning module, from which the handle is found.
void RegisterModuleResources(const ModuleResources* tables, const void* anchor) {
  RegisterResourcesFor(Resolve(ModuleFromAddress(anchor)), tables);
}

// The handle is stored as given. Pass a real one, since lookups turn null into the executable's
// handle before they compare.
void RegisterResourcesFor(HMODULE module, const ModuleResources* tables) {
  auto& registry = TheRegistry();
  std::unique_lock guard(registry.lock);
  registry.entries.push_back({module, tables});
}

void UnregisterModuleResources(const ModuleResources* tables) {
  // The DIB cache is keyed by image addresses inside these tables, so the tables must still be
  // readable here.
  ForgetBitmapDibs(tables);
  auto& registry = TheRegistry();
  std::unique_lock guard(registry.lock);
  std::erase_if(registry.entries, [&](const Entry& e) { return e.tables == tables; });
}

// Strings are found by binary search, unlike the other kinds, so a table out of id order would
// hide entries.
const StringEntry* FindString(HMODULE module, UINT id) {
  return Find(module, [id](const ModuleResources& r) -> const StringEntry* {
    // The generator sorts string tables by id.
    auto it = std::lower_bound(r.strings.begin(), r.strings.end(), id,
                               [](const StringEntry& e, UINT key) { return e.id < key; });
    // lower_bound stops at the first id not below the wanted one: with 10, 20 and 30, a search for
    // 15 stops at 20, which this test rejects.
    return (it != r.strings.end() && it->id == id) ? &*it : nullptr;
  });
}

const DialogTemplate* FindDialog(HMODULE module, UINT id) {
  return Find(module, [id](const ModuleResources& r) {
    return FindIn(r.dialogs, [id](const DialogTemplate& d) { return d.id == id; });
  });
}

const MenuTemplate* FindMenu(HMODULE module, UINT id) {
  return Find(module, [id](const ModuleResources& r) {
    return FindIn(r.menus, [id](const MenuTemplate& m) { return m.id == id; });
  });
}

const ToolbarTemplate* FindToolbar(HMODULE module, UINT id) {
  return Find(module, [id](const ModuleResources& r) {
    return FindIn(r.toolbars, [id](const ToolbarTemplate& t) { return t.id == id; });
  });
}

// Kind and id must both match, so images of different kinds may share a number.
const ImageTemplate* FindImage(HMODULE module, ImageKind kind, UINT id) {
  return Find(module, [kind, id](const ModuleResources& r) {
    return FindIn(r.images, [kind, id](const ImageTemplate& i) { return i.kind == kind && i.id == id; });
  });
}

// Gathers the images of all the module's tables in registration order, as pointers into those
// tables. The result is empty when nothing is registered.
std::vector<const ImageTemplate*> ModuleImages(HMODULE module) {
  module = Resolve(module);
  auto& registry = TheRegistry();
  std::shared_lock guard(registry.lock);
  std::vector<const ImageTemplate*> images;
  for (const auto& entry : registry.entries)
    if (entry.module == module)
      for (const ImageTemplate& image : entry.tables->images) images.push_back(&image);
  return images;
}

}  // namespace win::res

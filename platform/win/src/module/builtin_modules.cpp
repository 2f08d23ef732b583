// Built-in modules: name, reference count, run-time string table and exports.
#include "module/builtin_modules.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "resource/resource_registry.h"
#include "sysinfoapi.h"
#include "win/module.h"
#include "win/text.h"

namespace win::detail {
namespace {

// The address of a Builtin serves as its HMODULE, so an object must not move or be copied once it
// is defined.
struct Builtin {
  std::u16string name;  // lower-case file name
  // Zero after definition: a module can be found by name before it counts as loaded.
  int references = 0;
  // Adding at the end of a deque does not move the strings already in it, so pointers from c_str()
  // stay good. Replaced texts stay here too.
  std::deque<std::u16string> texts;  // stable storage behind the string entries
  // Sorted by id, with each id at most once; SetBuiltinString keeps it so.
  std::vector<res::StringEntry> strings;
  // The transparent comparison lets BuiltinExport look up a string_view without building a string.
  std::map<std::string, FARPROC, std::less<>> exports;
  res::ModuleResources tables;
};

// The lock covers the list and everything in its modules. Modules are added but not removed, so a
// handle stays valid, even with no references left.
struct Builtins {
  std::mutex lock;
  std::vector<std::unique_ptr<Builtin>> modules;
};

// The hand cursor of link labels, served by the help program's module.
constexpr res::ImageTemplate kHelpImages[] = {
    {res::ImageKind::Cursor, 106, 32, 32, 32, 32, 0, false, 6, 0, {}},
};
constexpr res::ModuleResources kHelpResources{{}, {}, {}, {}, kHelpImages};

// "C:\Windows\Foo.DLL" and "foo.dll" both give "foo.dll", so modules are told apart by file name
// alone.
std::u16string FileName(std::u16string_view name) {
  const auto slash = name.find_last_of(u"\\/");
  return LowerAscii(slash == std::u16string_view::npos ? name : name.substr(slash + 1));
}

// Returns the existing module when the name is known, so defining it twice keeps its strings and
// exports. The caller holds the lock, except while TheBuiltins is still building the list.
Builtin* Define(Builtins& builtins, std::u16string_view moduleName) {
  const std::u16string name = FileName(moduleName);
  for (auto& module : builtins.modules)
    if (module->name == name) return module.get();
  builtins.modules.push_back(std::make_unique<Builtin>());
  Builtin* module = builtins.modules.back().get();
  module->name = name;
  // Done once per module; the tables live inside the heap object, so their address does not
  // change.
  res::RegisterResourcesFor(reinterpret_cast<HMODULE>(module), &module->tables);
  return module;
}

Builtins& TheBuiltins() {
  // The language makes this first set-up thread-safe, so Define needs no lock inside it. The
  // object is not destroyed at exit, so late calls from other destructors still find it.
  static auto* builtins = [] {
    auto* b = new Builtins;
    Builtin* help = Define(*b, u"winhlp32.exe");
    help->tables = kHelpResources;
    return b;
  }();
  return *builtins;
}

// Compares addresses without reading through the handle, so a handle of any other kind just gives
// null.
Builtin* AsBuiltin(Builtins& builtins, HMODULE module) {
  for (auto& candidate : builtins.modules)
    if (reinterpret_cast<HMODULE>(candidate.get()) == module) return candidate.get();
  return nullptr;
}

}  // namespace

HMODULE FindBuiltin(std::u16string_view moduleName) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  std::u16string name = FileName(moduleName);
  // As with LoadLibrary, a name without a dot means a DLL: "foo" looks for "foo.dll", while
  // "winhlp32.exe" is left alone.
  if (name.find(u'.') == std::u16string::npos) name += u".dll";
  for (auto& module : builtins.modules)
    if (module->name == name) return reinterpret_cast<HMODULE>(module.get());
  return nullptr;
}

bool IsBuiltin(HMODULE module) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  return AsBuiltin(builtins, module) != nullptr;
}

void AddBuiltinReference(HMODULE module) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  if (Builtin* b = AsBuiltin(builtins, module)) ++b->references;
}

bool ReleaseBuiltinReference(HMODULE module) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  Builtin* b = AsBuiltin(builtins, module);
  // Refusing at zero keeps the count from going negative. The module itself stays defined and can
  // be referenced again.
  if (!b || b->references == 0) return false;
  --b->references;
  return true;
}

bool BuiltinLoaded(HMODULE module) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  Builtin* b = AsBuiltin(builtins, module);
  return b && b->references > 0;
}

FARPROC BuiltinExport(HMODULE module, std::string_view name) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  Builtin* b = AsBuiltin(builtins, module);
  if (!b) return nullptr;
  // Export names are matched exactly, case included.
  const auto it = b->exports.find(name);
  return it == b->exports.end() ? nullptr : it->second;
}

std::string BuiltinFilePath(HMODULE module) {
  auto& builtins = TheBuiltins();
  std::lock_guard guard(builtins.lock);
  Builtin* b = AsBuiltin(builtins, module);
  return b ? WindowsFolder() + "/" + ToUtf8(b->name) : std::string();
}

}  // namespace win::detail

namespace win {

HMODULE DefineBuiltinModule(std::u16string_view moduleName) {
  auto& builtins = detail::TheBuiltins();
  std::lock_guard guard(builtins.lock);
  std::u16string name(moduleName);
  // The dot is looked for in the file name only, so one in a folder name does not count: "a.b\foo"
  // still gets ".dll" and is defined as "foo.dll".
  if (detail::FileName(name).find(u'.') == std::u16string::npos) name += u".dll";
  return reinterpret_cast<HMODULE>(detail::Define(builtins, name));
}

void SetBuiltinString(HMODULE module, UINT id, std::u16string_view text) {
  auto& builtins = detail::TheBuiltins();
  std::lock_guard guard(builtins.lock);
  detail::Builtin* b = detail::AsBuiltin(builtins, module);
  if (!b) return;
  // The text is copied before the entry is made, since the entry keeps only a pointer and the
  // caller's view may end after the call.
  b->texts.emplace_back(text);
  const res::StringEntry entry{id, b->texts.back().c_str(), static_cast<UINT>(text.size())};
  // Finds the place that keeps the ids sorted: with 1, 5 and 9 present, 7 goes in before 9, and a
  // second 5 replaces the first.
  auto it = std::lower_bound(b->strings.begin(), b->strings.end(), id,
                             [](const res::StringEntry& e, UINT key) { return e.id < key; });
  if (it != b->strings.end() && it->id == id) *it = entry;
  else b->strings.insert(it, entry);
  // An insert can move the vector's storage, so the tables are given the strings anew after each
  // change.
  b->tables.strings = b->strings;
}

void SetBuiltinExport(HMODULE module, std::string_view name, void (*entry)()) {
  auto& builtins = detail::TheBuiltins();
  std::lock_guard guard(builtins.lock);
  // Setting a name again replaces its entry; a handle that is not a built-in module is ignored.
  if (detail::Builtin* b = detail::AsBuiltin(builtins, module)) b->exports[std::string(name)] = entry;
}

}  // namespace win

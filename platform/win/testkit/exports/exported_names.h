// The names a module exports, as a test reads them from the module's file: the substitute of
// a look at a DLL's export table, for tests that check a library exports exactly its names.
#pragma once
#include <set>
#include <string>

namespace win::testkit {

// The defined global and weak names of the module's dynamic symbol table (the linker's own
// markers, which have no type, left out); empty when the file cannot be read as a module.
std::set<std::string> ExportedNames(const std::string& path);

}  // namespace win::testkit

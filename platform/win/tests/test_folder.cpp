// Helpers shared by the tests.
#include "test_folder.h"

#include "win/module.h"

std::string ProgramBeside(const std::string& name) {
  return (std::filesystem::path(win::ModuleFilePath(nullptr)).parent_path() / name).string();
}

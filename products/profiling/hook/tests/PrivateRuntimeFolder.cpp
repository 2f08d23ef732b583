// Named kernel objects (the run mutex, the running event) are shared by every process of
// the user. Each test process takes a runtime folder of its own, inherited by the client
// programs it starts, so test programs running side by side never see each other's runs.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateRuntimeFolder {
  std::string path;
  PrivateRuntimeFolder() {
    char folder[] = "/tmp/nhksamrel-runtime-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    path = folder;
    setenv("XDG_RUNTIME_DIR", folder, 1);
  }
  ~PrivateRuntimeFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

const PrivateRuntimeFolder g_folder;

}  // namespace

/*
 * Builds a throwaway folder tree in which a launcher runs as a real process, and reads back what
 * the fixture product left there. The constructor copies the launcher and links the build's shared
 * libraries except the product ones; a test then plants or removes libraries before calling Run.
 * Run passes the path of received.txt through the environment, and the two Product queries read
 * that file and its .workspace companion, so they mean something only after a run.
 */
#include "LauncherFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "win/module.h"

namespace fs = std::filesystem;

namespace {

bool IsProductLibrary(const std::string& file) { return file.starts_with("libndb"); }

}  // namespace

fs::path BuildFolder() { return fs::path(win::ModuleFilePath(nullptr)).parent_path(); }

std::string SharedLibraryFile(const std::string& library) { return "lib" + library.substr(0, library.rfind('.')) + ".so"; }

// The process id keeps parallel test processes apart, and the counter keeps folders within one
// process apart.
LauncherFolder::LauncherFolder(const std::string& launcher) : launcher_(launcher) {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() / ("launcher_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  for (const char* folder : {"program", "platform", "current", "data"}) fs::create_directories(root_ / folder);
  // A copy: the program's folder is where its file really is.
  fs::copy_file(BuildFolder() / launcher, root_ / "program" / launcher);
  // Product libraries are left out so that a launcher finds one only where a test has planted it.
  for (const auto& entry : fs::directory_iterator(BuildFolder())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".so" && !IsProductLibrary(name)) fs::create_symlink(entry.path(), root_ / "platform" / name);
  }
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
LauncherFolder::~LauncherFolder() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void LauncherFolder::LeaveOutOfPlatformFolder(const std::string& file) const { fs::remove(root_ / "platform" / file); }

void LauncherFolder::PlantInProgramFolder(const std::string& fixture, const std::string& library) const {
  fs::create_symlink(BuildFolder() / fixture, root_ / "program" / SharedLibraryFile(library));
}

void LauncherFolder::PlantInCurrentFolder(const std::string& fixture, const std::string& library) const {
  fs::create_symlink(BuildFolder() / fixture, root_ / "current" / SharedLibraryFile(library));
}

// The arguments stay unquoted so that the shell splits them into words. The extra environment
// follows the fixed assignments, so env lets it override them.
ToolRun LauncherFolder::Run(const std::string& arguments, const std::string& environment) const {
  const std::string command = "env -C '" + (root_ / "current").string() + "' -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH='" +
                              (root_ / "platform").string() + "' LAUNCHER_PRODUCT_OUTPUT='" +
                              (root_ / "received.txt").string() + "' " + environment + " '" +
                              (root_ / "program" / launcher_).string() + "' " + arguments;
  return RunTool(command, (root_ / "data").string(), (root_ / "errors.txt").string());
}

// When the file is absent, commandLine keeps its old value.
bool LauncherFolder::ProductReceived(std::string& commandLine) const {
  std::ifstream in(root_ / "received.txt", std::ios::binary);
  if (!in) return false;
  commandLine.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool LauncherFolder::ProductSawWorkspace() const {
  std::ifstream in(root_ / "received.txt.workspace", std::ios::binary);
  std::string state;
  return in >> state && state == "loaded";
}

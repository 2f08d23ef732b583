// A launcher copied into a folder of its own, for runs against fixture product libraries:
// the program's folder holds only what a test plants, the suite's platform libraries are
// reached through a folder of links that leaves out every product library, and the run
// starts in a current folder of its own.
#pragma once
#include <filesystem>
#include <string>

#include "tool_run.h"

class LauncherFolder {
 public:
  explicit LauncherFolder(const std::string& launcher);
  ~LauncherFolder();
  LauncherFolder(const LauncherFolder&) = delete;
  LauncherFolder& operator=(const LauncherFolder&) = delete;

  // Takes the build's library `file` ("libnrivovws.so") out of the platform's folder.
  void LeaveOutOfPlatformFolder(const std::string& file) const;
  // Plants the build's fixture library `fixture` (a file in the build's folder) as the
  // product library `library` ("ndbvarix.dll") in the program's folder or the current one.
  void PlantInProgramFolder(const std::string& fixture, const std::string& library) const;
  void PlantInCurrentFolder(const std::string& fixture, const std::string& library) const;

  // Runs the launcher without a display with `arguments` (shell words) and `environment`
  // (shell assignments); the error boxes land in the run's standard error.
  ToolRun Run(const std::string& arguments, const std::string& environment = "") const;
  // What the fixture product's run export was given; false when it never ran.
  bool ProductReceived(std::string& commandLine) const;
  // Whether the fixture product found the client's workspace loaded when it ran.
  bool ProductSawWorkspace() const;

 private:
  std::filesystem::path root_;
  std::string launcher_;
};

// The build's folder of programs and libraries (where the tests run).
std::filesystem::path BuildFolder();
// The Windows name of the shared library file: "ndbvarix.dll" -> "libndbvarix.so".
std::string SharedLibraryFile(const std::string& library);

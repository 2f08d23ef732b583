// Where tests keep the pictures they take of windows: the build's screenshots folder,
// beside the bin folder the test programs run from, whatever the working folder (so
// never the source tree).
#pragma once
#include <filesystem>
#include <string>

#include "tool_run.h"

// The folder, made when missing.
inline std::filesystem::path ScreenshotFolder() {
  const std::filesystem::path folder = std::filesystem::path(TestProgramFolder()).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string ScreenshotPath(const std::string& name) { return (ScreenshotFolder() / name).string(); }

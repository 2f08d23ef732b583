// Paths the profiler's settings give relative to the platform's data directory, made
// absolute: the data directory, "/" and the relative path.
#pragma once
#include <string>

std::string DataDirectoryPath(const std::string& relative);

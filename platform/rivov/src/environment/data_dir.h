// The process's data directory, for the platform's own files and local databases.
#pragma once
#include <string>

namespace rivov {

// The data directory without a trailing slash.
std::string DataDir();

}  // namespace rivov

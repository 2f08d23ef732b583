// File names given to the platform in LMBCS, as the file system takes them (UTF-8).
#pragma once
#include <string>

namespace rivov {

// The UTF-8 form of an LMBCS path; empty when it does not convert.
std::string NativePath(const char* lmbcs_path);

}  // namespace rivov

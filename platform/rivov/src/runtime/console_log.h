// The console of the process: console.log in the data directory, and the standard error of
// a process without a user.
#pragma once
#include <string>

namespace rivov {

// Appends `logged` to console.log and, in a process without a user, prints `shown` on the
// standard error (as UTF-8, its control characters as escapes).
void WriteConsoleLine(const std::string& logged, const std::string& shown);

}  // namespace rivov

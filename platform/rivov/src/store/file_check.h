// The first look at a file before SQLite opens it: is it there, is it one of our
// databases, and is it as long as its own header says.
#pragma once
#include <string>

#include "rivov/types.h"

namespace rivov {

// 259 when the file does not exist; STATUS_DB_NOT_DATABASE for a file that is not one
// of our databases; STATUS_DB_DAMAGED for one shorter than its header promises.
STATUS CheckDatabaseFile(const std::string& path);

}  // namespace rivov

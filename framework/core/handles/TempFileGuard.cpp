/*
 * Removes the file by name; clearing `created` makes repeated releases harmless.
 */
#include "core/handles/TempFileGuard.h"

#include <cstdio>

void TempFileGuard::Release() {
  if (created && !keep) std::remove(fileName.c_str());
  created = false;
}

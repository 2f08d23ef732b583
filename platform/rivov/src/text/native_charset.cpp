// Reads the native character set's name from the environment.
#include "native_charset.h"

#include "rivov/environment.h"

namespace rivov {

std::string NativeCharSetName() {
  char name[64];
  if (EnvironmentGetText(kNativeCharSetVariable, name, sizeof name) && name[0]) return name;
  return kDefaultNativeCharSet;
}

}  // namespace rivov

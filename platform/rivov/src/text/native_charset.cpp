// Reads the native character set's name from the environment.
#include "native_charset.h"

namespace rivov {

std::string NativeCharSetName() { return kDefaultNativeCharSet; }

}  // namespace rivov

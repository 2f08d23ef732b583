// Paths between the platform's text and the file system: callers name files in LMBCS, the
// file system takes UTF-8. Every path the platform receives is converted before any file
// call, and every path it hands back (listings, canonical and expanded paths) on the way out.
#pragma once
#include <string>
#include <string_view>

namespace rivov {

// The file system's form (UTF-8) of a path in the platform's text (LMBCS); empty when it
// does not convert.
std::string NativePath(std::string_view platform_text);
// The platform's text (LMBCS) of a path as the file system names it (UTF-8); a name that
// is no UTF-8 comes back as it is.
std::string PlatformPath(std::string_view native);

// True when a path in the file system's form holds a control character (C0, DEL or C1):
// printed, such a name would act on the terminal or break its line.
bool HoldsControlCharacter(std::string_view native);

}  // namespace rivov

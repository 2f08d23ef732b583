// LMBCS to UTF-8 through ICU; ASCII names pass unchanged.
#include "attach/native_path.h"

#include <unicode/ucnv.h>

#include <cstring>

namespace rivov {

std::string NativePath(const char* lmbcs_path) {
  if (lmbcs_path == nullptr) return {};
  const auto length = static_cast<int32_t>(std::strlen(lmbcs_path));
  std::string utf8(static_cast<size_t>(length) * 3 + 1, '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t written = ucnv_convert("UTF-8", "LMBCS-1", utf8.data(), static_cast<int32_t>(utf8.size()),
                                       lmbcs_path, length, &error);
  if (U_FAILURE(error)) return {};
  utf8.resize(static_cast<size_t>(written));
  return utf8;
}

}  // namespace rivov

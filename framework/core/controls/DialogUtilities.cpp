// Dialog utilities on the Windows layer's conversions and files.
#include "core/controls/DialogUtilities.h"

#include <cstdio>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "fileapi.h"
#include "winnls.h"

namespace {

constexpr UINT CODE_PAGE_UTF8 = 65001;

}  // namespace

std::string WideToUtf8String(const char16_t* text, int length) {
  if (!text || length == 0) return {};
  const int bytes = WideCharToMultiByte(CODE_PAGE_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(bytes) + 2, '\0');
  const int written = WideCharToMultiByte(CODE_PAGE_UTF8, 0, text, length, buffer.data(), bytes, nullptr, nullptr);
  if (written <= 0) return {};
  buffer[static_cast<size_t>(written)] = '\0';  // an explicit length carries no NUL of its own
  return std::string(buffer.data());
}

KRVSTATUS SaveWindowPlacement(const WINDOWPLACEMENT& placement, const char* section, const char* key) {
  const RECT& normal = placement.rcNormalPosition;
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", static_cast<int>(normal.top), static_cast<int>(normal.left),
                static_cast<int>(normal.bottom), static_cast<int>(normal.right), placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
  return WriteIniString(section, key, CKRVString(text));
}

bool DeleteFileByName(const CKRVString& path) {
  const std::u16string wide = ToWideString(path);
  return DeleteFileW(wide.c_str()) != FALSE;
}

// Dialog utilities on the Windows layer's conversions and files.
#include "core/controls/DialogUtilities.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "commctrl.h"
#include "fileapi.h"
#include "winnls.h"

namespace {

constexpr UINT CODE_PAGE_UTF8 = 65001;

}  // namespace

// Converts in two passes, one to measure and one to write. A null text, a zero length or a failed
// conversion gives an empty string.
std::string WideToUtf8String(const char16_t* text, int length) {
  if (!text || length == 0) return {};
  const int bytes = WideCharToMultiByte(CODE_PAGE_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  // Sized from the measured bytes with room for the closing NUL: one unit U+00E9 measures 2 bytes
  // and gets a buffer of 4.
  std::vector<char> buffer(static_cast<size_t>(bytes) + 2, '\0');
  const int written = WideCharToMultiByte(CODE_PAGE_UTF8, 0, text, length, buffer.data(), bytes, nullptr, nullptr);
  if (written <= 0) return {};
  buffer[static_cast<size_t>(written)] = '\0';  // an explicit length carries no NUL of its own
  // Built from the pointer, so the string ends at the first NUL; with length -1 the converted NUL
  // is therefore not part of it.
  return std::string(buffer.data());
}

// Stores the normal rectangle even for a maximised window, so its restored size survives. A
// minimised window is saved with 0 as its fifth number.
KRVSTATUS SaveWindowPlacement(const WINDOWPLACEMENT& placement, const char* section, const char* key) {
  const RECT& normal = placement.rcNormalPosition;
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", static_cast<int>(normal.top), static_cast<int>(normal.left),
                static_cast<int>(normal.bottom), static_cast<int>(normal.right), placement.showCmd == SW_SHOWMAXIMIZED ? 1 : 0);
  return WriteIniString(section, key, CKRVString(text));
}

namespace {

// Whether the rectangle reaches into the virtual screen less a margin of an icon's size.
bool ReachesIntoScreen(const RECT& rect) {
  // A sliver at the edge is not enough: on a screen from 0 to 1920 with 32-pixel icons, left must
  // be below 1888 and right above 32.
  const int margin = std::max(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  // The origin can be negative when a monitor stands left of or above the primary one, so the far
  // edges are computed from it.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN), bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return rect.left < right - margin && rect.right > left + margin && rect.top < bottom - margin &&
         rect.bottom > top + margin;
}

}  // namespace

bool RestoreWindowPlacement(HWND window, const char* section, int minimumWidth, int minimumHeight,
                            const char* key) {
  CKRVString text;
  if (!ReadIniString(section, key, &text)) return false;
  RECT normal{};
  int maximised = 0;
  // sscanf returns how many numbers it converted; fewer than five means an incomplete entry, and
  // nothing is applied.
  if (std::sscanf(text, "%d,%d,%d,%d,%d", &normal.top, &normal.left, &normal.bottom, &normal.right, &maximised) != 5)
    return false;
  if (!ReachesIntoScreen(normal) || normal.right - normal.left < minimumWidth ||
      normal.bottom - normal.top < minimumHeight)
    return false;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // Reads the current placement first, so the fields not replaced below keep the window's own
  // values. The call needs `length` set beforehand.
  if (!GetWindowPlacement(window, &placement)) return false;
  placement.rcNormalPosition = normal;
  // Any fifth number other than 1 gives a normal window, so a window never comes back minimised.
  placement.showCmd = maximised == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  return SetWindowPlacement(window, &placement) != FALSE;
}

bool DeleteFileByName(const CKRVString& path) {
  const std::u16string wide = ToWideString(path);
  return DeleteFileW(wide.c_str()) != FALSE;
}

void WidenColumnToFit(HWND list, int column) {
  const LRESULT width = SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0);
  // Autosizing can also shrink the column, so the old width is compared afterwards: from 120, a
  // fit of 150 stays, while a fit of 80 is put back to 120.
  SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), LVSCW_AUTOSIZE_USEHEADER);
  if (SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) < width)
    SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
}

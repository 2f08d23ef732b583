// Font conversions. Sizes go through the screen's device context: its vertical
// resolution and its logical-to-device mapping.
#include "core/fonts/FontRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/fonts/ColorTable.h"
#include "core/fonts/SystemCharSet.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "winuser.h"

namespace {

constexpr LONG DEFAULT_FONT_HEIGHT = -12;
constexpr int DEFAULT_POINT_SIZE = 10;
constexpr int POINTS_PER_INCH = 72;
constexpr BYTE DEFAULT_PITCH_AND_FAMILY = 0x30;

// The screen's device context for one scope.
class CScreenDC {
 public:
  CScreenDC() : m_dc(GetDC(nullptr)) {}
  ~CScreenDC() { ReleaseDC(nullptr, m_dc); }
  CScreenDC(const CScreenDC&) = delete;
  CScreenDC& operator=(const CScreenDC&) = delete;

  int PixelsPerInchY() const { return GetDeviceCaps(m_dc, LOGPIXELSY); }
  // A vertical distance from the origin, mapped one way or the other.
  LONG LogicalToDevice(LONG distance) const { return Map(distance, LPtoDP); }
  LONG DeviceToLogical(LONG distance) const { return Map(distance, DPtoLP); }

 private:
  LONG Map(LONG distance, BOOL (*convert)(HDC, LPPOINT, int)) const {
    POINT points[2] = {{0, 0}, {0, distance}};
    convert(m_dc, points, 2);
    return points[1].y - points[0].y;
  }
  HDC m_dc;
};

void CopyFaceName(const std::u16string& name, LOGFONTW* font) {
  const size_t length = name.size() < LF_FACESIZE - 1 ? name.size() : LF_FACESIZE - 1;
  std::memcpy(font->lfFaceName, name.data(), length * sizeof(char16_t));
  font->lfFaceName[length] = u'\0';
}

}  // namespace

void InitFontRecord(FontRecord* font) {
  std::memset(font, 0, sizeof *font);
  font->LogFont.lfHeight = DEFAULT_FONT_HEIGHT;
  font->LogFont.lfWeight = FW_NORMAL;
  font->LogFont.lfCharSet = GetSystemCharSet();
  font->LogFont.lfPitchAndFamily = DEFAULT_PITCH_AND_FAMILY;
  CopyFaceName(LoadMessageWide(MSG_DEFAULT_FONT_FACE), &font->LogFont);
  font->Color = 0;
}

int PointsFromFontHeight(LONG height) {
  if (height > 0) return height;
  if (height == 0) return DEFAULT_POINT_SIZE;
  const CScreenDC screen;
  const int dpi = screen.PixelsPerInchY();
  if (dpi <= 0) return DEFAULT_POINT_SIZE;
  const LONG characterHeight = height == INT32_MIN ? INT32_MAX : -height;
  const long long scaled = static_cast<long long>(screen.LogicalToDevice(characterHeight)) * POINTS_PER_INCH;
  long long points = scaled / dpi;
  if ((scaled % dpi) * 2 >= dpi) ++points;  // round half up
  return static_cast<int>(points);
}

void FontToRivovFont(const LOGFONTW& font, COLORREF color, FontFaceEntry* face, RivovFontId* id) {
  // The id has one byte for the size: larger fonts keep the largest size it holds.
  id->points = static_cast<uint8_t>(std::clamp(PointsFromFontHeight(font.lfHeight), 0, UINT8_MAX));
  id->color = FontColorIndex(color);
  id->attributes = (font.lfWeight == FW_BOLD ? FONT_ATTRIB_BOLD : 0) | (font.lfItalic ? FONT_ATTRIB_ITALIC : 0) |
                   (font.lfUnderline ? FONT_ATTRIB_UNDERLINE : 0) | (font.lfStrikeOut ? FONT_ATTRIB_STRIKEOUT : 0);
  face->Family = font.lfPitchAndFamily;
  const std::u16string name(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
  // At most 31 bytes of whole characters, then the NUL.
  const CKRVString lmbcs(FromWideString(name).GetText(), sizeof face->Name - 1);
  std::memset(face->Name, 0, sizeof face->Name);
  std::memcpy(face->Name, lmbcs.GetText(), lmbcs.GetLength());
}

void RivovFontToLogFont(const FontFaceEntry& face, RivovFontId id, LOGFONTW* font, COLORREF* color) {
  const CScreenDC screen;
  font->lfHeight = -screen.DeviceToLogical(id.points * screen.PixelsPerInchY() / POINTS_PER_INCH);
  font->lfWeight = (id.attributes & FONT_ATTRIB_BOLD) ? FW_BOLD : FW_NORMAL;
  font->lfItalic = (id.attributes & FONT_ATTRIB_ITALIC) ? 1 : 0;
  font->lfUnderline = (id.attributes & FONT_ATTRIB_UNDERLINE) ? 1 : 0;
  font->lfStrikeOut = (id.attributes & FONT_ATTRIB_STRIKEOUT) ? 1 : 0;
  font->lfPitchAndFamily = face.Family;
  // The stored name is untrusted: it need not hold its NUL.
  CopyFaceName(ToWideString(CKRVString(face.Name, sizeof face.Name)), font);
  *color = FontColorOfIndex(id.color);
}

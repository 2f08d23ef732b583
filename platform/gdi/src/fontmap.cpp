// Fonts: LOGFONT descriptions mapped onto the installed faces, measured in pixels, and the
// stock fonts. Faces the system names but this machine lacks map onto the DejaVu families.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "gdiobject.h"
#include "gdiqt.h"
#include "gdisurface.h"

namespace gdi {
namespace {

// The installed families every face maps onto.
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kMono = "DejaVu Sans Mono";

// Face names (lower case) with the family that stands in for them.
struct FaceMapping {
  std::u16string_view face;
  const char* family;
};
constexpr std::array kFaceMappings{
    FaceMapping{u"arial", kSans},           FaceMapping{u"helv", kSans},
    FaceMapping{u"helvetica", kSans},       FaceMapping{u"ms shell dlg", kSans},
    FaceMapping{u"ms shell dlg 2", kSans},  FaceMapping{u"ms sans serif", kSans},
    FaceMapping{u"microsoft sans serif", kSans}, FaceMapping{u"tahoma", kSans},
    FaceMapping{u"segoe ui", kSans},        FaceMapping{u"verdana", kSans},
    FaceMapping{u"system", kSans},          FaceMapping{u"default", kSans},
    FaceMapping{u"tms rmn", kSerif},        FaceMapping{u"times new roman", kSerif},
    FaceMapping{u"times", kSerif},          FaceMapping{u"roman", kSerif},
    FaceMapping{u"georgia", kSerif},        FaceMapping{u"courier", kMono},
    FaceMapping{u"courier new", kMono},     FaceMapping{u"consolas", kMono},
    FaceMapping{u"lucida console", kMono},  FaceMapping{u"fixedsys", kMono},
    FaceMapping{u"terminal", kMono},        FaceMapping{u"dejavu sans", kSans},
    FaceMapping{u"dejavu serif", kSerif},   FaceMapping{u"dejavu sans mono", kMono},
};

// Em size of a font whose height is 0 ("any size"): 10 points at 96 dpi.
constexpr int kDefaultPixelSize = 13;

QString FaceName(const LOGFONTW& description) {
  size_t length = 0;
  while (length < LF_FACESIZE && description.lfFaceName[length]) ++length;
  return QString::fromUtf16(description.lfFaceName, static_cast<qsizetype>(length));
}

// The family chosen by the pitch-and-family byte when the face is empty or unknown.
const char* FamilyByPitch(BYTE pitchAndFamily) {
  if ((pitchAndFamily & 0x03) == FIXED_PITCH) return kMono;
  switch (pitchAndFamily & 0xF0) {
    case FF_MODERN: return kMono;
    case FF_ROMAN: return kSerif;
    default: return kSans;
  }
}

const char* MappedFamily(const LOGFONTW& description) {
  const std::u16string lower = FaceName(description).toLower().toStdU16String();
  for (const FaceMapping& mapping : kFaceMappings)
    if (mapping.face == lower) return mapping.family;
  return FamilyByPitch(description.lfPitchAndFamily);
}

// A positive height is the cell height (ascent + descent): scale the em size to fit it.
int EmForCellHeight(const QString& family, int cellHeight) {
  QFont probe(family);
  probe.setPixelSize(100);
  const QFontMetricsF metrics(probe);
  const qreal cell = metrics.ascent() + metrics.descent();
  if (cell <= 0) return cellHeight;
  return qMax(1, qRound(cellHeight * 100.0 / cell));
}

LOGFONTW Describe(LONG height, LONG weight, BYTE pitchAndFamily, const char16_t* face) {
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWeight = weight;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfPitchAndFamily = pitchAndFamily;
  for (size_t i = 0; face[i] && i + 1 < LF_FACESIZE; ++i) description.lfFaceName[i] = face[i];
  return description;
}

}  // namespace

// Escapement and orientation are kept in the description but text is always drawn level.
QFont MapFont(const LOGFONTW& description) {
  GdiEnsureApplication();
  const QString family = QString::fromLatin1(MappedFamily(description));
  QFont font(family);
  int pixels = kDefaultPixelSize;
  if (description.lfHeight < 0) pixels = -description.lfHeight;
  if (description.lfHeight > 0) pixels = EmForCellHeight(family, description.lfHeight);
  font.setPixelSize(qMax(1, pixels));
  const int weight = description.lfWeight == FW_DONTCARE ? FW_NORMAL : description.lfWeight;
  font.setWeight(static_cast<QFont::Weight>(qBound(1, static_cast<int>(weight), 1000)));
  font.setItalic(description.lfItalic != 0);
  font.setUnderline(description.lfUnderline != 0);
  font.setStrikeOut(description.lfStrikeOut != 0);
  font.setKerning(false);
  if (description.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (description.lfWidth > 0) {
    // A requested average width stretches the face.
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0) font.setStretch(qBound(1, static_cast<int>(description.lfWidth * 100 / natural), 4000));
  }
  return font;
}

// Stock fonts: the system font (a bold 16-pixel cell), the dialog font, fixed fonts.
LOGFONTW StockFontDescription(int index) {
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return Describe(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System");
    case SYSTEM_FIXED_FONT: return Describe(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Fixedsys");
    case OEM_FIXED_FONT: return Describe(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Terminal");
    case ANSI_FIXED_FONT: return Describe(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier");
    case ANSI_VAR_FONT: return Describe(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif");
    default: return Describe(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Shell Dlg");
  }
}

Font::Font(const LOGFONTW& description, const QFont& mapped)
    : Object(OBJ_FONT), log(description), font(mapped), measurer_(mapped) {
  metrics_.ascent = measurer_.ascent();
  metrics_.descent = measurer_.descent();
  metrics_.internalLeading = qMax(0, metrics_.ascent + metrics_.descent - font.pixelSize());
  metrics_.externalLeading = qMax(0, measurer_.leading());
  metrics_.averageWidth = measurer_.averageCharWidth();
  metrics_.maxWidth = measurer_.maxWidth();
  metrics_.fixedPitch = measurer_.horizontalAdvance(QLatin1Char('i')) == measurer_.horizontalAdvance(QLatin1Char('W'));
}

}  // namespace gdi

using gdi::Font;

namespace {

// Mapping and measuring a description is done once: later fonts of the same description
// copy the first one, whose face and measures are only read. The first ones live as long
// as the process (their faces must not outlast the font system at exit).
const Font& MappedFont(const LOGFONTW& description) {
  LOGFONTW key = description;  // what follows the face name's end does not count
  const auto faceEnd = std::find(std::begin(key.lfFaceName), std::end(key.lfFaceName), u'\0');
  std::fill(faceEnd, std::end(key.lfFaceName), u'\0');
  static std::mutex lock;
  static auto* mapped = new std::map<std::string, std::unique_ptr<Font>, std::less<>>;
  std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
  std::lock_guard guard(lock);
  std::unique_ptr<Font>& font = (*mapped)[std::move(bytes)];
  if (!font) font = std::make_unique<Font>(key, gdi::MapFont(key));
  return *font;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) return nullptr;
  auto font = std::make_unique<Font>(MappedFont(*description));
  font->log = *description;
  return static_cast<HFONT>(gdi::Register(std::move(font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWidth = width;
  description.lfEscapement = escapement;
  description.lfOrientation = orientation;
  description.lfWeight = weight;
  description.lfItalic = static_cast<BYTE>(italic);
  description.lfUnderline = static_cast<BYTE>(underline);
  description.lfStrikeOut = static_cast<BYTE>(strikeOut);
  description.lfCharSet = static_cast<BYTE>(charSet);
  description.lfOutPrecision = static_cast<BYTE>(outPrecision);
  description.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  description.lfQuality = static_cast<BYTE>(quality);
  description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  for (size_t i = 0; face && face[i] && i + 1 < LF_FACESIZE; ++i) description.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&description);
}

QFont GdiQtFont(const LOGFONTW& description) { return gdi::MapFont(description); }

QFont GdiQtFontOf(HFONT handle) {
  if (const Font* font = gdi::LookupFont(handle)) return font->font;
  return gdi::MapFont(gdi::StockFontDescription(DEFAULT_GUI_FONT));
}

// Image lists: pictures kept as 32-bit images whose alpha is the mask, cut from bitmap
// strips and drawn transparently, on their background colour, as a mask or blended.
#include "drawn_parts.h"
#include "imagelist.h"

#include <optional>
#include <vector>

#include "devicecontext.h"
#include "dib.h"
#include "handletable.h"
#include "userdraw.h"

using namespace gdi;

namespace {

// Keeps lists of equally sized pictures behind checked handles and draws them onto device
// contexts. Adding or replacing goes through CutStrip, which slices a bitmap into cells and turns
// the mask or key colour into alpha, so later drawing needs no separate mask. ImageList_DrawEx
// does all the drawing, and ImageList_Draw only fills in its defaults. The table's lock covers the
// lookup alone, so a list must not be changed or destroyed while another call uses it.
struct ImageList {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<QImage> pictures;  // ARGB32; alpha 0 where the mask hides the picture
};

ImageList* Find(HIMAGELIST handle) { return TableOf<ImageList>().Find(handle); }

// Side of the largest list: pictures are at most 4096 pixels square.
constexpr int kMaxSide = 4096;

// Cuts a strip into pictures; a mask pixel that is white, or a colour pixel equal to the
// mask colour, becomes transparent (only in lists made with ILC_MASK).
std::vector<QImage> CutStrip(const ImageList& list, const QImage& strip, const QImage* mask, std::optional<QRgb> key) {
  std::vector<QImage> pictures;
  const bool masked = list.flags & ILC_MASK;
  // Only whole cells are cut: a strip 50 wide with cx 16 gives pictures at 0, 16 and 32, and the
  // last 2 columns are dropped. A strip narrower than cx gives none.
  for (int left = 0; left + list.cx <= strip.width(); left += list.cx) {
    // copy() fills what lies outside the strip with zero pixels, so a strip lower than cy still
    // gives full-size pictures.
    QImage picture = strip.copy(left, 0, list.cx, list.cy).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < list.cy; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < list.cx; ++x) {
        // With a mask the key is not looked at. Pixels beyond the edge of a smaller mask stay
        // visible, and a grey level of 128 or more counts as white.
        const bool hidden = mask ? mask->valid(left + x, y) && qGray(mask->pixel(left + x, y)) >= 128
                                 : key && (row[x] & 0x00FFFFFF) == (*key & 0x00FFFFFF);
        // Hidden pixels become 0, colour included. The others get full alpha, whatever their top
        // byte held, because alpha serves as the mask from here on.
        row[x] = masked && hidden ? 0 : (row[x] | 0xFF000000);
      }
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

// Returns the index of the first new picture, or -1 when the strip gave none, which is also what
// the add functions answer for a bad handle.
int Append(ImageList& list, std::vector<QImage> pictures) {
  if (pictures.empty()) return -1;
  const int first = static_cast<int>(list.pictures.size());
  for (QImage& picture : pictures) list.pictures.push_back(std::move(picture));
  return first;
}

// The picture blended by a percentage with a tint (the highlight colour), keeping its mask.
QImage Blended(const QImage& picture, QColor tint, int percent) {
  QImage result = picture;
  for (int y = 0; y < result.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      // Hidden pixels are skipped because qRgb sets full alpha and would make them visible.
      if (!qAlpha(row[x])) continue;
      // At 25 percent a channel going from 100 to 200 becomes 125; at 50 percent one going from
      // 200 to 100 becomes 150.
      const auto mix = [&](int from, int to) { return from + (to - from) * percent / 100; };
      row[x] = qRgb(mix(qRed(row[x]), tint.red()), mix(qGreen(row[x]), tint.green()), mix(qBlue(row[x]), tint.blue()));
    }
  }
  return result;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // A cx of 0 must be refused, as CutStrip steps by cx and would never reach the end of the strip.
  if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide) return nullptr;
  auto list = std::make_unique<ImageList>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  return TableOf<ImageList>().Add(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST handle) { return TableOf<ImageList>().Remove(handle) ? TRUE : FALSE; }

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  ImageList* list = Find(handle);
  Bitmap* strip = LookupBitmap(image);
  if (!list || !strip) return -1;
  // A mask handle that is not a bitmap is treated as no mask, and the pictures are added fully
  // opaque.
  Bitmap* maskBitmap = mask ? LookupBitmap(mask) : nullptr;
  return Append(*list, CutStrip(*list, strip->image, maskBitmap ? &maskBitmap->image : nullptr, std::nullopt));
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColor) {
  ImageList* list = Find(handle);
  Bitmap* strip = LookupBitmap(image);
  if (!list || !strip) return -1;
  // No palette is passed, so a palette-index colour makes black the key. In a list without
  // ILC_MASK the key has no effect.
  return Append(*list, CutStrip(*list, strip->image, nullptr, ToQColor(maskColor, nullptr).rgb()));
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
  ImageList* list = Find(handle);
  Bitmap* strip = LookupBitmap(image);
  if (!list || !strip || index < 0 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  Bitmap* maskBitmap = mask ? LookupBitmap(mask) : nullptr;
  std::vector<QImage> pictures = CutStrip(*list, strip->image, maskBitmap ? &maskBitmap->image : nullptr, std::nullopt);
  if (pictures.empty()) return FALSE;
  // Only the first cell of a wider strip is used.
  list->pictures[static_cast<size_t>(index)] = std::move(pictures.front());
  return TRUE;
}

// Index -1 empties the list. Removing one picture moves those after it down by one, so indexes
// kept by callers shift.
BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  ImageList* list = Find(handle);
  if (!list) return FALSE;
  if (index == -1) {
    list->pictures.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  list->pictures.erase(list->pictures.begin() + index);
  return TRUE;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
  ImageList* list = Find(handle);
  if (!list || count > 65535) return FALSE;
  QImage blank(list->cx, list->cy, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it must be filled before it is used.
  blank.fill(Qt::transparent);
  // Shrinking drops pictures from the end; growing adds blank ones for ImageList_Replace to fill,
  // since adding would append after them.
  list->pictures.resize(count, blank);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  ImageList* list = Find(handle);
  return list ? static_cast<int>(list->pictures.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  ImageList* list = Find(handle);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

// Returns the previous colour. CLR_NONE can mean either a bad handle or a list without a
// background.
COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  ImageList* list = Find(handle);
  return list ? std::exchange(list->background, color) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  ImageList* list = Find(handle);
  return list ? list->background : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
  ImageList* list = Find(handle);
  DeviceContext* dc = LookupDC(hdc);
  if (!list || !dc || index < 0 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  const QImage& picture = list->pictures[static_cast<size_t>(index)];
  // A dx or dy of 0 or less means the full side, and a larger one is cut to it. On a list 16 wide,
  // dx 10 draws the left 10 columns, unscaled because the target takes the source's size.
  const QRect source(0, 0, dx > 0 ? qMin(dx, list->cx) : list->cx, dy > 0 ? qMin(dy, list->cy) : list->cy);
  const QRect target(QPoint(x, y), source.size());
  DcPainter painter(*dc);
  if (!painter.active()) return TRUE;
  // The mask style wins over background and blending, and returns before the picture is noted.
  if (style & ILD_MASK) {
    painter->drawImage(target, MaskOf(picture), source);
    return TRUE;
  }
  gdi::NoteDrawnPicture(hdc, target);
  // CLR_DEFAULT stands for the list's own colour, which may itself be CLR_NONE; in that case
  // nothing is filled and the DC shows through the hidden pixels.
  const COLORREF fill = background == CLR_DEFAULT ? list->background : background;
  if (!(style & ILD_TRANSPARENT) && fill != CLR_NONE) painter->fillRect(target, dc->Color(fill));
  // If both blend bits are set, 50 percent wins.
  const int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
  const COLORREF tint = foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
  painter->drawImage(target, blend ? Blended(picture, dc->Color(tint), blend) : picture, source);
  return TRUE;
}

// The zero sizes ask for the whole picture.
BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(handle, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// The paragraph's line layout: its objects (a text run's pieces in place of the run) are
// put into lines between the margins of its style, lines are justified and stacked with
// their base lines aligned, tabs reach their stops, and floats (pictures and blocks with a
// placement mode) narrow the lines beside them. Positions are kept in twips (1440 an inch)
// for the style's measures and in pixels for the objects.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/document/DocCore.h"
#include "render/document/Paragraph.h"
#include "render/document/RTDoc.h"

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultTabInterval = 720;

// Placement modes of floats.
enum : int {
  kFloatInline = 1,
  kFloatCarried = 2,
  kFloatAtMargin = 3,
  kFloatAtRight = 4,
  kFloatLineTop = 5,
  kFloatLineMiddle = 6,
  kFloatBottom = 7,
};

bool IsBlock(int kind) {
  return kind == RO_KIND_TABLE || kind == RO_KIND_NEWER_TABLE || kind == RO_KIND_LAYOUT_REGION;
}

// The objects in line order.
std::vector<CKRVRO*> LineObjects(CKRVRO& paragraph) {
  std::vector<CKRVRO*> objects;
  for (auto& child : paragraph.GetChildren()) {
    if (child->GetKind() == RO_KIND_TEXT_RUN) {
      for (auto& piece : child->GetChildren()) objects.push_back(piece.get());
    } else {
      objects.push_back(child.get());
    }
  }
  return objects;
}

// One object on the current line: where it starts (pixels from the line's left).
struct Placed {
  CKRVRO* object;
  int left;
};

class LineLayout {
 public:
  LineLayout(CKRVROPar& paragraph, const ODS_PARAGRAPH_DEFINITION_RECORD& format, KRVPlacementState& placement,
             int dpiX, int availableWidth)
      : m_paragraph(paragraph), m_format(format), m_float(placement), m_dpiX(dpiX) {
    const int right = format.RightMargin ? format.RightMargin : ToTwips(availableWidth) - kTwipsPerInch;
    m_paragraph.width = ToPixels(right);
    m_paragraph.height = 0;
    m_margin = std::min<int>(format.LeftMargin, format.FirstLineMargin);
    m_available = right - m_margin;
  }

  void Run() {
    const std::vector<CKRVRO*> objects = LineObjects(m_paragraph);
    int lineHeight = 0;
    for (size_t next = 0; next < objects.size(); m_firstLine = false) {
      lineHeight = LayOutLine(objects, &next);
      EndFloatBelow();
    }
    m_paragraph.height += lineHeight * m_format.SpaceAfter / 2;
    if (m_float.active && m_float.mode == kFloatCarried)
      m_float.top -= m_paragraph.height;  // a carried float goes on beside the next paragraph
    else if (m_float.active)
      EndFloat();
  }

 private:
  CKRVROPar& m_paragraph;
  const ODS_PARAGRAPH_DEFINITION_RECORD& m_format;
  KRVPlacementState& m_float;
  int m_dpiX;
  int m_margin = 0;     // the smaller of the left and first-line margins (twips)
  int m_available = 0;  // the line width from m_margin (twips)
  bool m_firstLine = true;

  // Line state.
  std::vector<Placed> m_line;
  int m_position = 0;  // B: twips from m_margin
  int m_pixels = 0;    // pixels from the line's margin
  int m_ascent = 0;
  int m_descent = 0;

  int ToPixels(int twips) const { return twips * m_dpiX / kTwipsPerInch; }
  int ToTwips(int pixels) const { return pixels * kTwipsPerInch / m_dpiX; }
  int LineMargin() const { return m_firstLine ? m_format.FirstLineMargin : m_format.LeftMargin; }
  int Indent() const {
    const int indent = m_firstLine ? m_format.FirstLineMargin - m_format.LeftMargin
                                   : m_format.LeftMargin - m_format.FirstLineMargin;
    return std::max(indent, 0);
  }

  // Lays out one line from objects[*next]; answers its height.
  int LayOutLine(const std::vector<CKRVRO*>& objects, size_t* next) {
    m_line.clear();
    m_position = Indent();
    m_pixels = 0;
    m_ascent = m_descent = 0;
    const int lineTop = m_paragraph.height;
    while (*next < objects.size()) {
      CKRVRO* object = objects[*next];
      if (!TakesObject(object, lineTop)) break;
      ++*next;
      if (object->GetKind() == RO_KIND_LINE_BREAK || IsBlock(object->GetKind()) ||
          object->GetKind() == RO_KIND_SECTION)
        break;
    }
    return FinishLine(lineTop);
  }

  // Whether the object goes on this line (or beside it); false leaves it for the next.
  bool TakesObject(CKRVRO* object, int lineTop) {
    const int kind = object->GetKind();
    if (kind == RO_KIND_LINE_BREAK) return Add(object);
    if (IsBlock(kind)) return PlaceBlock(object, lineTop);
    if (kind == RO_KIND_SECTION) return PlaceAlone(object, lineTop);
    if (object->GetPlacementMode() != 0 && !m_float.active) StartFloat(object);
    if (m_float.active && kind == RO_KIND_GRAPHIC && PlaceFloatingGraphic(object)) return true;
    if (kind == RO_KIND_TAB) {
      ReachTabStop(object);
      return Add(object);
    }
    const int reserved = m_float.active ? m_float.reservedOffset : 0;
    if (m_position != Indent() && object->width > 0 && kind != RO_KIND_BLANKS &&
        m_position + ToTwips(object->width) + reserved >= m_available)
      return false;
    return Add(object);
  }

  bool Add(CKRVRO* object) {
    m_line.push_back({object, m_pixels});
    m_descent = std::max(m_descent, object->descent);
    const int ascent = object->GetPlacementMode() == kFloatInline ? m_paragraph.height : object->height - object->descent;
    m_ascent = std::max(m_ascent, ascent);
    m_position += ToTwips(object->width);
    m_pixels += object->width;
    return true;
  }

  // A block takes the paragraph's size; after a graphic float it goes below the float.
  bool PlaceBlock(CKRVRO* block, int lineTop) {
    if (m_float.active && m_float.graphic) {
      block->x = ToPixels(LineMargin());
      block->y = lineTop;
      m_paragraph.width += block->width;
      m_paragraph.height += block->height;
      m_paragraph.y = m_float.top + m_float.height;
      EndFloat();
      return true;
    }
    if (m_float.active && block->GetPlacementMode() != 0) m_float.reservedOffset += ToTwips(block->width);
    return PlaceAlone(block, lineTop);
  }

  bool PlaceAlone(CKRVRO* object, int lineTop) {
    object->x = ToPixels(LineMargin());
    object->y = lineTop;
    m_paragraph.width = object->width;
    m_paragraph.height = object->height;
    return true;
  }

  void StartFloat(CKRVRO* object) {
    const int mode = object->GetPlacementMode();
    m_float = KRVPlacementState{};
    m_float.active = true;
    m_float.widthBefore = m_available;
    m_float.top = m_paragraph.height;
    m_float.left = ToPixels(LineMargin()) + m_pixels;
    m_float.mode = mode;
    m_float.width = object->width;
    m_float.height = object->height;
    m_float.horizontalOffset = mode >= kFloatInline && mode <= kFloatAtMargin ? object->width : 0;
    m_float.graphic = object->GetKind() == RO_KIND_GRAPHIC;
    if (mode == kFloatAtRight) m_available -= ToTwips(object->width);
  }

  void EndFloat() {
    m_available = m_float.widthBefore;
    m_float = KRVPlacementState{};
  }

  // A graphic beside the text: at the right edge (mode 4) or at the margin (mode 3), at the
  // top of the float, joining no line.
  bool PlaceFloatingGraphic(CKRVRO* graphic) {
    const int mode = graphic->GetPlacementMode();
    if (mode != kFloatAtRight && mode != kFloatAtMargin) return false;
    graphic->x = ToPixels(LineMargin() + (mode == kFloatAtRight ? m_available : 0));
    graphic->y = m_float.top;
    if (mode == kFloatAtMargin) m_float.reservedOffset += ToTwips(graphic->width);
    return true;
  }

  // The tab's width reaches the next stop of the style, the left margin from a hanging
  // first line, or the next multiple of the default interval.
  void ReachTabStop(CKRVRO* tab) {
    const int position = m_margin + m_position + kTwipsPerInch / m_dpiX;
    const int count = std::min<int>(m_format.TabCount, PARAGRAPH_MAX_TABS);
    int stop = 0;
    for (int i = 0; i < count && stop == 0; ++i)
      if (std::abs(m_format.Tabs[i]) > position) stop = std::abs(m_format.Tabs[i]);
    int target;
    if (position < m_format.LeftMargin && (stop == 0 || stop > m_format.LeftMargin))
      target = m_format.LeftMargin;
    else
      target = stop ? stop : (position / kDefaultTabInterval + 1) * kDefaultTabInterval;
    tab->width = std::max(0, ToPixels(target) - ToPixels(LineMargin()) - m_pixels);
    tab->height = 0;
  }

  int FinishLine(int lineTop) {
    const int lineHeight = m_ascent + m_descent;
    if (m_firstLine) m_paragraph.height += lineHeight * m_format.SpaceBefore / 2;
    int shift = 0;
    const int remaining = m_available - m_position;
    if (m_format.JustifyMode == PARAGRAPH_JUSTIFY_RIGHT) shift = ToPixels(remaining);
    if (m_format.JustifyMode == PARAGRAPH_JUSTIFY_CENTER && remaining > 0) shift = ToPixels(remaining / 2);
    const bool offsetLine = m_float.active && m_float.mode != kFloatInline;
    const int left = ToPixels(LineMargin()) + shift + (offsetLine ? m_float.horizontalOffset : 0);
    for (const Placed& placed : m_line) Place(placed, left, lineTop);
    m_paragraph.height += lineHeight * (m_format.LineSpacing / 2 + 1);
    return lineHeight;
  }

  void Place(const Placed& placed, int left, int lineTop) {
    CKRVRO* object = placed.object;
    object->x = left + placed.left;
    const int ascent = object->height - object->descent;
    object->y = m_paragraph.height + (m_ascent - ascent);
    if (!m_float.active) return;
    switch (m_float.mode) {
      case kFloatLineTop: object->y = lineTop; break;
      case kFloatLineMiddle: object->y = lineTop + m_ascent / 2 + object->descent - object->height; break;
      case kFloatBottom: object->y = lineTop + m_float.height - object->height; break;
      case kFloatInline:
        if (object->x < m_float.left + m_float.width && object->x + object->width > m_float.left &&
            object->GetPlacementMode() == 0)
          object->x = m_float.left + m_float.width;
        break;
      default: break;
    }
  }

  // A float ends once the paragraph has grown past it.
  void EndFloatBelow() {
    if (!m_float.active) return;
    const int bottom = m_float.mode == kFloatCarried ? m_float.top + m_float.height : m_float.height;
    if (m_paragraph.height > bottom) EndFloat();
  }
};

}  // namespace

KRVSTATUS CKRVROPar::ApplyStyle(int availableWidth, int) {
  CKRVRODocCore* document = FindDocument();
  KRVPlacementState detached;
  const int dpiX = document ? document->GetDpiX() : 96;
  LineLayout layout(*this, FindDefinition()->format, document ? document->GetPlacement() : detached, dpiX,
                    availableWidth);
  layout.Run();
  return 0;
}

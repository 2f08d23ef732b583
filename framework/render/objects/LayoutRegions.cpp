// Layout regions, their paragraphs and the objects placed in them.
#include "render/objects/LayoutRegions.h"

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "render/document/DocCore.h"
#include "render/objects/PicturesAndRules.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/routines/LogFontBuilder.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/CDField.h"
#include "richtext/records/CDHotspotBegin.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "userdraw.h"

namespace {

// The layout-object records of a region's objects.
constexpr int16_t kLayoutObjectKinds[] = {184, 186, 192, 194};
// The values are signed because record kinds are compared as int16_t. A hotspot of either kind
// becomes a button only when its type word is kButtonHotspot.
constexpr int16_t kTextKind = -123, kHotspotKinds[] = {-87, -83};
constexpr uint16_t kButtonHotspot = 3;
constexpr uint8_t kBlackIndex = 0, kRegionFill = 15;

// Suffixes of layout fields by their flags, first match wins.
struct FieldSuffix {
  // A row matches when (flags & mask) == value, so a value of 0 asks for the bit to be clear.
  uint16_t mask, value;
  KRVSTATUS message;
};
// Order matters. Flags 0x4000 give static text, because bit 0x0002 is clear and the first row
// wins. Flags 0x0002 give the edit control, and 0x4202 passes both of those rows and gives the
// checkbox. Flags 0x0202 match no row, which leaves the choice to the extended record.
constexpr FieldSuffix kSuffixes[] = {
    {0x0002, 0x0000, MSG_LAYOUT_STATIC_TEXT},
    {0x0200, 0x0000, MSG_LAYOUT_EDIT_CONTROL},
    {0x4000, 0x4000, MSG_LAYOUT_CHECKBOX},
    {0x8000, 0x8000, MSG_LAYOUT_RADIO_BUTTONS},
};
// Keyword lists of the extended record's list flags.
constexpr uint32_t kCombobox = 0x40000000, kListbox = 0x80000000;

// Tries the kinds in table order and stops at the first that reads with status 0. On failure the
// output is zeroed, so callers may ignore the result and still use the record.
bool ReadLayoutObject(const CKRVRO& paragraph, ODS_LAYOUT_OBJECT_RECORD* object) {
  for (int16_t kind : kLayoutObjectKinds)
    if (ReadRecord(paragraph, kind, ODS_LAYOUT_TEXT, object) == 0) return true;
  *object = ODS_LAYOUT_OBJECT_RECORD{};
  return false;
}

// The layout-object record of the paragraph around `object`.
ODS_LAYOUT_OBJECT_RECORD EnclosingLayoutObject(const CKRVRO& object) {
  // Zeroed at the start so that an object with no paragraph above it still yields defined flags,
  // colours and sizes.
  ODS_LAYOUT_OBJECT_RECORD record{};
  if (const CKRVRO* paragraph = object.FindAncestor(RO_KIND_PARAGRAPH)) ReadLayoutObject(*paragraph, &record);
  return record;
}

// Fills the rectangle with the layout object's background unless it is transparent.
void FillLayoutBackground(HDC dc, const RECT& rect, const ODS_LAYOUT_OBJECT_RECORD& object) {
  if (object.Flags & LAYOUT_OBJECT_TRANSPARENT) return;
  // ExtTextOutW with ETO_OPAQUE and no characters paints the rectangle in the background colour,
  // so no brush has to be created or freed. The old colour goes back afterwards because the device
  // context is shared with the other objects.
  const COLORREF previous = SetBkColor(dc, PaletteColor(object.BackgroundIndex));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

}  // namespace

// Centred wins when both the centred and right flags are set, and left is the result when neither
// is. Vertical centring is added independently of that choice.
uint32_t LayoutTextFormat(uint32_t flags) {
  uint32_t format = (flags & LAYOUT_OBJECT_CENTRED) ? TEXT_WRAPPED_CENTRED
                    : (flags & LAYOUT_OBJECT_RIGHT) ? TEXT_WRAPPED_RIGHT
                                                    : TEXT_WRAPPED_LEFT;
  if (flags & LAYOUT_OBJECT_MIDDLE) format |= TEXT_MIDDLE_LINE_BITS;
  return format;
}

// ---- Region ----

std::unique_ptr<CKRVRO> CKRVROLayoutRegion::Create(const CKRVCDRecord&) {
  return std::make_unique<CKRVROLayoutRegion>();
}

KRVSTATUS CKRVROLayoutRegion::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  CKRVRecordReader reader(cursor->Record().GetData(), cursor->Record().GetLength());
  ODS_LAYOUT_RECORD layout{};
  // The float flag is applied only if the header could be read; otherwise the placement mode stays
  // as it was.
  if (reader.ReadOds(ODS_LAYOUT, &layout) && (layout.Flags & LAYOUT_FLOATS)) SetPlacementMode(2);
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  // Records between the region's header and its first paragraph are kept as plain children of the
  // region itself.
  while (status == 0 && !CursorAt(cursor, RO_RECORD_PARAGRAPH) && !CursorAt(cursor, RO_RECORD_LAYOUT_END))
    status = CreateCDRecordChild(item, cursor);
  // Each paragraph's Build stops at the next paragraph record or at the region's end, so this loop
  // starts one layout paragraph per paragraph record. The child is added before it is built, so it
  // already has its parent by then.
  while (status == 0 && CursorAt(cursor, RO_RECORD_PARAGRAPH)) {
    auto paragraph = std::make_unique<CKRVROLayoutPar>();
    CKRVRO* built = paragraph.get();
    AddChild(std::move(paragraph));
    status = built->Build(item, cursor);
  }
  // The end record is taken in by the region, so that the caller does not meet it as content of
  // its own.
  if (status == 0 && CursorAt(cursor, RO_RECORD_LAYOUT_END)) status = CreateCDRecordChild(item, cursor);
  return status;
}

// The size comes from the record alone and the available width is ignored. The last argument of
// DocumentPixels is true for vertical measures and false for horizontal ones.
KRVSTATUS CKRVROLayoutRegion::Measure(CKRVRenderContext*, int, int) {
  ODS_LAYOUT_RECORD layout;
  ReadRecord(*this, RO_RECORD_LAYOUT, ODS_LAYOUT, &layout);
  x = DocumentPixels(*this, layout.Left, false);
  y = 0;
  width = DocumentPixels(*this, layout.Width, false);
  height = DocumentPixels(*this, layout.Height, true);
  return 0;
}

void CKRVROLayoutRegion::Draw(int offset, CKRVRenderContext* context) {
  ODS_LAYOUT_RECORD layout;
  ReadRecord(*this, RO_RECORD_LAYOUT, ODS_LAYOUT, &layout);
  if (layout.Flags & (LAYOUT_BORDER | LAYOUT_FILLED)) {
    const RECT rect{x, y + offset, x + width, y + offset + height};
    context->DrawRect(rect, (layout.Flags & LAYOUT_BORDER) ? kBlackIndex : uint8_t{RENDER_COLOR_NONE},
                      (layout.Flags & LAYOUT_FILLED) ? kRegionFill : uint8_t{RENDER_COLOR_NONE}, 1);
  }
  // The objects are placed from the region's corner, across as they are down.
  POINT previous{};
  // Only x is shifted here, since the vertical position travels in offset. With the region at x
  // 40, a child at x 10 lands at 50. The frame above already includes x, so it has to be drawn
  // before the shift.
  OffsetViewportOrgEx(context->GetDC(), x, 0, &previous);
  CKRVRO::Draw(offset, context);
  // Puts back the saved origin; without this, whatever is drawn after the region would be shifted
  // too.
  SetViewportOrgEx(context->GetDC(), previous.x, previous.y, nullptr);
}

// ---- Layout paragraph ----

std::unique_ptr<CKRVRO> CKRVROLayoutPar::CreateLayoutChild(const CKRVCDRecord& record) {
  switch (record.GetKind()) {
    case RO_RECORD_BITMAP_HEADER: return std::make_unique<CKRVROBitmap>();
    case RO_RECORD_GRAPHIC: return std::make_unique<CKRVROGraphic>();
    case kTextKind: return std::make_unique<CKRVROLayoutText>();
    case RO_RECORD_FIELD:
    case RO_RECORD_EXTENDED_FIELD: return std::make_unique<CKRVROLayoutField>();
    default: break;
  }
  uint16_t type = 0;
  // The type word occupies bytes 4 and 5, so the length test must come before the read. Hotspots
  // of other types, or too short to hold a type, fall through to a plain record child.
  if ((record.GetKind() == kHotspotKinds[0] || record.GetKind() == kHotspotKinds[1]) &&
      record.GetLength() >= 6 && (type = ReadLittleWord(record.GetData() + 4)) == kButtonHotspot)
    return std::make_unique<CKRVROLayoutButton>();
  return std::make_unique<CKRVROCDRecord>();
}

KRVSTATUS CKRVROLayoutPar::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  while (status == 0 && !CursorAt(cursor, RO_RECORD_LAYOUT_END) && !CursorAt(cursor, RO_RECORD_PARAGRAPH)) {
    std::unique_ptr<CKRVRO> child = CreateLayoutChild(cursor->Record());
    CKRVRO* built = child.get();
    AddChild(std::move(child));
    const auto before = cursor->at;
    status = built->Build(item, cursor);
    // A child whose Build left the cursor in place has not consumed its record. Taking the record
    // here moves on; otherwise the loop would meet the same record again.
    if (status == 0 && cursor->at == before) status = CreateCDRecordChild(item, cursor);
    // Running out of records inside the loop means the region was never closed, which is reported
    // as a mismatch. Other errors leave through the loop condition unchanged.
    if (IsEndOfRecords(status)) return MSG_LAYOUT_MISMATCH;
  }
  return status;
}

// Calls the CKRVRO version directly, bypassing CKRVROPar, because the objects here take their
// places from the layout-object record and not from text flow.
KRVSTATUS CKRVROLayoutPar::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  return CKRVRO::Layout(context, availableWidth, mode);
}

KRVSTATUS CKRVROLayoutPar::ApplyStyle(int, int) {
  ODS_LAYOUT_OBJECT_RECORD object;
  ReadLayoutObject(*this, &object);
  // Every child gets the same rectangle, plain record children included. The layout button's
  // Measure does nothing, so it keeps the size set here.
  for (auto& child : GetChildren()) {
    child->x = DocumentPixels(*this, object.Left, false);
    child->y = DocumentPixels(*this, object.Top, true);
    child->width = DocumentPixels(*this, object.Width, false);
    child->height = DocumentPixels(*this, object.Height, true);
  }
  return 0;
}

// ---- Layout field ----

void CKRVROLayoutField::ReadFieldRecord() {
  // The base call must come first, because it supplies the flags tested below and the name that
  // the suffix is appended to.
  CKRVROField::ReadFieldRecord();
  KRVSTATUS suffix = 0;
  for (const FieldSuffix& rule : kSuffixes)
    if ((m_flags & rule.mask) == rule.value) {
      suffix = rule.message;
      break;
    }
  if (!suffix) {
    ODS_EXTENDED_FIELD_RECORD extended;
    // The extended record is consulted only when no table row matched. If both list flags are set,
    // combobox wins.
    if (ReadRecord(*this, RO_RECORD_EXTENDED_FIELD, ODS_EXTENDED_FIELD, &extended) == 0)
      suffix = (extended.Flags1 & kCombobox) ? MSG_LAYOUT_COMBOBOX : (extended.Flags1 & kListbox) ? MSG_LAYOUT_LISTBOX : 0;
  }
  if (!suffix) return;
  CKRVString text;
  LoadMessageString(suffix, &text);
  m_name += ToWideString(text);
}

void CKRVROLayoutField::Draw(int offset, CKRVRenderContext* context) {
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  HDC dc = context->GetDC();
  RECT rect{x, y + offset, x + width, y + offset + height};
  // The colour index is bits 16 to 23 of the font id: 0x020A0001 gives 0x0A.
  const uint8_t colour = static_cast<uint8_t>(m_fontId >> 16);
  if (IsEditControl()) {
    // The box is one pixel smaller at top and bottom, while the text still uses the full
    // rectangle. A field from 100 to 120 gets a box from 101 to 119.
    RECT box = rect;
    InflateRect(&box, 0, -1);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    // The stock pen and brush are only deselected, as stock objects need no deleting.
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    DrawPaletteText(context, m_name, rect, colour, TEXT_WRAPPED_CENTRED);
  } else {
    const ODS_LAYOUT_OBJECT_RECORD object = EnclosingLayoutObject(*this);
    FillLayoutBackground(dc, rect, object);
    DrawPaletteText(context, m_name, rect, colour, LayoutTextFormat(object.Flags));
  }
  context->ResetFont();
}

// ---- Layout button ----

KRVSTATUS CKRVROLayoutButton::Measure(CKRVRenderContext*, int, int) { return 0; }

// ---- Layout text ----

KRVSTATUS CKRVROLayoutText::SplitText() {
  m_text.clear();
  // The font comes from the enclosing layout object, not from the text record. Text and font are
  // both set before the record is read, so a missing or unreadable record leaves the text empty
  // and still returns 0.
  m_fontId = EnclosingLayoutObject(*this).FontId;
  const CKRVCDRecord* record = GetRecord();
  if (!record) return 0;
  CKRVRecordReader reader(record->GetData(), record->GetLength());
  ODS_TEXT_RECORD text;
  if (!reader.ReadOds(ODS_TEXT, &text)) return 0;
  // The text is whatever follows the fixed header, up to the end of the record.
  m_text = TextToWideString(reinterpret_cast<const char*>(reader.GetCursor()),
                            static_cast<int32_t>(reader.GetRemaining()));
  return 0;
}

void CKRVROLayoutText::Draw(int offset, CKRVRenderContext* context) {
  HDC dc = context->GetDC();
  RECT rect{x, y + offset, x + width, y + offset + height};
  const ODS_LAYOUT_OBJECT_RECORD object = EnclosingLayoutObject(*this);
  FillLayoutBackground(dc, rect, object);
  CKRVRODocCore* document = FindDocument();
  LOGFONTW logFont{};
  // Without a document there is no font list, and 96 dpi is assumed.
  BuildLogFont(m_fontId, document ? &document->GetFontList() : nullptr, document ? document->GetDpiY() : 96, &logFont);
  HFONT font = CreateFontIndirectW(&logFont);
  HGDIOBJ previous = SelectObject(dc, font);
  DrawPaletteText(context, m_text, rect, static_cast<uint8_t>(m_fontId >> 16), LayoutTextFormat(object.Flags));
  // The font must be selected out before it is deleted, since GDI does not allow deleting one that
  // is still in use by a device context.
  SelectObject(dc, previous);
  DeleteObject(font);
}

KRVSTATUS CKRVROLayoutText::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                    TextRewriteCallback callback, void* userData) {
  CKRVRODocCore* document = FindDocument();
  CKRVRO* previous = document ? document->GetRewriteOwner() : nullptr;
  // This object is the rewrite owner only while the base class runs. The previous owner is
  // restored whatever the status, so nested rewrites unwind correctly.
  if (document) document->SetRewriteOwner(this);
  const KRVSTATUS status = CKRVROTextRun::Rewrite(flags, out, path, callback, userData);
  if (document) document->SetRewriteOwner(previous);
  return status;
}

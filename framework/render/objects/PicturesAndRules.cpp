// Graphics, bitmaps, images, frame borders and horizontal rules.
#include "render/objects/PicturesAndRules.h"

#include <algorithm>
#include <cstring>
#include <cstring>

#include "render/document/DocCore.h"
#include "render/objects/BitmapRunLength.h"
#include "render/objects/ImageDecoding.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/routines/LogFontBuilder.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "core/string/WideText.h"
#include "userdraw.h"

namespace {

// Metafile headers: a graphic of a metafile shows nothing.
constexpr int16_t kMetafileKinds[] = {158, 159, 160};
// The begin record brackets of a graphic's trailing records, and the bracketed kind.
constexpr int16_t kBracketedImageMap = -12;
// Image records: header and segment (the wrapper's kinds), text that ends an image, and
// the placement records.
constexpr int16_t kTextRecord = -123;
// Both kinds matter only inside a graphic, where CKRVROImage::Build turns the word at offset 2
// into the graphic's placement mode.
constexpr int16_t kPlacementA = 224, kPlacementB = 223;
// Either kind makes the image take its data from a named shared resource instead of its own
// segments; see TakeResource.
constexpr int16_t kResourceKinds[] = {-10, -136};

// Stored layouts of raw records read here (offsets of the stored record).
// The caption (structure 728): length, position, font id, colour value; text at 28.
constexpr uint16_t kCaptionPosition = 6, kCaptionFontId = 7, kCaptionColour = 11, kCaptionText = 28;
// Position 1 is drawn with the centred flags and every other value with the bottom-line flags, but
// only position 0 makes an image taller to leave room for the caption.
constexpr uint8_t kCaptionCentred = 1, kCaptionBeneath = 0;
// The image header (structure 705): width and height (pixels).
constexpr uint16_t kImageWidth = 8, kImageHeight = 10, kImageHeaderLength = 28;
// The image segment: the data length at 6, data from 10.
constexpr uint16_t kSegmentDataLength = 6, kSegmentData = 10;
// The frame record: style at 8, then border widths, inner spacing and shadow widths (top,
// left, bottom, right each) from 10, 18 and 26, and the border colour value at 34.
constexpr uint16_t kFrameStyle = 8, kFrameBorders = 10, kFrameSpacing = 18, kFrameShadows = 26, kFrameColour = 34;
// The colour value at 34 takes six bytes, 34 + 6 = 40, so a record that passes this length test
// holds every field read from it.
constexpr uint16_t kFrameLength = 40;
constexpr uint8_t kFrameRidge = 2;
// The rule record: flags, width and height (twips), palette index.
constexpr uint16_t kRuleFlags = 4, kRuleWidth = 6, kRuleHeight = 8, kRuleColour = 10, kRuleLength = 12;
enum : uint16_t { RULE_USE_COLOUR = 0x0001, RULE_SHADED = 0x0002, RULE_SHARE = 0x0004, RULE_SOLID = 0x0008 };
// Used directly as pixels, without the twips conversion that a stored width goes through.
constexpr int kRuleShareWidth = 720;
// The colour record (structure 645): a colour value after the byte header, a second one
// behind it for gradients.
constexpr uint16_t kColourValue = 2, kSecondColourValue = 8;
// Tested in the flags of the first colour value; the second value is read only when this bit is
// set.
constexpr uint16_t kColourGradient = 0x10;
// Bitmap painting: bytes of one band, and the table record headers.
constexpr uint32_t kBandBytes = 32767;
// The transparency record is skipped by just two bytes, so the bytes handed back still start with
// the count word and the colour triples follow it.
constexpr uint16_t kTableHeader = 6, kTransparencyCount = 2;

// Reads a little-endian word, or gives 0 when the record is too short: offset 10 needs a length of
// at least 12. Callers therefore can't tell a missing word from a stored zero, which is why the
// fixed layouts get a length test of their own first.
uint16_t WordAt(const CKRVCDRecord& record, uint16_t offset) {
  return offset + 2u <= record.GetLength() ? ReadLittleWord(record.GetData() + offset) : 0;
}

// Takes a little-endian flags word and four single bytes. On a short record *value stays
// untouched, so a default that the caller set beforehand survives; DrawCaption and ReadRuleColour
// count on that.
bool ReadColourValue(const CKRVCDRecord& record, uint16_t offset, KRVColorValue* value) {
  if (offset + sizeof(KRVColorValue) > record.GetLength()) return false;
  const uint8_t* at = record.GetData() + offset;
  *value = KRVColorValue{ReadLittleWord(at), at[2], at[3], at[4], at[5]};
  return true;
}

// The kind is checked before the downcast, since a child list can also hold objects that don't
// wrap a record. Callers must handle null.
CKRVROCDRecord* AsWrapper(CKRVRO* object) {
  return object->GetKind() == RO_KIND_RECORD ? static_cast<CKRVROCDRecord*>(object) : nullptr;
}

bool IsOneOf(int16_t kind, std::initializer_list<int16_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Draws a caption record over the rectangle in its own font and colour.
void DrawCaption(const CKRVRO& object, RECT rect, CKRVRenderContext* context) {
  const CKRVCDRecord* caption = FindRecord(object, RO_RECORD_CAPTION);
  // A length of exactly 28 means there is no text. Passing this test also guarantees that the
  // fixed fields below offset 28 can be read and that the text length limit is at least 1.
  if (!caption || caption->GetLength() <= kCaptionText) return;
  const uint8_t* data = caption->GetData();
  const char* text = reinterpret_cast<const char*>(data + kCaptionText);
  // The text need not end in a zero byte; the record's end limits the search.
  const size_t length = strnlen(text, caption->GetLength() - kCaptionText);
  // FindDocument isn't const, hence the cast. Without a document the font is built with no font
  // list and at 96 dpi.
  CKRVRODocCore* document = const_cast<CKRVRO&>(object).FindDocument();
  KRVColorValue colour{};
  ReadColourValue(*caption, kCaptionColour, &colour);
  LOGFONTW logFont{};
  BuildLogFont(ReadLittleDword(data + kCaptionFontId), document ? &document->GetFontList() : nullptr,
               document ? document->GetDpiY() : 96, &logFont);
  HDC dc = context->GetDC();
  HFONT font = CreateFontIndirectW(&logFont);
  // The previous font, background mode and text colour are kept and put back below, because the
  // device context is shared with whatever is drawn next. The font has to be selected out before
  // DeleteObject, as GDI doesn't delete an object that is still selected.
  HGDIOBJ previous = SelectObject(dc, font);
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF textColour = SetTextColor(dc, ColorValueToColorRef(colour));
  const std::u16string wide = TextToWideString(text, static_cast<int32_t>(length));
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
            data[kCaptionPosition] == kCaptionCentred ? TEXT_CENTRED_LINE : TEXT_BOTTOM_LINE);
  SetTextColor(dc, textColour);
  SetBkMode(dc, mode);
  SelectObject(dc, previous);
  DeleteObject(font);
}

// Pixels of the caption beneath an image (held by the image or by its graphic, which draws
// it): its point size in pixels.
int CaptionHeightBeneath(const CKRVRO& object, int dpiY) {
  const CKRVCDRecord* caption = FindRecord(object, RO_RECORD_CAPTION);
  // The image's own caption goes first and the parent's is used only when it has none, so a
  // caption stored on the graphic still enlarges the image.
  if (!caption && object.GetParent()) caption = FindRecord(*object.GetParent(), RO_RECORD_CAPTION);
  if (!caption || caption->GetLength() <= kCaptionText) return 0;
  if (caption->GetData()[kCaptionPosition] != kCaptionBeneath) return 0;
  const uint32_t fontId = ReadLittleDword(caption->GetData() + kCaptionFontId);
  // The top byte of the font id is the point size, and a point is 1/72 inch: 9 points at 96 dpi
  // give 9 * 96 / 72 = 12 pixels. The division truncates.
  return static_cast<int>((fontId >> 24) * dpiY / 72);
}

}  // namespace

// ---- Graphic ----

std::unique_ptr<CKRVRO> CKRVROGraphic::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROGraphic>(); }

// Consumes the records of one graphic in stored order: the graphic record, the picture, the
// caption, alternative text and name records, an END, and a bracketed image map if one follows.
// Each step leaves the cursor on the first record it didn't take, and the first failing status
// ends the build.
KRVSTATUS CKRVROGraphic::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  if (status) return status;
  // The record right behind the graphic record decides which child is made. A metafile header ends
  // the build at once, and any other kind leaves the graphic without a picture but still collects
  // the trailing records.
  const int16_t next = cursor->Record().GetKind();
  std::unique_ptr<CKRVRO> picture;
  if (next == RO_RECORD_IMAGE_HEADER)
    picture = std::make_unique<CKRVROImage>();
  else if (next == RO_RECORD_BITMAP_HEADER)
    picture = std::make_unique<CKRVROBitmap>();
  else if (IsOneOf(next, {kMetafileKinds[0], kMetafileKinds[1], kMetafileKinds[2]}))
    return 0;
  if (picture) {
    // The plain pointer is taken before ownership moves into the tree. The child is added before
    // it is built because CKRVROImage::Build looks for its graphic through GetParent().
    CKRVRO* built = picture.get();
    AddChild(std::move(picture));
    if ((status = built->Build(item, cursor)) != 0) return status;
  }
  // These three kinds may come in any order and number, or not at all.
  while (!cursor->AtEnd() && IsOneOf(cursor->Record().GetKind(), {RO_RECORD_CAPTION, RO_RECORD_ALT_TEXT, RO_RECORD_ID_NAME}))
    if ((status = CreateCDRecordChild(item, cursor)) != 0) return status;
  if (CursorAt(cursor, RO_RECORD_END) && (status = CreateCDRecordChild(item, cursor)) != 0) return status;
  // The word at offset 2 of a BEGIN record names what it brackets, so four bytes must be there
  // before it is read. A BEGIN for anything else is left to the caller.
  if (CursorAt(cursor, RO_RECORD_BEGIN) && cursor->Record().GetLength() >= 4 &&
      static_cast<int16_t>(ReadLittleWord(cursor->Record().GetData() + 2)) == kBracketedImageMap) {
    // The loop body runs first so that the BEGIN record itself is taken; it then goes on until the
    // cursor stands on an END or a record fails.
    do status = CreateCDRecordChild(item, cursor);
    while (status == 0 && !CursorAt(cursor, RO_RECORD_END));
  }
  return status;
}

// The children are laid out a second time here with the same arguments. Their results are dropped;
// the caller gets the status of the base layout.
KRVSTATUS CKRVROGraphic::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  for (auto& child : GetChildren()) child->Layout(context, availableWidth, mode);
  return status;
}

// The graphic is as large as its picture. Wrapped records such as the caption are measured but add
// nothing, and a graphic without a picture, such as a metafile, ends up 0 by 0.
KRVSTATUS CKRVROGraphic::Measure(CKRVRenderContext* context, int availableWidth, int mode) {
  width = height = 0;
  for (auto& child : GetChildren()) {
    child->Measure(context, availableWidth, mode);
    if (child->GetKind() == RO_KIND_IMAGE || child->GetKind() == RO_KIND_BITMAP) {
      width = child->width;
      height = child->height;
    }
  }
  return 0;
}

// Child positions are set again at each draw, since the graphic may have moved. The caption comes
// last so that it lies on top of the picture.
void CKRVROGraphic::Draw(int offset, CKRVRenderContext* context) {
  for (auto& child : GetChildren()) {
    child->x = x;
    child->y = 0;
  }
  CKRVRO::Draw(offset, context);
  DrawCaption(*this, RECT{x, y + offset, x + width, y + offset + height}, context);
}

// Wraps the base rewrite in one path level for the graphic. The path is optional, and the level is
// popped whatever the status, so the caller gets the path back at the depth it had.
KRVSTATUS CKRVROGraphic::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  constexpr int32_t kGraphicLocation = 24;
  if (path) {
    path->Push(kGraphicLocation, "");
    path->SetTopPinned(true);
  }
  const KRVSTATUS status = CKRVRO::Rewrite(flags, out, path, callback, userData);
  if (path) CKRVLocationPath::Pop(path);
  return status;
}

// ---- Bitmap ----

std::unique_ptr<CKRVRO> CKRVROBitmap::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROBitmap>(); }

// Up to the first segment every kind is accepted, which lets tables and the transparency record
// come ahead of the data. After it, the first kind outside 149 to 152 ends the bitmap and stays at
// the cursor. For 149, 197, 151, 150, 150, -138 the last one is left over. Running out of records
// gives MSG_ENTRY_NOT_FOUND.
KRVSTATUS CKRVROBitmap::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  bool segmentSeen = false;
  while (!cursor->AtEnd()) {
    const int16_t kind = cursor->Record().GetKind();
    if (segmentSeen && (kind < RO_RECORD_BITMAP_HEADER || kind > RO_RECORD_PATTERN_TABLE)) return 0;
    segmentSeen |= kind == RO_RECORD_BITMAP_SEGMENT;
    if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) return status;
  }
  return MSG_ENTRY_NOT_FOUND;
}

// A graphic marked Resize sets the size in twips, 1440 to the inch: 1440 at 96 dpi gives 96
// pixels. Otherwise the header's width and height are taken as pixels without scaling.
KRVSTATUS CKRVROBitmap::Measure(CKRVRenderContext*, int, int) {
  CKRVRODocCore* document = FindDocument();
  const int dpiX = document ? document->GetDpiX() : 96, dpiY = document ? document->GetDpiY() : 96;
  if (const CKRVRO* graphic = FindAncestor(RO_KIND_GRAPHIC)) {
    ODS_GRAPHIC_RECORD record;
    if (ReadRecord(*graphic, RO_RECORD_GRAPHIC, ODS_GRAPHIC, &record) == 0 && record.Resize) {
      width = TwipsToPixels(record.DestWidth, dpiX);
      height = TwipsToPixels(record.DestHeight, dpiY);
      return 0;
    }
  }
  ODS_BITMAP_HEADER_RECORD header;
  if (ReadRecord(*this, RO_RECORD_BITMAP_HEADER, ODS_BITMAP_HEADER, &header)) return MSG_ENTRY_NOT_FOUND;
  width = header.Width;
  height = header.Height;
  return 0;
}

void CKRVROBitmap::Draw(int offset, CKRVRenderContext* context) {
  ODS_BITMAP_HEADER_RECORD header;
  if (ReadRecord(*this, RO_RECORD_BITMAP_HEADER, ODS_BITMAP_HEADER, &header)) return;
  HDC dc = context->GetDC();
  const int top = y + offset;
  RECT clip{};
  GetClipBox(dc, &clip);
  // Limits the work to the rows that meet the clip box. With top 100, a clip from 150 to 400 and
  // 200 rows, first is 50 and last is min(200, 300) = 200. The range is half open, and an empty
  // one ends the draw.
  const int first = std::max(0, static_cast<int>(clip.top) - top);
  const int last = std::min<int>(header.Height, static_cast<int>(clip.bottom) - top);
  if (first >= last || header.Width == 0) return;
  // Only 8-bit pixels can be painted by PaintRows. Other depths show a white box with a black
  // outline in the bitmap's size.
  if (header.BitsPerPixel != 8) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, x, top, x + header.Width, top + header.Height);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    return;
  }
  PaintRows(x, top, first, last, context);
}

// Decodes the segments in child order, collects the wanted rows in a band buffer and hands each
// full band to the context. Draw has already read the same header and ruled out a width of zero,
// which the divisions by header.Width depend on.
void CKRVROBitmap::PaintRows(int left, int top, int first, int last, CKRVRenderContext* context) const {
  ODS_BITMAP_HEADER_RECORD header;
  ReadRecord(*this, RO_RECORD_BITMAP_HEADER, ODS_BITMAP_HEADER, &header);
  // Tables: each count checked against the bytes its record holds.
  auto tableBytes = [this](int16_t kind, uint16_t skip, uint32_t* length) -> const uint8_t* {
    // Gives the bytes behind the record's header, or null with a length of 0 when the record is
    // missing or has nothing behind it.
    const CKRVCDRecord* record = FindRecord(*this, kind);
    *length = record && record->GetLength() > skip ? record->GetLength() - skip : 0;
    return *length ? record->GetData() + skip : nullptr;
  };
  uint32_t colourBytes = 0, patternBytes = 0, transparencyBytes = 0;
  const uint8_t* colours = header.ColorCount ? tableBytes(RO_RECORD_COLOR_TABLE, kTableHeader, &colourBytes) : nullptr;
  const uint8_t* patterns =
      header.PatternCount ? tableBytes(RO_RECORD_PATTERN_TABLE, kTableHeader, &patternBytes) : nullptr;
  const uint8_t* transparency = tableBytes(RO_RECORD_TRANSPARENCY, kTransparencyCount, &transparencyBytes);
  // Colours are three bytes each, so the smaller of the header's count and the stored bytes wins:
  // a count of 256 with 300 bytes in the table gives 100 colours.
  const int colourCount = static_cast<int>(std::min<uint32_t>(header.ColorCount, colourBytes / 3));
  // Here the count comes from the record itself and is cut down in the same way, leaving out the
  // two bytes of the count.
  int transparentCount = 0;
  if (transparency && transparencyBytes >= 2)
    transparentCount = static_cast<int>(std::min<uint32_t>(ReadLittleWord(transparency), (transparencyBytes - 2) / 3));

  CKRVBitmapRowDecoder decoder(header.Width, patterns, patternBytes);
  // Bands keep the buffer small. A stride of 1000 gives 32767 / 1000 = 32 rows, and a stride above
  // the limit still gets one row at a time.
  const uint32_t rowsPerBand = std::max<uint32_t>(1, kBandBytes / decoder.GetStride());
  const uint32_t bandRows = std::min<uint32_t>(rowsPerBand, static_cast<uint32_t>(last - first));
  std::vector<uint8_t> band;
  band.reserve(static_cast<size_t>(bandRows) * header.Width);
  // row counts over all segments together, so first and last are rows of the whole bitmap and not
  // of one segment. bandTop is the row where the next band is painted.
  int row = 0, bandTop = first;
  // Paints the collected rows and moves bandTop on by their number. Rows 50 to 200 in bands of 32
  // give four full bands and a last one of 22. An empty band is skipped, so the closing call is
  // harmless when the last band was just full.
  auto paint = [&] {
    if (band.empty()) return;
    const int rows = static_cast<int>(band.size() / header.Width);
    context->DrawPaletteBitmap(left, top + bandTop, header.Width, rows, colourCount, colours, band.data(), band.size(),
                               transparentCount, transparentCount ? transparency + 2 : nullptr);
    bandTop += rows;
    band.clear();
  };
  for (const auto& child : GetChildren()) {
    if (row >= last) break;
    const CKRVROCDRecord* wrapper = AsWrapper(child.get());
    if (!wrapper || wrapper->GetRecordKind() != RO_RECORD_BITMAP_SEGMENT) continue;
    const CKRVCDRecord* record = wrapper->GetRecord();
    CKRVRecordReader reader(record->GetData(), record->GetLength());
    ODS_BITMAP_SEGMENT_RECORD segment;
    const uint8_t* data = nullptr;
    // A segment whose data reaches past its record ends the decoding. The rows collected up to
    // then are still painted by the last paint().
    if (!reader.ReadOds(ODS_BITMAP_SEGMENT, &segment) || !reader.Take(segment.DataSize, &data)) break;
    const bool whole = decoder.Expand(data, segment.DataSize, [&](const uint8_t* pixels) {
      // Rows above first are decoded and counted but not kept, because the rows come out of the
      // compressed data one after the other.
      if (row >= first && row < last) {
        band.insert(band.end(), pixels, pixels + header.Width);
        if (band.size() / header.Width == bandRows) paint();
      }
      ++row;
    });
    if (!whole) break;
  }
  paint();
}

// ---- Image ----

KRVSTATUS CKRVROImage::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  CKRVRO* graphic = GetParent() && GetParent()->GetKind() == RO_KIND_GRAPHIC ? GetParent() : nullptr;
  // A floating graphic gets mode 1 unless it already has a mode. This runs before the records are
  // read, so placement records below can still replace it.
  if (graphic) {
    ODS_GRAPHIC_RECORD record;
    if (ReadRecord(*graphic, RO_RECORD_GRAPHIC, ODS_GRAPHIC, &record) == 0 && (record.Flags & GRAPHIC_FLOATS) &&
        graphic->GetPlacementMode() == 0)
      graphic->SetPlacementMode(1);
  }
  // Before the first data segment the image takes any record except END and text. After it, only
  // the four kinds listed below continue the image, and the first other one is left for the
  // graphic.
  bool dataSeen = false;
  while (!cursor->AtEnd()) {
    const CKRVCDRecord& record = cursor->Record();
    const int16_t kind = record.GetKind();
    if (kind == RO_RECORD_END || kind == kTextRecord) return 0;
    if (dataSeen && !IsOneOf(kind, {RO_RECORD_GRAPHIC, RO_RECORD_IMAGE_SEGMENT, RO_RECORD_IMAGE_HEADER, RO_RECORD_FRAME}))
      return 0;
    dataSeen |= kind == RO_RECORD_IMAGE_SEGMENT;
    if (graphic && (kind == kPlacementA || kind == kPlacementB)) {
      // Kind 224 maps 1 to mode 3 and 2 to mode 4. Kind 223 maps 1 to 6, 5 to 7, and 2 to 5 only
      // while no mode is set, so a floating graphic keeps its mode 1. Other values give 0, which
      // changes nothing.
      const uint16_t value = WordAt(record, 2);
      int mode = 0;
      if (kind == kPlacementA) mode = value == 1 ? 3 : value == 2 ? 4 : 0;
      else mode = value == 1 ? 6 : (value == 2 && graphic->GetPlacementMode() == 0) ? 5 : value == 5 ? 7 : 0;
      if (mode) graphic->SetPlacementMode(mode);
    }
    // This must come before the child is created: record refers to the cursor's current record,
    // and CreateCDRecordChild moves the cursor on.
    if (IsOneOf(kind, {kResourceKinds[0], kResourceKinds[1]})) TakeResource(record);
    if (KRVSTATUS status = CreateCDRecordChild(item, cursor)) return status;
  }
  return MSG_ENTRY_NOT_FOUND;
}

// Loads the named resource and switches the image over to it. If the name or the resource can't be
// read, m_hasImage is cleared and Draw paints nothing, though Measure can still take a size from
// the graphic or the header.
void CKRVROImage::TakeResource(const CKRVCDRecord& record) {
  CKRVRODocCore* document = FindDocument();
  std::string name;
  KRVImageResource resource;
  if (!document || !ReadImageResourceName(record, &name) || name.empty() ||
      document->ReadImageResource(name, &resource) != 0) {
    m_hasImage = false;
    return;
  }
  m_resourceData = std::move(resource.firstSegment);
  // An image resource can hold a grid of equal cells. Counts below 1 are raised to 1 because
  // Measure and Draw divide by them.
  m_across = std::max(1, resource.across);
  m_down = std::max(1, resource.down);
  m_fromResource = true;
  m_hasImage = true;
}

// Joins the segments in child order. A segment that claims more than its record holds ends the
// collecting, and the data before it is kept: a length of 8 needs a record of at least 18 bytes.
void CKRVROImage::CollectImageData(std::vector<uint8_t>* data) const {
  data->clear();
  if (m_fromResource) {
    *data = m_resourceData;
    return;
  }
  for (const auto& child : GetChildren()) {
    const CKRVROCDRecord* wrapper = AsWrapper(child.get());
    if (!wrapper || wrapper->GetRecordKind() != RO_RECORD_IMAGE_SEGMENT) continue;
    const CKRVCDRecord& segment = *wrapper->GetRecord();
    const uint16_t length = WordAt(segment, kSegmentDataLength);
    if (kSegmentData + static_cast<uint32_t>(length) > segment.GetLength()) break;
    data->insert(data->end(), segment.GetData() + kSegmentData, segment.GetData() + kSegmentData + length);
  }
}

// With a document, the decoded image is handed to its cache under a hash of the same bytes, so
// later calls with equal data skip the decoding. Callers must not free the result. Null means the
// data couldn't be decoded.
Gdiplus::GpImage* CKRVROImage::FindOrDecode(const std::vector<uint8_t>& data) {
  CKRVRODocCore* document = FindDocument();
  if (document)
    if (Gdiplus::GpImage* cached = document->FindImage(data.data(), data.size())) return cached;
  GpImage* decoded = nullptr;
  if (DecodeImageData(data.data(), static_cast<uint32_t>(data.size()), &decoded)) return nullptr;
  if (document) document->AddImage(CKRVRODocCore::HashImage(data.data(), data.size()), decoded);
  return decoded;
}

// The size comes from the first source that has one: the graphic's Resize values, the image
// header, then the decoded picture. Decoding is thus put off until Draw when the records already
// give a size.
KRVSTATUS CKRVROImage::Measure(CKRVRenderContext*, int, int) {
  CKRVRODocCore* document = FindDocument();
  const int dpiX = document ? document->GetDpiX() : 96, dpiY = document ? document->GetDpiY() : 96;
  const CKRVRO* graphic = GetParent() && GetParent()->GetKind() == RO_KIND_GRAPHIC ? GetParent() : nullptr;
  ODS_GRAPHIC_RECORD record;
  const CKRVCDRecord* header = FindRecord(*this, RO_RECORD_IMAGE_HEADER);
  if (graphic && ReadRecord(*graphic, RO_RECORD_GRAPHIC, ODS_GRAPHIC, &record) == 0 && record.Resize) {
    m_imageWidth = TwipsToPixels(record.DestWidth, dpiX);
    m_imageHeight = TwipsToPixels(record.DestHeight, dpiY);
  } else if (header && header->GetLength() >= kImageHeaderLength &&
             (WordAt(*header, kImageWidth) || WordAt(*header, kImageHeight))) {
    m_imageWidth = WordAt(*header, kImageWidth);
    m_imageHeight = WordAt(*header, kImageHeight);
  } else if (m_hasImage) {
    std::vector<uint8_t> data;
    CollectImageData(&data);
    int32_t pixelsWide = 0, pixelsHigh = 0;
    GetImageSize(FindOrDecode(data), &pixelsWide, &pixelsHigh);
    // One cell of the grid is the visible image: 120 by 40 pixels with 4 across and 2 down measure
    // 30 by 20.
    m_imageWidth = pixelsWide / m_across;
    m_imageHeight = pixelsHigh / m_down;
  } else {
    m_imageWidth = m_imageHeight = 0;
  }
  // m_imageWidth and m_imageHeight stay without frame and caption, because Draw passes them to
  // DrawFrameBorder, which adds the frame's parts itself.
  width = m_imageWidth;
  height = m_imageHeight;
  FrameExtent frame;
  if (ReadFrameExtent(*this, &frame)) {
    width += frame.left + frame.right;
    height += frame.top + frame.bottom;
  }
  height += CaptionHeightBeneath(*this, dpiY);
  return 0;
}

void CKRVROImage::Draw(int offset, CKRVRenderContext* context) {
  if (!m_hasImage) return;
  std::vector<uint8_t> data;
  CollectImageData(&data);
  Gdiplus::GpImage* image = FindOrDecode(data);
  if (!image) return;
  int32_t pixelsWide = 0, pixelsHigh = 0;
  GetImageSize(image, &pixelsWide, &pixelsHigh);
  FrameExtent frame;
  // The result can be ignored: without a frame record the extent is all zeros and the picture
  // starts at the object's own corner.
  ReadFrameExtent(*this, &frame);
  const RECT cell{0, 0, pixelsWide / m_across, pixelsHigh / m_down};
  DrawImageCell(image, context->GetDC(), x + frame.left, y + offset + frame.top, cell);
  DrawFrameBorder(*this, x, y + offset, m_imageWidth, m_imageHeight, context);
  DrawCaption(*this, RECT{x, y + offset, x + width, y + offset + height}, context);
}

// Sets up a GDI+ graphics object for this one call and deletes it again, so the device context can
// go on being used with plain GDI. If it can't be created, nothing is drawn.
void DrawImageCell(Gdiplus::GpImage* image, HDC dc, int left, int top, const RECT& source) {
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
  GdipDrawImagePointRectI(graphics, image, left, top, source.left, source.top, source.right - source.left,
                          source.bottom - source.top, Gdiplus::UnitPoint);
  GdipDeleteGraphics(graphics);
}

// ---- Frame border ----

namespace {
struct FrameRecord {
  uint8_t style = 0;
  uint16_t borders[4] = {}, spacing[4] = {}, shadows[4] = {};  // top, left, bottom, right
  KRVColorValue colour{};
};
// Fails as a whole when the record is missing or short, so callers don't see a frame with some of
// its sides filled in.
bool ReadFrame(const CKRVRO& object, FrameRecord* frame) {
  const CKRVCDRecord* record = FindRecord(object, RO_RECORD_FRAME);
  if (!record || record->GetLength() < kFrameLength) return false;
  frame->style = record->GetData()[kFrameStyle];
  for (int side = 0; side < 4; ++side) {
    frame->borders[side] = WordAt(*record, static_cast<uint16_t>(kFrameBorders + 2 * side));
    frame->spacing[side] = WordAt(*record, static_cast<uint16_t>(kFrameSpacing + 2 * side));
    frame->shadows[side] = WordAt(*record, static_cast<uint16_t>(kFrameShadows + 2 * side));
  }
  return ReadColourValue(*record, kFrameColour, &frame->colour);
}
// The space one side takes: a border of 1, spacing of 2 and a shadow of 3 add up to 6 pixels.
int Part(const FrameRecord& frame, int side) { return frame.borders[side] + frame.spacing[side] + frame.shadows[side]; }
// Must follow the side order of the stored arrays. FrameExtent lists its sides in a different
// order, so ReadFrameExtent goes through these names.
enum { kTop, kLeft, kBottom, kRight };
}  // namespace

bool ReadFrameExtent(const CKRVRO& object, FrameExtent* extent) {
  *extent = FrameExtent{};
  FrameRecord frame;
  if (!ReadFrame(object, &frame)) return false;
  *extent = FrameExtent{Part(frame, kLeft), Part(frame, kTop), Part(frame, kRight), Part(frame, kBottom)};
  return true;
}

void DrawFrameBorder(const CKRVRO& object, int left, int top, int contentWidth, int contentHeight,
                     CKRVRenderContext* context) {
  FrameRecord frame;
  if (!ReadFrame(object, &frame)) return;
  // Works outwards from the content size: content 100 wide with 6 on both sides puts right at left
  // + 112. Callers must pass the size without the frame, or the parts count twice.
  const int right = left + Part(frame, kLeft) + contentWidth + Part(frame, kRight);
  const int bottom = top + Part(frame, kTop) + contentHeight + Part(frame, kBottom);
  HDC dc = context->GetDC();
  CKRVColorPenHolder border(frame.colour);
  const CKRVRODocCore* document = const_cast<CKRVRO&>(object).FindDocument();
  HPEN ridge = frame.style == kFrameRidge
                   ? CreatePen(PS_SOLID, 1, PaletteColor(document ? document->GetBackgroundColor() : 1))
                   : nullptr;
  SelectObject(dc, border.GetPen());
  // Each border is its width in one-pixel lines; ridge lines start a third in and cover
  // half of the rest.
  auto lines = [&](int side, auto line) {
    // Draws one side completely with the border pen, then draws over its middle with the ridge
    // pen. The border pen is selected again afterwards, ready for the next side.
    const int widthOfSide = frame.borders[side];
    for (int i = 0; i < widthOfSide; ++i) line(i);
    if (!ridge) return;
    SelectObject(dc, ridge);
    const int start = widthOfSide / 3, count = (widthOfSide - start) / 2;
    for (int i = start; i < start + count; ++i) line(i);
    SelectObject(dc, border.GetPen());
  };
  lines(kTop, [&](int i) { MoveToEx(dc, left, top + i, nullptr); LineTo(dc, right, top + i); });
  // right and bottom lie one past the last pixel, hence the - 1. LineTo leaves out its end point,
  // so lines drawn up to them stay inside the rectangle.
  lines(kRight, [&](int i) { MoveToEx(dc, right - 1 - i, top, nullptr); LineTo(dc, right - 1 - i, bottom); });
  lines(kBottom, [&](int i) { MoveToEx(dc, left, bottom - 1 - i, nullptr); LineTo(dc, right, bottom - 1 - i); });
  lines(kLeft, [&](int i) { MoveToEx(dc, left + i, top, nullptr); LineTo(dc, left + i, bottom); });
  // Takes the border pen out of the device context before its holder goes out of scope.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  if (ridge) DeleteObject(ridge);
}

// ---- Horizontal rule ----

std::unique_ptr<CKRVRO> CKRVROHRule::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROHRule>(); }

KRVSTATUS CKRVROHRule::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  return CreateCDRecordChild(item, cursor);
}

// The colours are read again at each layout and kept in m_first and m_second, which Draw uses
// without looking at the colour records.
KRVSTATUS CKRVROHRule::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  ReadRuleColour();
  return CKRVRO::Layout(context, availableWidth, mode);
}

void CKRVROHRule::ReadRuleColour() {
  const KRVColorValue none{1, 0xFF, 0xFF, 0xFF, 0};
  // Starts from white, so a missing or short rule record, or one without RULE_USE_COLOUR, doesn't
  // keep colours from an earlier layout.
  m_first = m_second = none;
  const CKRVCDRecord* rule = FindRecord(*this, RO_RECORD_RULE);
  if (!rule || rule->GetLength() < kRuleLength || !(WordAt(*rule, kRuleFlags) & RULE_USE_COLOUR)) return;
  // A colour record takes precedence over the palette index in the rule. Its second value is read
  // only for a gradient; otherwise m_second stays white.
  if (const CKRVCDRecord* colour = FindRecord(*this, RO_RECORD_COLOR)) {
    if (ReadColourValue(*colour, kColourValue, &m_first) && (m_first.flags & kColourGradient))
      ReadColourValue(*colour, kSecondColourValue, &m_second);
    return;
  }
  const COLORREF palette = PaletteColor(static_cast<uint8_t>(WordAt(*rule, kRuleColour)));
  m_first = KRVColorValue{1, GetRValue(palette), GetGValue(palette), GetBValue(palette), 0};
}

KRVSTATUS CKRVROHRule::Measure(CKRVRenderContext*, int, int) {
  const CKRVCDRecord* rule = FindRecord(*this, RO_RECORD_RULE);
  if (!rule || rule->GetLength() < kRuleLength) return MSG_ENTRY_NOT_FOUND;
  CKRVRODocCore* document = FindDocument();
  const int dpiX = document ? document->GetDpiX() : 96, dpiY = document ? document->GetDpiY() : 96;
  // A share rule has a fixed width whatever width is available. Other rules convert twips, so a
  // height of 75 at 96 dpi gives 5 pixels.
  width = (WordAt(*rule, kRuleFlags) & RULE_SHARE) ? kRuleShareWidth : TwipsToPixels(WordAt(*rule, kRuleWidth), dpiX);
  height = TwipsToPixels(WordAt(*rule, kRuleHeight), dpiY);
  return 0;
}

void CKRVROHRule::Draw(int offset, CKRVRenderContext* context) {
  const CKRVCDRecord* rule = FindRecord(*this, RO_RECORD_RULE);
  if (!rule || rule->GetLength() < kRuleLength) return;
  const uint16_t flags = WordAt(*rule, kRuleFlags);
  const RECT rect{x, y + offset, x + width, y + offset + height};
  // Both flags together mean a gradient, RULE_SOLID alone a flat fill, and RULE_SHADED alone a 3D
  // frame in the rule's colour. With neither, the frame is white whatever the colour records say.
  // The combined test has to come first, since either single test would also match it.
  if ((flags & RULE_SOLID) && (flags & RULE_SHADED)) {
    context->DrawGradient(rect, m_first, m_second, true);
  } else if (flags & RULE_SOLID) {
    HDC dc = context->GetDC();
    const COLORREF previous = SetBkColor(dc, ColorValueToColorRef(m_first));
    // An opaque ExtTextOutW with no text fills the rectangle with the background colour, so no
    // brush has to be created and deleted.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
  } else if (flags & RULE_SHADED) {
    context->Draw3DFrame(rect, m_first, FRAME_3D_SOFT);
  } else {
    context->Draw3DFrame(rect, KRVColorValue{1, 0xFF, 0xFF, 0xFF, 0}, FRAME_3D_SOFT);
  }
}

// Field boxes, buttons, subforms and the placeholders of embedded objects.
#include "render/objects/InlineObjects.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "design/notesets/NoteSet.h"
#include "render/document/HtmlHighlight.h"
#include "render/document/DocCore.h"
#include "render/document/Paragraph.h"
#include "render/document/RTDoc.h"
#include "render/document/VMDoc.h"
#include "render/objects/FieldPictures.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDButton.h"
#include "richtext/records/CDField.h"
#include "richtext/records/CDHotspotBegin.h"
#include "richtext/records/FieldExtensionLayout.h"
#include "userdraw.h"

namespace {

// Location code of a field's entry during a rewrite.
constexpr int32_t kFieldLocation = 4;
// Field box palette colours up to release 4; the box is filled white.
constexpr uint8_t kOldFieldPen = 0;
constexpr COLORREF kFieldFill = RGB(255, 255, 255);
// Room for the pictures on newer releases (pixels).
constexpr int kPictureRoom = 40;
// Placeholder boxes: grey fill, pen colours, fixed sizes (pixels).
constexpr COLORREF kPlaceholderGrey = RGB(192, 192, 192);
constexpr uint8_t kPlaceholderPen = 14, kAppletPen = 15, kInnerFramePen = 1;
constexpr int kAppletModeSize = 200;
// The embedded-object size record: flags (0x0001: width as a share), width and height in
// twips, the share in percent (offsets of the stored record).
constexpr uint16_t kSizeFlags = 4, kSizeWidth = 6, kSizeHeight = 8, kSizePercent = 10, kSizeLength = 12;
constexpr uint16_t kSizeAsShare = 0x0001;
// The applet's size behind its hotspot record's fixed part: width mode, width, width
// share, height mode, height, height share (16-bit each).
constexpr uint16_t kAppletSizeLength = 12;
enum : uint16_t { APPLET_PIXELS = 0, APPLET_AUTO_1 = 1, APPLET_AUTO_2 = 2, APPLET_SHARE = 3 };
// The colour record of a computed subform's label.
constexpr uint16_t kColourRecordIndex = 2;

// A word that does not fit whole reads as 0: offset 10 needs a record of 12 bytes.
uint16_t WordOf(const CKRVCDRecord& record, uint16_t offset) {
  return offset + 2u <= record.GetLength() ? ReadLittleWord(record.GetData() + offset) : 0;
}

// The palette index sits in bits 16 to 23: 0x0A020104 shifts to 0x0A02, and the cast keeps 0x02.
uint8_t FontColour(uint32_t fontId) { return static_cast<uint8_t>(fontId >> 16); }

// A rectangle with a palette pen and a solid fill of a colour.
void DrawFilledBox(CKRVRenderContext* context, const RECT& rect, uint8_t pen, int penWidth, COLORREF fill) {
  HDC dc = context->GetDC();
  HPEN pencil = CreatePalettePen(pen, penWidth);
  HBRUSH brush = CreateSolidBrush(fill);
  // Without a palette pen the stock null pen is selected, so the box is still filled but gets no
  // outline.
  HGDIOBJ oldPen = SelectObject(dc, pencil ? static_cast<HGDIOBJ>(pencil) : GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  // The old objects go back first because GDI objects must not be deleted while selected in a
  // device context. The stock pen is not deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  if (pencil) DeleteObject(pencil);
}

// The width of the enclosing newer-table cell, or -1 outside one.
int EnclosingCellWidth(const CKRVRO& object) {
  const CKRVRO* cell = object.FindAncestor(RO_KIND_NEWER_TABLE_CELL);
  return cell ? cell->width : -1;
}

// Both helpers, this and Extent, measure with the font now selected in the device context, so
// callers must have set it before.
TEXTMETRICW Metrics(CKRVRenderContext* context) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(context->GetDC(), &metrics);
  return metrics;
}

SIZE Extent(CKRVRenderContext* context, const std::u16string& text) {
  SIZE size{};
  GetTextExtentPoint32W(context->GetDC(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// Names of the subforms whose bodies are being loaded, innermost last: a subform found
// among them contains itself and is not loaded again.
thread_local std::vector<std::string> t_loadingSubforms;

// The design note of that kind and name, open while the loader reads it.
KRVSTATUS WithDesignNote(CKRVNoteSet* set, const std::string& name, DesignElementKind kind,
                         const std::function<KRVSTATUS(NOTEHANDLE)>& load) {
  CKRVNoteSetNode* node = nullptr;
  // An empty name, a failed search and a missing node all give the same status; a failure to open
  // the note keeps its own.
  if (!set || name.empty() || set->FindByName(name.c_str(), kind, nullptr, &node) || !node) return MSG_ENTRY_NOT_FOUND;
  CKRVEntryNote open(set->GetDatabase(), node->entry.get());
  if (KRVSTATUS status = open.GetStatus()) return status;
  return load(open.GetNote());
}

// The $Body of the subform design note of that name.
KRVSTATUS ReadSubformBody(CKRVNoteSet* set, const std::string& name, std::unique_ptr<CKRVItemComposite>* body) {
  return WithDesignNote(set, name, DESIGN_KIND_SUBFORM, [&](NOTEHANDLE note) {
    KRVSTATUS status = 0;
    auto composite = std::make_unique<CKRVItemComposite>(note, "$Body", &status);
    // The caller's pointer is set only on success and otherwise keeps what it held.
    if (status == 0) *body = std::move(composite);
    return status;
  });
}

// The name a hotspot begin's data holds (subforms and navigators are named there).
std::string HotspotDataName(const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_HOTSPOT_BEGIN_RECORD hotspot{};
  const uint8_t* data = nullptr;
  if (!reader.ReadOds(ODS_HOTSPOT_BEGIN, &hotspot) || !reader.Take(hotspot.DataLength, &data)) return {};
  // The name ends at its first zero byte or at DataLength, whichever comes first: 10 bytes holding
  // "Main" and a zero give "Main". An unreadable record gives an empty name, which loads no design
  // note.
  return std::string(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), hotspot.DataLength));
}

bool SameName(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

// ---- Field ----

std::unique_ptr<CKRVRO> CKRVROField::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROField>(); }

KRVSTATUS CKRVROField::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  // Asked before the first record is taken, because that moves the cursor. When the extended
  // record stands in front, the record after it is taken too.
  const bool extended = CursorAt(cursor, RO_RECORD_EXTENDED_FIELD);
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  if (status == 0 && extended) status = CreateCDRecordChild(item, cursor);
  // The record is read whatever the status, so that a field ending its item, where the cursor runs
  // out of records, still gets its name.
  ReadFieldRecord();
  return status;
}

std::u16string CKRVROField::ReadStoredName() {
  ODS_FIELD_RECORD field;
  const uint8_t* end = nullptr;
  // Cleared first, so a field whose record is gone does not keep the font and flags of an earlier
  // reading.
  m_fontId = 0;
  m_flags = 0;
  if (ReadRecord(*this, RO_RECORD_FIELD, ODS_FIELD, &field, &end)) return {};
  m_fontId = field.FontId;
  m_flags = field.Flags;
  const CKRVCDRecord* record = FindRecord(*this, RO_RECORD_FIELD);
  // The name follows three variable parts. With lengths 10, 0 and 6 it starts 16 bytes after the
  // fixed part, and the bytes asked for include the name itself. If they are not there the name is
  // empty, but font and flags stay.
  const uint32_t skip = static_cast<uint32_t>(field.DefaultValueLength) + field.InputTranslationLength +
                        field.InputValidationLength;
  const uint8_t* name = RecordBytesAfter(*record, end, skip + field.NameLength);
  if (!name) return {};
  return TextToWideString(reinterpret_cast<const char*>(name + skip), field.NameLength);
}

// Runs after Build and again after Rewrite; name, font, flags and pen are copies of the record and
// would go stale otherwise.
void CKRVROField::ReadFieldRecord() {
  m_name = ReadStoredName();
  m_widePen = (m_flags & FIELD_NAME_ONLY) != 0;
}

KRVSTATUS CKRVROField::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  // Measure takes its sizes from the font in the device context, so the field's font is set before
  // the base layout and reset after it.
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  context->ResetFont();
  return status;
}

KRVSTATUS CKRVROField::Measure(CKRVRenderContext* context, int, int) {
  if (!FindRecord(*this, RO_RECORD_FIELD)) return MSG_ENTRY_NOT_FOUND;
  const SIZE extent = Extent(context, m_name);
  const TEXTMETRICW metrics = Metrics(context);
  const int pen = GetPenWidth(), textHeight = extent.cy;
  // With text 50 by 16, pen 1, average character 7, descent 3 and no external leading: descent 3 +
  // 2 + 1 = 6, height 20 + 2 + 2 = 24, width 50 + 16 + 2 = 68, and 108 with the picture room.
  descent = metrics.tmExternalLeading + metrics.tmDescent + textHeight / 8 + pen;
  height = static_cast<int>(1.25 * textHeight) + 2 * pen + 2;
  width = extent.cx + 2 * (metrics.tmAveCharWidth + pen) + 2 + (IsPlatformReleaseAbove4() ? kPictureRoom : 0);
  return 0;
}

void CKRVROField::Draw(int offset, CKRVRenderContext* context) {
  const int cellWidth = EnclosingCellWidth(*this);
  // Only the drawn box is cut to the cell; the measured width stays. A field of 150 in a cell of
  // 100 is drawn 100 wide, less one pixel on each side.
  const int boxWidth = cellWidth >= 0 ? std::min(width, cellWidth) : width;
  RECT box{x, y + offset, x + boxWidth, y + offset + height};
  InflateRect(&box, -1, -1);
  const bool newer = IsPlatformReleaseAbove4();
  FieldPictureChoice pictures;
  // The choice comes before the box is drawn because it also gives the pen colour, as for password
  // fields.
  if (newer) {
    ODS_FIELD_RECORD field;
    ODS_EXTENDED_FIELD_RECORD extended;
    ReadRecord(*this, RO_RECORD_FIELD, ODS_FIELD, &field);
    const bool hasExtended = ReadRecord(*this, RO_RECORD_EXTENDED_FIELD, ODS_EXTENDED_FIELD, &extended) == 0;
    pictures = ChooseFieldPictures(field.DataType, field.Flags, hasExtended, extended.Flags1);
  }
  DrawFilledBox(context, box, newer ? pictures.penColour : kOldFieldPen, GetPenWidth(), kFieldFill);

  // Text and pictures follow the box, since its fill would cover them.
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  DrawPaletteText(context, m_name, box, FontColour(m_fontId), TEXT_CENTRED_LINE);
  context->ResetFont();
  // The shrunk box is what counts: a field 44 pixels wide leaves 42, below the minimum of 43, and
  // gets no pictures.
  if (!newer || box.right - box.left < FIELD_PICTURE_MIN_WIDTH) return;
  if (pictures.topLeft) context->DrawResourceBitmap(box.left, box.top, pictures.topLeft, 0);
  if (pictures.bottomRight)
    context->DrawResourceBitmap(box.right, box.bottom, pictures.bottomRight, RESOURCE_BITMAP_FROM_BOTTOM_RIGHT);
}

KRVSTATUS CKRVROField::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                               TextRewriteCallback callback, void* userData) {
  if (path) {
    // The path entry carries the name from before the rewrite, as the callback may change the
    // record.
    const CKRVString name = FromWideString(m_name);
    path->Push(kFieldLocation, name.GetText());
    path->MarkTopTransient();
    path->SetTopPinned(true);
  }
  // Remembered so that only a record lost during this rewrite removes the field; one that had none
  // before keeps its status.
  const bool hadRecord = FindRecord(*this, RO_RECORD_FIELD) != nullptr;
  const KRVSTATUS status = CKRVRO::Rewrite(flags, out, path, callback, userData);
  // The pin is lifted even when the rewrite failed, provided the path still has an entry.
  if (path && path->GetDepth() > 0) path->SetTopPinned(false);
  ReadFieldRecord();
  // The new name may have another size, so this object and those above it must be laid out again.
  ClearLaidOutUpwards();
  // A field whose record the rewrite removed goes whole, with the records kept beside it.
  if (status == 0 && hadRecord && !FindRecord(*this, RO_RECORD_FIELD)) return MSG_REMOVE_ITEM;
  return status;
}

// ---- Button ----

std::unique_ptr<CKRVRO> CKRVROButton::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROButton>(); }

KRVSTATUS CKRVROButton::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = 0;
  // An end record right at the start is not taken. The object then has no button record, measures
  // 0 by 0 and draws nothing.
  if (!CursorAt(cursor, RO_RECORD_HOTSPOT_END))
    status = WrapThroughEnd(this, item, cursor, {RO_RECORD_HOTSPOT_END, RO_RECORD_HOTSPOT_END_V5});
  ReadButtonRecord();
  return status;
}

void CKRVROButton::ReadButtonRecord() {
  ODS_BUTTON_RECORD button;
  const uint8_t* end = nullptr;
  m_hasButton = ReadRecord(*this, RO_RECORD_BUTTON, ODS_BUTTON, &button, &end) == 0;
  m_caption.clear();
  // Width, font and edge style keep their old values here, so their users must check m_hasButton
  // first.
  if (!m_hasButton) return;
  m_buttonWidth = button.Width;
  m_fontId = button.FontId;
  // The edge style is the high byte of the flags: 0x0200 gives 2.
  m_edgeStyle = static_cast<uint8_t>(button.Flags >> 8);
  const CKRVCDRecord* record = FindRecord(*this, RO_RECORD_BUTTON);
  // The caption has no stored length: it runs from the fixed part to the record's end or to the
  // first zero byte.
  const uint32_t length = static_cast<uint32_t>(record->GetData() + record->GetLength() - end);
  const char* caption = reinterpret_cast<const char*>(end);
  m_caption = TextToWideString(caption, static_cast<int32_t>(strnlen(caption, length)));
}

KRVSTATUS CKRVROButton::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  CKRVRODocCore* document = m_hasButton ? FindDocument() : nullptr;
  if (document) document->GetFont(m_fontId, context);
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  context->ResetFont();
  return status;
}

KRVSTATUS CKRVROButton::Measure(CKRVRenderContext* context, int, int) {
  if (!m_hasButton) {
    width = height = 0;
    return 0;
  }
  const TEXTMETRICW metrics = Metrics(context);
  if (!m_caption.empty()) {
    const SIZE extent = Extent(context, m_caption);
    width = extent.cx;
    height = extent.cy;
    CKRVRODocCore* document = FindDocument();
    // The stored width is only a limit for the caption: 1440 twips at 96 dpi are 96 pixels, and a
    // shorter caption makes a narrower button.
    const int buttonWidth = TwipsToPixels(m_buttonWidth, document ? document->GetDpiX() : 96);
    if (width > buttonWidth) {
      // For a limit of 96 and an average character of 7, lines wrap at 96 - 14 - 6 = 76 pixels.
      // The call is there for the rectangle it returns.
      RECT wrapped{0, 0, buttonWidth - 2 * metrics.tmAveCharWidth - 6, 0};
      DrawTextW(context->GetDC(), m_caption.c_str(), static_cast<int>(m_caption.size()), &wrapped,
                TEXT_MEASURE_WRAPPED);
      width = wrapped.right - wrapped.left;
      height = wrapped.bottom - wrapped.top;
    }
    // A caption of 50 by 16 ends up 50 + 18 + 5 = 73 wide and 16 + 12 + 3 = 31 high.
    width += 18;
    height += 12;
  } else {
    width = 20;
    height = metrics.tmHeight;
  }
  width += 5;
  height += 3;
  descent = metrics.tmExternalLeading + metrics.tmDescent + 3;
  // Takes back the 3 added above, 31 becoming 28; the descent keeps its own 3.
  if (IsPlatformReleaseAbove4()) height -= 3;
  return 0;
}

void CKRVROButton::Draw(int offset, CKRVRenderContext* context) {
  if (!m_hasButton) return;
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  const RECT rect{x, y + offset, x + width, y + offset + height};
  // The flat button is not given the font's colour, the raised one is; the edge style goes to
  // both.
  if (IsPlatformReleaseAbove4())
    context->DrawFlatButton(m_caption, rect, m_edgeStyle);
  else
    context->DrawRaisedButton(m_caption, rect, FontColour(m_fontId), m_edgeStyle);
  context->ResetFont();
}

KRVSTATUS CKRVROButton::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                TextRewriteCallback callback, void* userData) {
  const KRVSTATUS status = CKRVRO::Rewrite(flags, out, path, callback, userData);
  // A button that lost its record is not removed as a field is: it stays as an object of no size.
  ReadButtonRecord();
  ClearLaidOutUpwards();
  return status;
}

// ---- Subform ----

std::unique_ptr<CKRVRO> CKRVROSubform::Create(const CKRVCDRecord& record) {
  return std::make_unique<CKRVROSubform>(HotspotDataName(record));
}

CKRVROSubform::CKRVROSubform(std::string name) : m_name(std::move(name)) {}
CKRVROSubform::~CKRVROSubform() = default;

KRVSTATUS CKRVROSubform::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  while (status == 0 && cursor->Record().GetMark() != 0) status = CreateCDRecordChild(item, cursor);
  if (status) return status;
  const int16_t kind = cursor->Record().GetKind();
  // Only an end record is taken as the subform's last child; a record of another kind is left at
  // the cursor for the caller.
  if (kind == RO_RECORD_OBJECT_END || kind == RO_RECORD_HOTSPOT_END_V5 || kind == RO_RECORD_HOTSPOT_END ||
      kind == RO_RECORD_END)
    status = CreateCDRecordChild(item, cursor);
  LoadDocument();
  // Only the end of records is passed up. A subform that could not be loaded does not show in the
  // status.
  return IsEndOfRecords(status) ? status : 0;
}

// Builds the named subform's body as a nested document with the parent's note set and background.
// When a step fails m_document stays null, and the subform takes no room and draws nothing.
void CKRVROSubform::LoadDocument() {
  CKRVRODocCore* parent = FindDocument();
  if (!parent || m_name.empty()) return;
  // If A holds B and B holds A, the list is A, B when the inner A looks itself up and stops. Names
  // match without regard to case, and each thread has its own list.
  for (const std::string& loading : t_loadingSubforms)
    if (SameName(loading, m_name)) return;  // contains itself: drawn without a document
  std::unique_ptr<CKRVItemComposite> body;
  if (ReadSubformBody(parent->GetNoteSet(), m_name, &body) != 0) return;
  auto document = std::make_unique<CKRVRORTDoc>(parent->GetNoteSet());
  document->SetBackgroundColor(parent->GetBackgroundColor());
  // The switch is put back whatever Build returns. A subform nested in this one finds it off and
  // restores it to off, so it stays off until the outermost is done.
  const bool highlight = GetHighlightSwitch();
  SetHighlightSwitch(false);
  // Pushed before Build, because nested subforms load inside it, and popped right after, so that
  // the same subform can stand twice side by side.
  t_loadingSubforms.push_back(m_name);
  KRVRecordCursor cursor = KRVRecordCursor::Begin(*body);
  const KRVSTATUS status = document->Build(body.get(), &cursor);
  t_loadingSubforms.pop_back();
  SetHighlightSwitch(highlight);
  // Running out of records is the normal end of a body and counts as success.
  if (status == 0 || IsEndOfRecords(status)) m_document = std::move(document);
}

int CKRVROSubform::AvailableWidth(int availableWidth) const {
  const CKRVRO* cell = FindAncestor(RO_KIND_NEWER_TABLE_CELL);
  // A newer-table cell overrides the width offered: a cell 300 wide at x 20 gives 280.
  return cell ? cell->width - cell->x : availableWidth;
}

KRVSTATUS CKRVROSubform::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  // Comes after the base layout, so the size found here for the nested document replaces the one
  // set before.
  if (m_document) {
    m_document->Layout(context, AvailableWidth(availableWidth), mode);
    width = m_document->width;
    height = m_document->height;
  }
  return status;
}

KRVSTATUS CKRVROSubform::Measure(CKRVRenderContext* context, int availableWidth, int mode) {
  width = height = 0;
  if (!m_document) return 0;
  // Measure uses the full cell width, while Layout takes the cell's x off; when both run, Layout's
  // size is the one that stays.
  const CKRVRO* cell = FindAncestor(RO_KIND_NEWER_TABLE_CELL);
  m_document->Measure(context, cell ? cell->width : availableWidth, mode);
  width = m_document->width;
  height = m_document->height;
  return 0;
}

void CKRVROSubform::Draw(int offset, CKRVRenderContext* context) {
  if (!m_document) return;
  if (const CKRVRO* cell = FindAncestor(RO_KIND_NEWER_TABLE_CELL)) {
    // Inside a cell the laid-out mark is cleared and the document laid out again on each draw, at
    // the full cell width. The children are moved by the cell's x only after that; the reverse
    // order would lose the move.
    m_document->SetLaidOut(false);
    m_document->Layout(context, cell->width, 4);
    for (auto& child : m_document->GetChildren()) child->x += cell->x;
  }
  m_document->Draw(offset + y, context);
}

// ---- Placeholders ----

KRVSTATUS CKRVROEmbeddedObject::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  // The records up to the closing one become children, where FindRecord later looks for the size,
  // hotspot and colour records.
  return WrapThroughEnd(this, item, cursor, {RO_RECORD_OBJECT_END, RO_RECORD_HOTSPOT_END, RO_RECORD_HOTSPOT_END_V5});
}

std::u16string CKRVROEmbeddedObject::GetLabel() const {
  CKRVString text;
  // The label is loaded anew for each measuring and drawing; nothing is kept.
  LoadMessageString(GetLabelMessageId(), &text);
  return ToWideString(text);
}

void CKRVROEmbeddedObject::MeasureLabel(CKRVRenderContext* context) {
  const SIZE extent = Extent(context, GetLabel());
  width = extent.cx;
  height = extent.cy;
}

void CKRVROEmbeddedObject::GetShareBase(int availableWidth, int* available, int* leftMargin) {
  CKRVRODocCore* document = FindDocument();
  // Guards the division against a resolution of 0.
  const int dpiX = document ? document->GetDpiX() : 96;
  *leftMargin = 0;
  *available = availableWidth * 1440 / std::max(1, dpiX) - 1440;
  // The cast relies on objects of the paragraph kind being CKRVROPar.
  auto* paragraph = static_cast<CKRVROPar*>(FindAncestor(RO_KIND_PARAGRAPH));
  // Both results are in twips. 960 pixels at 96 dpi are 14400, less 1440 gives 12960. A nonzero
  // right margin replaces that figure and is counted from the same edge as the left one, which
  // callers subtract; 0 keeps it.
  if (const KRVParagraphDefinition* definition = paragraph ? paragraph->FindDefinition() : nullptr) {
    *leftMargin = definition->format.LeftMargin;
    if (definition->format.RightMargin) *available = definition->format.RightMargin;
  }
}

KRVSTATUS CKRVROEmbeddedObject::Measure(CKRVRenderContext* context, int availableWidth, int) {
  const CKRVCDRecord* size = FindRecord(*this, RO_RECORD_OBJECT_SIZE);
  // A record below 12 bytes counts as none and the label gives the size, so the words read further
  // down are all present.
  if (!size || size->GetLength() < kSizeLength) {
    MeasureLabel(context);
    return 0;
  }
  CKRVRODocCore* document = FindDocument();
  const int dpiX = document ? document->GetDpiX() : 96;
  int available = 0, leftMargin = 0;
  GetShareBase(availableWidth, &available, &leftMargin);
  // With 12960 available, a left margin of 1440 and 50 percent: 11520 x 50 / 100 = 5760 twips, 384
  // pixels at 96 dpi. The height has no share form here.
  if (WordOf(*size, kSizeFlags) & kSizeAsShare)
    width = TwipsToPixels((available - leftMargin) * WordOf(*size, kSizePercent) / 100, dpiX);
  else
    width = TwipsToPixels(WordOf(*size, kSizeWidth), dpiX);
  height = TwipsToPixels(WordOf(*size, kSizeHeight), dpiX);
  return 0;
}

void CKRVROEmbeddedObject::DrawGreyBox(const RECT& rect, uint8_t pen, CKRVRenderContext* context) const {
  DrawFilledBox(context, rect, pen, 1, kPlaceholderGrey);
}

void CKRVROEmbeddedObject::Draw(int offset, CKRVRenderContext* context) {
  const RECT rect{x, y + offset, x + width, y + offset + height};
  DrawGreyBox(rect, kPlaceholderPen, context);
  DrawPaletteText(context, GetLabel(), rect, 0, TEXT_LEFT_LINE);
}

KRVSTATUS CKRVROPlaceholder::Measure(CKRVRenderContext* context, int availableWidth, int mode) {
  switch (m_style) {
    case PlaceholderStyle::FixedDoubleFrame:
      width = m_fixedWidth;
      height = m_fixedHeight;
      return 0;
    case PlaceholderStyle::Applet: return MeasureApplet(availableWidth);
    // Sized grey boxes and computed subforms come here: their size record decides, or else their
    // label.
    default: return CKRVROEmbeddedObject::Measure(context, availableWidth, mode);
  }
}

KRVSTATUS CKRVROPlaceholder::MeasureApplet(int availableWidth) {
  ODS_HOTSPOT_BEGIN_RECORD hotspot;
  const uint8_t* end = nullptr;
  if (ReadRecord(*this, RO_RECORD_HOTSPOT, ODS_HOTSPOT_BEGIN, &hotspot, &end)) return MSG_ENTRY_NOT_FOUND;
  // The six size words must all be there behind the fixed part, or the applet is refused as if it
  // had no hotspot record.
  const uint8_t* size = RecordBytesAfter(*FindRecord(*this, RO_RECORD_HOTSPOT), end, kAppletSizeLength);
  if (!size) return MSG_ENTRY_NOT_FOUND;
  CKRVRODocCore* document = FindDocument();
  const int dpiX = document ? document->GetDpiX() : 96;
  int available = 0, leftMargin = 0;
  GetShareBase(availableWidth, &available, &leftMargin);
  // One dimension by its mode: pixels, a share of the available width, or the fixed size.
  auto dimension = [&](const uint8_t* at, int current) {
    switch (ReadLittleWord(at)) {
      case APPLET_PIXELS: return static_cast<int>(ReadLittleWord(at + 2));
      case APPLET_SHARE: return TwipsToPixels((available - leftMargin) * ReadLittleWord(at + 4) / 100, dpiX);
      case APPLET_AUTO_1:
      case APPLET_AUTO_2: return kAppletModeSize;
      // An unknown mode keeps the size the object had before this call.
      default: return current;
    }
  };
  width = dimension(size, width);
  // The height's three words start 6 bytes on: 0, 120, 0 gives 120 pixels. A height share is also
  // taken from the available width.
  height = dimension(size + 6, height);
  return 0;
}

void CKRVROPlaceholder::Draw(int offset, CKRVRenderContext* context) {
  const RECT rect{x, y + offset, x + width, y + offset + height};
  switch (m_style) {
    case PlaceholderStyle::SizedGreyBox: return CKRVROEmbeddedObject::Draw(offset, context);
    case PlaceholderStyle::Applet:
      DrawGreyBox(rect, kAppletPen, context);
      return DrawPaletteText(context, GetLabel(), rect, 0, TEXT_CENTRED_LINE);
    case PlaceholderStyle::FixedDoubleFrame: {
      DrawGreyBox(rect, kPlaceholderPen, context);
      // The second frame is a smaller box drawn over the first, so the outer one must come first
      // and the label last.
      RECT inner = rect;
      InflateRect(&inner, -1, -1);
      DrawGreyBox(inner, kInnerFramePen, context);
      return DrawPaletteText(context, GetLabel(), rect, 0, TEXT_LEFT_LINE);
    }
    case PlaceholderStyle::ComputedSubform: {
      // The label stands alone, without a box. Its palette index is the third byte of the colour
      // record; a missing record or one below 3 bytes gives index 0.
      const CKRVCDRecord* colour = FindRecord(*this, RO_RECORD_COLOR);
      const uint8_t index = colour && colour->GetLength() > kColourRecordIndex ? colour->GetData()[kColourRecordIndex] : 0;
      return DrawPaletteText(context, GetLabel(), rect, index, TEXT_LEFT_LINE);
    }
  }
}

// This and the creators after it, up to the computed subform, set only label, style and, where
// fixed, size. They ignore the record, which Build takes in.
std::unique_ptr<CKRVRO> CreateEmbeddedView(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_EMBEDDED_VIEW, PlaceholderStyle::SizedGreyBox);
}
std::unique_ptr<CKRVRO> CreateEmbeddedOutline(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_EMBEDDED_OUTLINE, PlaceholderStyle::SizedGreyBox);
}
std::unique_ptr<CKRVRO> CreateEmbeddedCalander(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_EMBEDDED_DATE_PICKER, PlaceholderStyle::SizedGreyBox);
}
std::unique_ptr<CKRVRO> CreateEmbeddedSchedule(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_EMBEDDED_SCHEDULE, PlaceholderStyle::SizedGreyBox);
}
// The size in pixels is fixed: Measure returns it whatever width is available. The file upload
// below works the same way.
std::unique_ptr<CKRVRO> CreateEmbeddedFPane(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_FOLDER_PANE, PlaceholderStyle::FixedDoubleFrame, 81, 118);
}
std::unique_ptr<CKRVRO> CreateEmbeddedFileUpload(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_FILE_UPLOAD, PlaceholderStyle::FixedDoubleFrame, 127, 23);
}
std::unique_ptr<CKRVRO> CreateActiveObject(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_EMBEDDED_APPLET, PlaceholderStyle::Applet);
}
std::unique_ptr<CKRVRO> CreateComputedSubform(const CKRVCDRecord&) {
  return std::make_unique<CKRVROPlaceholder>(MSG_LABEL_COMPUTED_SUBFORM, PlaceholderStyle::ComputedSubform);
}

// ---- Embedded navigator ----

std::unique_ptr<CKRVRO> CKRVROEmbeddedNav::Create(const CKRVCDRecord& record) {
  return std::make_unique<CKRVROEmbeddedNav>(HotspotDataName(record));
}
CKRVROEmbeddedNav::CKRVROEmbeddedNav(std::string name) : m_name(std::move(name)) {}
CKRVROEmbeddedNav::~CKRVROEmbeddedNav() = default;
KRVSTATUS CKRVROEmbeddedNav::GetLabelMessageId() const { return MSG_LABEL_EMBEDDED_NAVIGATOR; }

KRVSTATUS CKRVROEmbeddedNav::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  const KRVSTATUS status = CKRVROEmbeddedObject::Build(item, cursor);
  // Loaded even when the wrapping reports a status, and a navigator that cannot be loaded does not
  // change that status.
  LoadDocument();
  return status;
}

// The named navigator's shapes, with the fonts of its own note.
void CKRVROEmbeddedNav::LoadDocument() {
  CKRVRODocCore* parent = FindDocument();
  if (!parent) return;
  // The returned status is dropped: a navigator not found or not readable leaves m_document null,
  // which Measure turns into 0 by 0.
  WithDesignNote(parent->GetNoteSet(), m_name, DESIGN_KIND_NAVIGATOR, [&](NOTEHANDLE note) {
    KRVSTATUS status = 0;
    CKRVItemComposite layout(note, "$ViewMapLayout", &status);
    if (status) return status;
    auto document = std::make_unique<CKRVROVMDoc>(parent->GetNoteSet());
    document->SetBackgroundColor(parent->GetBackgroundColor());
    KRVRecordCursor cursor = KRVRecordCursor::Begin(layout);
    // The fonts come from the navigator's own note, so they are loaded while it is still open. The
    // document is kept only when both steps succeed; unlike with a subform, the end-of-records
    // status counts as failure.
    if ((status = document->Build(&layout, &cursor)) == 0) status = document->LoadFonts(note);
    if (status == 0) m_document = std::move(document);
    return status;
  });
}

KRVSTATUS CKRVROEmbeddedNav::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  if (m_document) {
    m_document->Layout(context, availableWidth, mode);
    m_document->x = x;
    m_document->y = 0;
  }
  return status;
}

// A navigator document finds its size (the extent of its shapes) when it is laid out.
KRVSTATUS CKRVROEmbeddedNav::Measure(CKRVRenderContext* context, int availableWidth, int mode) {
  width = height = 0;
  if (!m_document) return 0;
  // Has to be Layout, not the document's Measure, before the size is read.
  m_document->Layout(context, availableWidth, mode);
  width = m_document->width;
  height = m_document->height;
  return 0;
}

// The shapes keep their navigator coordinates: the origin moves to the placeholder, so
// outlines, labels and point lists all move with it.
void CKRVROEmbeddedNav::Draw(int offset, CKRVRenderContext* context) {
  if (!m_document) return;
  POINT previous{};
  // The move adds to the origin already set, so a shift made further out still holds.
  OffsetViewportOrgEx(context->GetDC(), x, y + offset, &previous);
  m_document->Draw(0, context);
  // Without putting the origin back, what is drawn next would be displaced by the navigator's
  // position.
  SetViewportOrgEx(context->GetDC(), previous.x, previous.y, nullptr);
}

// Sections: title, stacked paragraphs and the bars of each border style.
#include "render/objects/Sections.h"

#include <algorithm>
#include <cstring>

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "render/document/DocCore.h"
#include "render/document/Paragraph.h"
#include "render/objects/RenderObjectSupport.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDTextRecords.h"

namespace {

// Section flags: no title, and (with BAR_TITLE_IS_FORMULA) a computed title.
constexpr uint32_t kNoTitle = 0x4000;
// Location code of a section's entry during a rewrite.
constexpr int32_t kSectionLocation = 9;
// Border styles by their bits (flags >> 28 & 7).
enum : int { kBox = 0, kNoBorder = 1, kOneLine = 2, kTwoLine = 3, kThreeLine = 4, kDoubleLine = 5 };
// Geometry (pixels): the title bar of a short title, the room added below a bordered
// section, where the title and the lines start.
constexpr int kShortTitle = 12, kShortTitleBar = 17, kTitlePadding = 5, kEndRoom = 15;
// Works together with kEndRoom: the end bar lies 6 pixels above the section's bottom, which puts
// it 15 - 6 = 9 pixels below the last paragraph.
constexpr int kLineStart = 20, kTitleStart = 23, kEndBarRise = 6;

}  // namespace

std::unique_ptr<CKRVRO> CKRVROSection::Create(const CKRVCDRecord&) { return std::make_unique<CKRVROSection>(); }

// Consumes the section's own records up to its first paragraph, then whole paragraphs until the
// section is closed, the records run out or a child fails. The title is read even after a failure,
// so the title fields match whatever records were taken in.
KRVSTATUS CKRVROSection::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = CreateCDRecordChild(item, cursor);
  while (status == 0 && !CursorAt(cursor, RO_RECORD_PARAGRAPH)) status = CreateCDRecordChild(item, cursor);
  // Counts open sections, this one included. A paragraph reports its net section balance, so one
  // that opens a nested section and leaves it open keeps the loop going, and a balance of -1 at
  // nesting 1 ends it.
  int nesting = 1;
  while (status == 0 && nesting >= 1 && CursorAt(cursor, RO_RECORD_PARAGRAPH)) {
    auto paragraph = std::make_unique<CKRVROPar>();
    CKRVROPar* built = paragraph.get();
    // The tree takes ownership here; the raw pointer stays valid for the Build and the balance
    // read that follow.
    AddChild(std::move(paragraph));
    status = built->Build(item, cursor);
    nesting += built->GetSectionBalance();
  }
  // Because nesting started at 1, nesting - 1 is the sum of the balances of this section's
  // paragraphs. Handing it up lets an outer section, whose loop sees only its own paragraphs,
  // count what was opened or closed inside this one.
  if (auto* enclosing = static_cast<CKRVROPar*>(FindAncestor(RO_KIND_PARAGRAPH)))
    enclosing->AddSectionBalance(nesting - 1);
  ReadTitle();
  return status;
}

// Derives the title, font, flags and border colour from the section record. Title and colour are
// reset first, so each early return leaves an empty title rather than the one from an earlier
// read.
void CKRVROSection::ReadTitle() {
  ODS_SECTION_BAR_RECORD bar;
  const uint8_t* end = nullptr;
  m_title.clear();
  m_borderColour = 0;
  if (ReadRecord(*this, RO_RECORD_SECTION, ODS_SECTION_BAR, &bar, &end)) {
    // With flags of zero the border style reads as kBox, so a section without a readable record
    // still has a border.
    m_flags = m_fontId = 0;
    return;
  }
  m_flags = bar.Flags;
  m_fontId = bar.FontId;
  const CKRVCDRecord* record = FindRecord(*this, RO_RECORD_SECTION);
  // Counts the bytes of the record behind its fixed part; both the optional prefix word and the
  // title must fit in them.
  uint32_t rest = static_cast<uint32_t>(record->GetData() + record->GetLength() - end);
  if (m_flags & BAR_HAS_PREFIX_WORD) {
    if (rest < 2) return;
    // Only the low byte of the prefix word is used, as a palette index, but both bytes are skipped
    // to reach the title.
    m_borderColour = end[0];
    end += 2;
    rest -= 2;
  }
  if (m_flags & kNoTitle) return;
  if (m_flags & BAR_TITLE_IS_FORMULA) {
    CKRVString text;
    LoadMessageString(MSG_COMPUTED_TITLE, &text);
    m_title = ToWideString(text);
    return;
  }
  const char* title = reinterpret_cast<const char*>(end);
  // The title may end at a zero byte or simply at the end of the record, so the search for its
  // length is bounded by the remaining bytes.
  m_title = TextToWideString(title, static_cast<int32_t>(strnlen(title, rest)));
}

// Measures the title bar before the base layout, because ApplyStyle starts stacking the paragraphs
// at m_titleHeight. The font is reset whether or not the base layout succeeds.
KRVSTATUS CKRVROSection::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  HDC dc = context->GetDC();
  // An empty title is measured as one blank for its height.
  const std::u16string measured = m_title.empty() ? std::u16string(u" ") : m_title;
  SIZE extent{};
  GetTextExtentPoint32W(dc, measured.c_str(), static_cast<int>(measured.size()), &extent);
  // Both branches meet at 12: a text 11 pixels high gets the fixed 17, one of 12 gets 12 + 5 = 17
  // and one of 14 gets 19.
  m_titleHeight = extent.cy < kShortTitle ? kShortTitleBar : extent.cy + kTitlePadding;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  descent = metrics.tmExternalLeading + metrics.tmDescent;
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  context->ResetFont();
  return status;
}

// Stacks the paragraphs without gaps, so their heights must be final by now. With a title bar of
// 17 and paragraphs of 20 and 30, they start at 17 and 37 and the height is 67, or 82 with the
// room for the end bar. Other children are neither placed nor counted.
KRVSTATUS CKRVROSection::ApplyStyle(int availableWidth, int) {
  width = availableWidth;
  height = m_titleHeight;
  for (auto& child : GetChildren()) {
    if (child->GetKind() != RO_KIND_PARAGRAPH) continue;
    child->y = height;
    height += child->height;
    // A paragraph wider than the window widens the section, and with it the lines that run to its
    // right edge.
    width = std::max(width, child->width);
  }
  if (GetBorderStyle() != kNoBorder) height += kEndRoom;
  return 0;
}

// Expects lineY with the drawing offset already added, unlike the x positions, which are taken
// from the section here.
void CKRVROSection::DrawLine(CKRVRenderContext* context, int lineY, int penWidth) {
  const KRVColorValue colour = ColorValueFromColorRef(PaletteColor(m_borderColour));
  context->MoveTo(x + kLineStart, lineY);
  context->LineTo(x + width, lineY, colour, penWidth);
}

void CKRVROSection::DrawTitleBar(int offset, CKRVRenderContext* context) {
  const int top = y + offset;
  const int t = top + (m_titleHeight - 10) / 2;
  // The twistie is a triangle pointing down, centred on the title bar: at a height of 17, t is top
  // + 3, the base lies at top + 6 and the tip at top + 11.
  const POINT twistie[3] = {{x + 2, t + 3}, {x + 12, t + 3}, {x + 7, t + 8}};
  context->DrawPolygon(twistie, 3, m_borderColour, m_borderColour, 1);
  if (CKRVRODocCore* document = FindDocument()) document->GetFont(m_fontId, context);
  HDC dc = context->GetDC();
  const int mode = SetBkMode(dc, TRANSPARENT);
  // Bits 16 to 23 of the font id hold the palette index of the text colour.
  const COLORREF previous = SetTextColor(dc, PaletteColor(static_cast<uint8_t>(m_fontId >> 16)));
  TextOutW(dc, x + kTitleStart, top + 2, m_title.c_str(), static_cast<int>(m_title.size()));
  SetTextColor(dc, previous);
  SetBkMode(dc, mode);
  context->ResetFont();
  const int under = top + m_titleHeight - 1;
  switch (GetBorderStyle()) {
    case kBox: {
      const KRVColorValue colour = ColorValueFromColorRef(PaletteColor(m_borderColour));
      const int left = x + kLineStart, right = x + width - 2, bottom = top + m_titleHeight - 2;
      // Each LineTo goes on from the end of the one before, so the order of the four sides
      // matters. The right and bottom sides use a heavier pen than the left and top.
      context->MoveTo(left, bottom);
      context->LineTo(left, top, colour, 1);
      context->LineTo(right, top, colour, 1);
      context->LineTo(right, bottom, colour, 2);
      context->LineTo(left, bottom, colour, 2);
      return;
    }
    case kOneLine: return DrawLine(context, under, 1);
    case kTwoLine: return DrawLine(context, under, 2);
    case kThreeLine: return DrawLine(context, under, 3);
    case kDoubleLine:
      DrawLine(context, under, 1);
      // The second line lies two pixels higher, which leaves a one-pixel gap between them.
      return DrawLine(context, under - 2, 1);
    default: return;
  }
}

// Relies on the height set by ApplyStyle. The box style closes with a single thin line, just like
// the one-line style.
void CKRVROSection::DrawEndBar(int offset, CKRVRenderContext* context) {
  const int bar = y + height - kEndBarRise + offset;
  switch (GetBorderStyle()) {
    case kBox:
    case kOneLine: return DrawLine(context, bar, 1);
    case kTwoLine: return DrawLine(context, bar, 2);
    case kThreeLine: return DrawLine(context, bar, 3);
    case kDoubleLine:
      DrawLine(context, bar, 1);
      return DrawLine(context, bar - 2, 1);
    default: return;
  }
}

void CKRVROSection::Draw(int offset, CKRVRenderContext* context) {
  DrawTitleBar(offset, context);
  CKRVRO::Draw(offset, context);
  DrawEndBar(offset, context);
}

KRVSTATUS CKRVROSection::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  if (path) {
    // For a computed title m_title holds only a message text, so the location gets an empty title
    // instead.
    const CKRVString title = (m_flags & BAR_TITLE_IS_FORMULA) ? CKRVString() : FromWideString(m_title);
    path->Push(kSectionLocation, title.GetText());
    path->SetTopPinned(true);
  }
  const KRVSTATUS status = CKRVRO::Rewrite(flags, out, path, callback, userData);
  // Popped whatever the status, so that the path is balanced again for the caller.
  if (path) CKRVLocationPath::Pop(path);
  // The rewrite may have changed the section record, so the title fields are read afresh and the
  // layouts that depended on them are marked stale.
  ReadTitle();
  ClearLaidOutUpwards();
  return status;
}

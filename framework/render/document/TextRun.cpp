// The text run: its font around layout and drawing, and the split of its text.
#include "render/document/TextRun.h"

#include <string>

#include "core/string/WideText.h"
#include "render/document/DocCore.h"
#include "render/document/HtmlHighlight.h"
#include "render/document/TextPieces.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"

namespace {

// The run's text with each NUL (the platform's line separator) made CR LF.
std::string TextWithLineBreaks(const uint8_t* text, size_t length) {
  std::string lines;
  // Each NUL lengthens the text by one byte, so eight of them fit in the reserved room.
  lines.reserve(length + 8);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == 0)
      lines += "\r\n";
    else
      lines += static_cast<char>(text[i]);
  }
  return lines;
}

// SplitText has a branch of its own for each of these characters. One added here without a branch
// there would give an empty word and leave the position unmoved, so the loop would not end.
bool EndsWord(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

std::unique_ptr<CKRVRO> CKRVROTextRun::Create(const CKRVCDRecord&) {
  auto run = std::make_unique<CKRVROTextRun>();
  // The switch is read as the run is created. The paragraph builder sets it on a begin-HTML record
  // and clears it on an end-HTML record, so runs must be created in record order.
  run->m_highlight = GetHighlightSwitch();
  return run;
}

KRVSTATUS CKRVROTextRun::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  // The base build comes first because SplitText reads the record it keeps.
  const KRVSTATUS status = CKRVROCDRecord::Build(item, cursor);
  SplitText();
  return status;
}

KRVSTATUS CKRVROTextRun::SplitText() {
  // Rewrite splits again, so the old pieces go first; pointers to them are invalid afterwards.
  GetChildren().clear();
  const CKRVCDRecord* record = GetRecord();
  if (!record) return 0;
  CKRVRecordReader reader(record->GetData(), record->GetLength());
  ODS_TEXT_RECORD fixed{};
  if (reader.ReadOds(ODS_TEXT, &fixed)) m_fontId = fixed.FontId;
  if (reader.Failed() || reader.GetRemaining() == 0) {
    AddChild(std::make_unique<CKRVROWord>(std::u16string()));
    return 0;
  }
  const std::string lines = TextWithLineBreaks(reader.GetCursor(), reader.GetRemaining());
  const std::u16string text = TextToWideString(lines.data(), static_cast<int32_t>(lines.size()));
  for (size_t at = 0; at < text.size();) {
    const char16_t c = text[at];
    if (c == u'\r' || c == u'\n') {  // CR LF, and the LF or CR that code written elsewhere keeps
      AddChild(std::make_unique<CKRVROLineBreak>());
      // CR LF is one break and moves two places; a lone CR or LF moves one, so LF CR makes two
      // breaks.
      at += c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    } else if (c == u'\t') {
      AddChild(std::make_unique<CKRVROTab>());
      ++at;
    } else if (c == u' ') {
      // A blanks piece counts in 16 bits, so longer runs are cut: 70000 blanks become pieces of
      // 65535 and 4465.
      size_t end = at;
      while (end < text.size() && text[end] == u' ' && end - at < UINT16_MAX) ++end;
      AddChild(std::make_unique<CKRVROSpace>(static_cast<uint16_t>(end - at)));
      at = end;
    } else {
      size_t end = at;
      while (end < text.size() && !EndsWord(text[end])) ++end;
      AddChild(std::make_unique<CKRVROWord>(text.substr(at, end - at)));
      at = end;
    }
  }
  return 0;
}

KRVSTATUS CKRVROTextRun::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  if (IsLaidOut()) return 0;
  CKRVRODocCore* document = FindDocument();
  if (document) document->GetFont(m_fontId, context);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context->GetDC(), &metrics);
  // Set before the children are laid out, since the words copy it in Measure.
  m_fontDescent = metrics.tmExternalLeading + metrics.tmDescent;
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  context->ResetFont();
  return status;
}

void CKRVROTextRun::Draw(int offset, CKRVRenderContext* context) {
  CKRVRODocCore* document = FindDocument();
  const KRVFontEntry* font = document ? document->GetFont(m_fontId, context) : nullptr;
  if (!font) context->ResetFont();
  const bool useOwnColor = m_color.red == 0xFF && m_color.green == 0xFF && m_color.blue == 0xFF;
  // Bits 16 to 23 of the font id choose the palette entry: 0x01020304 gives entry 2.
  SetTextColor(context->GetDC(), useOwnColor ? ColorValueToColorRef(m_color)
                                             : PaletteColor(static_cast<uint8_t>(m_fontId >> 16)));
  CKRVRO::Draw(offset, context);
  context->ResetFont();
}

KRVSTATUS CKRVROTextRun::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  if (KRVSTATUS status = CKRVROCDRecord::Rewrite(flags, out, path, callback, userData)) return status;
  // The words hold copies of the text, so they are made anew from the changed record. The laid-out
  // state is then cleared, or Layout would return early and leave the new pieces unplaced. A
  // failed rewrite returns before this and keeps the old pieces.
  SplitText();
  ClearLaidOutUpwards();
  return 0;
}

// The writer's text: text records (line ends converted on request), numbered anchors,
// pop-up hotspots, hotspot and bracket records.
#include <charconv>
#include <cstring>

#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"

namespace {

// Text with CR dropped and LF made a NUL (a line break inside the paragraph).
uint32_t ConvertedLength(const char* text, uint32_t length) {
  // Counts what AppendConverted will write, so the two must agree on which bytes are dropped. The
  // four bytes a, CR, LF, b give 4 - 1 = 3.
  uint32_t returns = 0;
  for (uint32_t at = 0; at < length; ++at) returns += text[at] == '\r';
  return length - returns;
}

// `converted` must be ConvertedLength of the same text: the loop checks no bounds and relies on
// the space grown for it. The bytes a, CR, LF, b are stored as a, NUL, b, while a CR without an LF
// disappears and leaves no break.
KRVSTATUS AppendConverted(CKRVGrowBuffer* buffer, const char* text, uint32_t length, uint32_t converted) {
  const uint16_t start = buffer->GetUsed();
  if (KRVSTATUS status = buffer->Grow(start + converted)) return status;
  // Taken after Grow, which may move the data.
  char* out = reinterpret_cast<char*>(buffer->GetData()) + start;
  for (uint32_t at = 0; at < length; ++at) {
    if (text[at] != '\r') *out++ = text[at] == '\n' ? '\0' : text[at];
  }
  buffer->SetUsed(static_cast<uint16_t>(start + converted));
  return 0;
}

}  // namespace

KRVSTATUS CKRVRichTextField::AppendText(ODS_TEXT_RECORD* header, const char* text, uint32_t length,
                                        bool convertLineEnds, uint32_t flags) {
  if (length == RICH_TEXT_UP_TO_NUL) length = static_cast<uint32_t>(std::strlen(text));
  const uint32_t stored = convertLineEnds ? ConvertedLength(text, length) : length;
  // Replaces whatever length the caller's header holds, which is why AppendFontText can pass 0.
  // The stored length is what counts, because conversion can shorten the text.
  header->Header.Length = static_cast<uint16_t>(OdsLength(ODS_TEXT) + stored);
  return AppendRecordWith(ODS_TEXT, header, stored, flags, true, [&] {
    return convertLineEnds ? AppendConverted(m_records.get(), text, length, stored)
                           : m_records->AppendBytes(text, length);
  });
}

KRVSTATUS CKRVRichTextField::AppendString(ODS_TEXT_RECORD* header, const CKRVString& text, uint32_t flags) {
  return AppendText(header, text, static_cast<uint32_t>(text.GetLength()), true, flags);
}

KRVSTATUS CKRVRichTextField::AppendFontText(uint32_t fontId, const char* text, uint32_t length, bool convertLineEnds,
                                            uint32_t flags) {
  ODS_TEXT_RECORD header{{RECSIG_TEXT, 0}, fontId};
  return AppendText(&header, text, length, convertLineEnds, flags);
}

// Length 1 makes the record carry one byte of text, while AppendZeroLengthText makes one with the
// fixed part alone.
KRVSTATUS CKRVRichTextField::AppendEmptyText() { return AppendFontText(FONT_ID_PLAIN_8, "", 1, false, 0); }

KRVSTATUS CKRVRichTextField::AppendZeroLengthText() { return AppendFontText(FONT_ID_PLAIN_8, "", 0, false, 0); }

// Anchors are named by their number, counting from 0.
KRVSTATUS CKRVRichTextField::AppendAnchor(uint32_t flags) {
  // The name gets no NUL; the length in the record marks its end. The count is not moved here:
  // AppendTextRun does that once the text is in as well.
  char name[12];
  const auto end = std::to_chars(name, name + sizeof name, m_anchorCount).ptr;
  const uint16_t nameLength = static_cast<uint16_t>(end - name);
  const ODS_ANCHOR_RECORD anchor{
      {RECSIG_ANCHOR, static_cast<uint16_t>(OwnOdsLength(ODS_ANCHOR) + nameLength)}, nameLength, 0};
  return AppendRecordWithPayload(ODS_ANCHOR, &anchor, name, nameLength, flags);
}

KRVSTATUS CKRVRichTextField::AppendTextRun(const CKRVString& text, uint32_t fontId, uint32_t flags) {
  const Mark mark = MarkRecords();
  KRVSTATUS status = flags & RICH_TEXT_ADD_NUMBER ? AppendAnchor(flags) : 0;
  if (status == 0)
    status = AppendFontText(flags & RICH_TEXT_DEFAULT_FONT ? FONT_ID_PLAIN_8 : fontId, text,
                            static_cast<uint32_t>(text.GetLength()), flags & RICH_TEXT_CONVERT_LINE_ENDS, flags);
  // Counted only after anchor and text are both in, so a run that fails leaves its number for the
  // next.
  if (status == 0 && (flags & RICH_TEXT_ADD_NUMBER)) ++m_anchorCount;
  return TakeBackOnFailure(mark, status);
}

KRVSTATUS CKRVRichTextField::AppendPopup(const CKRVString& anchor, const CKRVString& popup) {
  const Mark mark = MarkRecords();
  // The popup text travels inside the begin record, and its length stands there twice: in the
  // header with the fixed part added, and alone in the last field.
  const uint16_t popupLength = static_cast<uint16_t>(popup.GetLength());
  const ODS_HOTSPOT_BEGIN_RECORD begin{
      {RECSIG_HOTSPOT_BEGIN, static_cast<uint16_t>(OdsLength(ODS_HOTSPOT_BEGIN) + popupLength)},
      HOTSPOT_POPUP,
      HOTSPOT_FLAGS_PLAIN,
      popupLength};
  // The test reads the full length, not popupLength, which is cut to 16 bits: 70000 would appear
  // there as 4464.
  KRVSTATUS status = popup.GetLength() > RECORD_MAX_LENGTH
                         ? MSG_OUT_OF_MEMORY
                         : AppendRecordWithPayload(ODS_HOTSPOT_BEGIN, &begin, popup, popupLength, RICH_TEXT_KEEP_TOGETHER);
  if (status == 0)
    status = AppendFontText(FONT_ID_BOLD_10, anchor, static_cast<uint32_t>(anchor.GetLength()), false,
                            RICH_TEXT_KEEP_TOGETHER);
  if (status == 0) status = EndHotspot();
  return TakeBackOnFailure(mark, status);
}

// For hotspots that carry no data in the begin record, hence the final 0. The caller must close it
// with EndHotspot after the content.
KRVSTATUS CKRVRichTextField::BeginHotspot(uint16_t type, uint32_t hotspotFlags) {
  ODS_HOTSPOT_BEGIN_RECORD begin{{RECSIG_HOTSPOT_BEGIN, OdsLength(ODS_HOTSPOT_BEGIN)}, type, hotspotFlags, 0};
  return AppendRecord(ODS_HOTSPOT_BEGIN, &begin, RICH_TEXT_KEEP_TOGETHER);
}

KRVSTATUS CKRVRichTextField::EndHotspot() {
  RECORD_BYTE_HEADER end{static_cast<uint8_t>(RECSIG_HOTSPOT_END), static_cast<uint8_t>(OdsLength(ODS_HOTSPOT_END))};
  return AppendRecord(ODS_HOTSPOT_END, &end, RICH_TEXT_KEEP_TOGETHER);
}

// The header holds only the low byte of the bracket's own signature, while the bracketed signature
// is kept as a full word. The matching AppendEnd must be given the same one, as WriteLink does
// with RECSIG_LINK.
KRVSTATUS CKRVRichTextField::AppendBegin(uint16_t signature) {
  ODS_BRACKET_RECORD begin{{static_cast<uint8_t>(RECSIG_BEGIN), static_cast<uint8_t>(OwnOdsLength(ODS_BEGIN_RECORD))},
                           0, signature};
  return AppendRecord(ODS_BEGIN_RECORD, &begin, RICH_TEXT_KEEP_TOGETHER);
}

KRVSTATUS CKRVRichTextField::AppendEnd(uint16_t signature) {
  ODS_BRACKET_RECORD end{{static_cast<uint8_t>(RECSIG_END), static_cast<uint8_t>(OwnOdsLength(ODS_END_RECORD))}, 0,
                         signature};
  return AppendRecord(ODS_END_RECORD, &end, RICH_TEXT_KEEP_TOGETHER);
}

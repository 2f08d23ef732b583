// Reading a described record's parts and writing its section.
#include "descriptions/RecordDescription.h"

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "richtext/records/CDRecord.h"

// The limit counts bytes, but the cut falls between characters. A text of 20 bytes is returned
// whole; in a longer one with a three-byte character in bytes 19 to 21, the cut keeps 18 bytes
// before "...".
CKRVString ShortForm(const CKRVString& text) {
  const uint32_t length = static_cast<uint32_t>(text.GetLength());
  if (length <= DESCRIPTION_SHORT_BYTES) return text;
  CKRVString cut(text.GetText(), WholeCharBytes(text, DESCRIPTION_SHORT_BYTES, NativeCharSetInfo()));
  return CKRVString::Concat(cut, "...");
}

CKRVString MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// m_complete is set from m_part, so m_part must stay declared before it in the class. A fixed part
// that was not read starts the description as incomplete, and no line is ever kept.
RecordDescription::RecordDescription(const CKRVCDRecord& record, uint16_t odsType)
    : m_part(std::span<const uint8_t>(record.GetData(), record.GetLength()), odsType),
      m_complete(m_part.IsRead()) {}

bool RecordDescription::Bytes(uint32_t length, const uint8_t** bytes) {
  *bytes = nullptr;
  // After the first failure Take is not called again, so later parts are not read from a wrong
  // position.
  if (m_complete && !m_part.Cursor().Take(length, bytes)) m_complete = false;
  return m_complete;
}

bool RecordDescription::Text(uint32_t length, CKRVString* out) {
  const uint8_t* bytes = nullptr;
  // A zero length reads successfully as an empty string; false is kept for parts that did not fit.
  const bool read = Bytes(length, &bytes);
  *out = read && length ? CKRVString(reinterpret_cast<const char*>(bytes), length) : CKRVString();
  return read;
}

void RecordDescription::AddMessageLine(KRVSTATUS id) { AddLine(MessageText(id)); }

void RecordDescription::AddLine(const CKRVString& line, bool convertLineEnds) {
  if (m_complete) m_lines.push_back({line, convertLineEnds});
}

void RecordDescription::Write(IKRVRichTextField* builder) const {
  // The title is written whether or not the record was complete, so a damaged record still shows
  // as a section.
  builder->BeginSection(m_title, true);
  for (const Line& line : m_lines) {
    builder->AppendTextRun(line.text, DESCRIPTION_FONT, line.convertLineEnds ? uint32_t{RICH_TEXT_CONVERT_LINE_ENDS} : 0u);
    builder->NewParagraph(true);
  }
  builder->EndSection();
}

// RecordDescription: one record described as a collapsible section, a title and lines. The
// parts after the record's fixed part are read in order through the checked cursor; once a
// part does not fit the record, later lines are left out, so a damaged record is shown as
// far as it reads and never read past its end.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "render/writer/RichTextFieldInterface.h"
#include "richtext/buffer/RecordFixedPart.h"

class CKRVCDRecord;

// Lines are text runs in this font (face 1, plain 8 points).
constexpr uint32_t DESCRIPTION_FONT = 0x08000001;
// The body of a description that has nothing to list.
constexpr char DESCRIPTION_NO_INFORMATION[] = "<no additional information>";
// Titles and short forms keep at most this many bytes of a name, then "...".
constexpr uint32_t DESCRIPTION_SHORT_BYTES = 20;

// The text itself when it has at most 20 bytes, else its first whole characters within 20
// bytes followed by "...".
CKRVString ShortForm(const CKRVString& text);
// A plain message's text.
CKRVString MessageText(KRVSTATUS id);

class RecordDescription {
 public:
  // The record's fixed part of structure `odsType`.
  RecordDescription(const CKRVCDRecord& record, uint16_t odsType);

  // The fixed part's fields (0 outside it).
  const RecordFixedPart& Fixed() const { return m_part; }
  // Whether every part so far was read.
  bool IsComplete() const { return m_complete; }
  // The next `length` bytes after the fixed part; false (and `*bytes` null, `*out` empty)
  // once a part did not fit.
  bool Bytes(uint32_t length, const uint8_t** bytes);
  bool Text(uint32_t length, CKRVString* out);
  // The cursor over the variable part, for parts with their own lengths; MarkIncomplete
  // when such a part did not fit.
  CKRVRecordReader& Cursor() { return m_part.Cursor(); }
  void MarkIncomplete() { m_complete = false; }

  // What is written: the title, and lines kept only while every part has been read.
  void SetTitle(const CKRVString& title) { m_title = title; }
  CKRVString& Title() { return m_title; }
  void AddLine(const CKRVString& line) { AddLine(line, true); }
  void AddPlainLine(const CKRVString& line) { AddLine(line, false); }
  void AddMessageLine(KRVSTATUS id);

  // The section: title, one text run and paragraph per line, end. Builder failures are not
  // reported.
  void Write(IKRVRichTextField* builder) const;

 private:
  struct Line {
    CKRVString text;
    bool convertLineEnds;
  };
  void AddLine(const CKRVString& line, bool convertLineEnds);

  RecordFixedPart m_part;
  bool m_complete;
  CKRVString m_title;
  std::vector<Line> m_lines;
};

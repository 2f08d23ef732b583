/*
 * Builds indented text lines from labels, values and message texts, and takes such a line apart
 * again using the same marker constants. Everything that is added passes through AddLine, which
 * applies the list's shared depth, except centre lines, which are stored as given. Callers raise
 * the depth before the lines that belong under a heading and lower it afterwards.
 */
#include "compare/lines/PropertyLineList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "compare/diff/SplitLines.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"

namespace {

std::string MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

void PropertyLineList::AddLine(const char* text) {
  std::string line(static_cast<size_t>(m_depth) * PROPERTY_INDENT_BLANKS, ' ');
  line += text;
  m_lines.emplace_back(line.data(), line.size());
}

void PropertyLineList::AddProperty(KRVSTATUS labelId, const char* value) {
  CKRVString label;
  MakePropertyLabel(labelId, label);
  AddLine((std::string(label.GetText()) + value).c_str());
}

void PropertyLineList::AddCentreLine(const char* text) { m_lines.emplace_back(text); }

void PropertyLineList::AddTextLines(const char* text, size_t length) {
  // SplitLines works on a writable buffer and the resulting pointers lead into it, so this copy
  // has to live until the last line is added.
  std::string buffer(text, length);
  std::vector<char*> lines;
  SplitLines(buffer.data(), lines);
  for (const char* line : lines) AddLine(line);
}

void PropertyLineList::AddErrorLine(KRVSTATUS id) {
  const std::string text = MessageText(id);
  // The nine bytes of the prefix and at most 1014 of the message make 1023 before indentation; the
  // cut is then moved back to a whole character.
  const uint32_t fit = static_cast<uint32_t>(std::min(text.size(), ERROR_LINE_TEXT_MAX_BYTES));
  const uint32_t bytes = WholeCharBytes(text.data(), fit, NativeCharSetInfo());
  AddLine((ERROR_LINE_PREFIX + text.substr(0, bytes)).c_str());
}

std::vector<const char*> PropertyLineList::HandOut() const {
  std::vector<const char*> texts;
  texts.reserve(m_lines.size());
  for (const CKRVString& line : m_lines) texts.push_back(line.GetText());
  return texts;
}

// The views in the result point into `line`, which must outlive them. "
// ##DIFFProperty<<Size>>12" gives depth 4 / 2 = 2, label "Size" and value "12". The first ">>"
// ends the label, and a marker without one leaves the line Plain.
PropertyLineParts ParsePropertyLine(const char* line) {
  const std::string_view text(line);
  PropertyLineParts parts;
  if (text.starts_with(CENTRE_LINE_MARKER)) {
    const std::string_view rest = text.substr(std::strlen(CENTRE_LINE_MARKER));
    const size_t end = rest.find(LABEL_END_MARKER);
    if (end == std::string_view::npos) return parts;
    parts.kind = PropertyLineKind::Centre;
    parts.label = rest.substr(0, end);
    return parts;
  }
  const size_t indent = text.find_first_not_of(' ');
  if (indent == std::string_view::npos || !text.substr(indent).starts_with(PROPERTY_LINE_MARKER)) return parts;
  const std::string_view rest = text.substr(indent + std::strlen(PROPERTY_LINE_MARKER));
  const size_t end = rest.find(LABEL_END_MARKER);
  if (end == std::string_view::npos) return parts;
  parts.kind = PropertyLineKind::Property;
  parts.depth = static_cast<int32_t>(indent / PROPERTY_INDENT_BLANKS);
  parts.label = rest.substr(0, end);
  parts.value = rest.substr(end + std::strlen(LABEL_END_MARKER));
  return parts;
}

void MakePropertyLabel(KRVSTATUS labelId, CKRVString& out) {
  const std::string label = PROPERTY_LINE_MARKER + MessageText(labelId) + LABEL_END_MARKER;
  out.Assign(label.data(), label.size());
}

void FormatUnidDisplayText(const uint32_t words[4], CKRVString& out) {
  // The result is always 39 characters, so with its terminator it fills the buffer exactly. Words
  // 1, 2, 3, 4 give "OF00000002:00000001-ON00000004:00000003".
  char text[40];
  std::snprintf(text, sizeof text, "OF%08X:%08X-ON%08X:%08X", words[1], words[0], words[3], words[2]);
  out.SetCString(text);
}

void FormatLabelledText(KRVSTATUS id, const char* text, uint16_t length, CKRVString& out) {
  const CKRVString part(text, length);
  const std::string labelled = MessageText(id) + " " + part.GetText();
  out.Assign(labelled.data(), labelled.size());
}

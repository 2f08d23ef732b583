// Property lines: how every node data describes its side of a compared thing, as indented
// text lines in a small grammar that the line difference, the text dialog and the report
// read. Two blanks per depth level, then a property line ("##DIFFProperty<<" label ">>"
// value), a centre line ("##DIFFCentreLine<<" heading ">>", always in column 0) or a plain
// line. A property line with an empty value heads the lines one level deeper.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// The grammar's markers and shared texts; stored reports and dialogs read these forms.
constexpr char PROPERTY_LINE_MARKER[] = "##DIFFProperty<<";
constexpr char CENTRE_LINE_MARKER[] = "##DIFFCentreLine<<";
constexpr char LABEL_END_MARKER[] = ">>";
constexpr char ERROR_LINE_PREFIX[] = "  ERROR: ";
constexpr char EMPTY_VALUE_TEXT[] = "<Empty>";
constexpr int32_t PROPERTY_INDENT_BLANKS = 2;
constexpr size_t ERROR_LINE_TEXT_MAX_BYTES = 1014;  // of the message text after the prefix

class PropertyLineList {
 public:
  // Appending: AddLine indents by the current depth; AddCentreLine never indents.
  void AddLine(const char* text);
  void AddProperty(KRVSTATUS labelId, const char* value);
  void AddCentreLine(const char* text);
  // A multi-line text as plain lines, split as SplitLines does.
  void AddTextLines(const char* text, size_t length);
  // "  ERROR: " and the text of a status or product message.
  void AddErrorLine(KRVSTATUS id);

  // Depth: every formatter raises and lowers it in pairs; it never goes below 0.
  void RaiseDepth() { ++m_depth; }
  void LowerDepth() { m_depth = m_depth > 0 ? m_depth - 1 : 0; }
  int32_t GetDepth() const { return m_depth; }

  // Reading, handing out and clearing (the depth is kept).
  int32_t GetCount() const { return static_cast<int32_t>(m_lines.size()); }
  const CKRVString& GetLine(int32_t index) const { return m_lines[index]; }
  // The texts in order; they stay owned by the list.
  std::vector<const char*> HandOut() const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<CKRVString> m_lines;
  int32_t m_depth = 0;
};

// Reading one line back.
enum class PropertyLineKind { Plain, Property, Centre };
struct PropertyLineParts {
  PropertyLineKind kind = PropertyLineKind::Plain;
  int32_t depth = 0;       // of a property line: the marker's offset / 2
  std::string_view label;  // property label or centre heading
  std::string_view value;  // property value
};
PropertyLineParts ParsePropertyLine(const char* line);

// Labels and identifiers.
void MakePropertyLabel(KRVSTATUS labelId, CKRVString& out);
// "OF%08lX:%08lX-ON%08lX:%08lX" of a universal id's four words, each timestamp stored low
// word first (file part, then note part).
void FormatUnidDisplayText(const uint32_t words[4], CKRVString& out);
// The message text, one blank, and the first `length` bytes of `text`.
void FormatLabelledText(KRVSTATUS id, const char* text, uint16_t length, CKRVString& out);

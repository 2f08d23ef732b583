// Report lines: what one node section of a report says, line by line, before it is written
// as rich text. The two sides' property lines are merged by the line difference, so that
// lines of both sides appear once and the lines of one side are marked with it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"

class CDIFFNode;

// Line kinds: the heading of a pair at levels 0 to 4, a top-level property, a nested
// property, a plain line and a centre line. Each kind has its paragraph style and fonts.
enum : int32_t {
  REPORT_KIND_TOP_HEADING = 0,
  REPORT_KIND_NOTE_HEADING = 2,
  REPORT_KIND_ITEM_HEADING = 3,
  REPORT_KIND_RECORD_HEADING = 4,
  REPORT_KIND_PROPERTY = 5,
  REPORT_KIND_NESTED_PROPERTY = 6,
  REPORT_KIND_PLAIN = 7,
  REPORT_KIND_CENTRE = 8,
  REPORT_KIND_COUNT = 9,
};

// Sides: a line of both sides, of the left side only, of the right side only.
enum : int32_t { REPORT_SIDE_COMMON = 0, REPORT_SIDE_LEFT = 1, REPORT_SIDE_RIGHT = 2, REPORT_SIDE_COUNT = 3 };

// Property lines are classified in a working buffer of this size; longer lines become the
// "property is too large" text. A property marker within the first bytes of a line makes
// it top-level.
constexpr size_t REPORT_LINE_BUFFER_BYTES = 65408;
constexpr size_t REPORT_LINE_MAX_BYTES = 65402;
constexpr size_t REPORT_TOP_PROPERTY_MARKER_MAX_OFFSET = 2;

struct ReportLine {
  int32_t kind = 0;
  int32_t side = REPORT_SIDE_COMMON;
  bool passes = true;  // headings: either side passes its filter
  CKRVString text;
  CDIFFNode* node = nullptr;  // the pair, on heading lines
};

class ReportLineList {
 public:
  void Add(int32_t kind, int32_t side, bool passes, const CKRVString& text, CDIFFNode* node);
  // Appends the other list's lines in order and leaves it empty.
  void MoveAll(ReportLineList& other);
  void Clear() { m_lines.clear(); }

  std::vector<ReportLine>& Lines() { return m_lines; }
  const std::vector<ReportLine>& Lines() const { return m_lines; }

 private:
  std::vector<ReportLine> m_lines;
};

// The kind of a property line and the text the report shows for it.
int32_t ClassifyPropertyLine(const char* line, CKRVString& text);

// Merges two sides' property lines into the output: matching runs once with side common,
// the lines between them with their side, each side's changed group moved out when it
// reaches its next top-level property. With `hideIdenticalProperties` the properties,
// script sections and centre lines without a changed line are dropped afterwards.
void AppendPropertyDiff(const char* const* left, int32_t leftCount, const char* const* right, int32_t rightCount,
                        int whitespaceMode, bool hideIdenticalProperties, ReportLineList& output);

// The unmatched lines from the two positions up to the two ends (the positions advance).
void EmitUnmatchedLines(const char* const* left, const char* const* right, int32_t& leftPosition,
                        int32_t& rightPosition, int32_t leftEnd, int32_t rightEnd, ReportLineList& output);

// Drops the groups of unchanged lines; the first line (the heading) is never looked at.
void RemoveIdenticalGroups(ReportLineList& output);

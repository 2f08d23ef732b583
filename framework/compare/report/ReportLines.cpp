// Report lines: classifying property lines, merging the two sides with the line
// difference, and dropping the groups in which nothing changed.
#include "compare/report/ReportLines.h"

#include <cstring>
#include <string>
#include <string_view>

#include "compare/diff/LineDiff.h"
#include "compare/lines/PropertyLineList.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"

namespace {

// A RivovScript module's first property line in its node data's description.
constexpr std::string_view SCRIPT_SECTION_MARKER = "  '++RivovScript Development Environment:";

bool BeginsScriptSection(const CKRVString& text) {
  return std::string_view(text.GetText(), text.GetLength()).starts_with(SCRIPT_SECTION_MARKER);
}

}  // namespace

void ReportLineList::Add(int32_t kind, int32_t side, bool passes, const CKRVString& text, CDIFFNode* node) {
  m_lines.push_back({kind, side, passes, text, node});
}

void ReportLineList::MoveAll(ReportLineList& other) {
  m_lines.insert(m_lines.end(), std::make_move_iterator(other.m_lines.begin()),
                 std::make_move_iterator(other.m_lines.end()));
  other.m_lines.clear();
}

// A marker without its closing ">>" leaves the line as it is (a plain line).
int32_t ClassifyPropertyLine(const char* line, CKRVString& text) {
  const std::string_view whole(line);
  if (whole.size() > REPORT_LINE_MAX_BYTES) {
    LoadMessageString(MSG_PROPERTY_TOO_LARGE, &text);
    return REPORT_KIND_PROPERTY;
  }
  const size_t closeLength = std::strlen(LABEL_END_MARKER);
  if (whole.starts_with(CENTRE_LINE_MARKER)) {
    const std::string_view rest = whole.substr(std::strlen(CENTRE_LINE_MARKER));
    const size_t end = rest.find(LABEL_END_MARKER);
    if (end != std::string_view::npos) {
      text.Assign(rest.data(), end);
      return REPORT_KIND_CENTRE;
    }
  }
  const size_t marker = whole.find(PROPERTY_LINE_MARKER);
  if (marker != std::string_view::npos) {
    const std::string_view rest = whole.substr(marker + std::strlen(PROPERTY_LINE_MARKER));
    const size_t end = rest.find(LABEL_END_MARKER);
    if (end != std::string_view::npos) {
      std::string shown(whole.substr(0, marker));
      shown.append(rest.substr(0, end)).append(":\t").append(rest.substr(end + closeLength));
      text.Assign(shown.data(), shown.size());
      return marker <= REPORT_TOP_PROPERTY_MARKER_MAX_OFFSET ? REPORT_KIND_PROPERTY : REPORT_KIND_NESTED_PROPERTY;
    }
  }
  text.Assign(whole.data(), whole.size());
  return REPORT_KIND_PLAIN;
}

void EmitUnmatchedLines(const char* const* left, const char* const* right, int32_t& leftPosition,
                        int32_t& rightPosition, int32_t leftEnd, int32_t rightEnd, ReportLineList& output) {
  ReportLineList pending[REPORT_SIDE_COUNT];
  auto take = [&](const char* line, int32_t side) {
    CKRVString text;
    const int32_t kind = ClassifyPropertyLine(line, text);
    if (kind == REPORT_KIND_PROPERTY) output.MoveAll(pending[side]);
    pending[side].Add(kind, side, true, text, nullptr);
  };
  while (leftPosition < leftEnd || rightPosition < rightEnd) {
    if (leftPosition < leftEnd) take(left[leftPosition++], REPORT_SIDE_LEFT);
    if (rightPosition < rightEnd) take(right[rightPosition++], REPORT_SIDE_RIGHT);
  }
  output.MoveAll(pending[REPORT_SIDE_LEFT]);
  output.MoveAll(pending[REPORT_SIDE_RIGHT]);
}

void AppendPropertyDiff(const char* const* left, int32_t leftCount, const char* const* right, int32_t rightCount,
                        int whitespaceMode, bool hideIdenticalProperties, ReportLineList& output) {
  std::vector<MatchingBlock> blocks;
  DiffLines(left, leftCount, right, rightCount, blocks, whitespaceMode);
  int32_t leftPosition = 0, rightPosition = 0;
  for (const MatchingBlock& block : blocks) {
    EmitUnmatchedLines(left, right, leftPosition, rightPosition, block.startA, block.startB, output);
    for (int32_t k = 0; k < block.length; ++k, ++leftPosition, ++rightPosition) {
      CKRVString text;
      const int32_t kind = ClassifyPropertyLine(left[leftPosition], text);
      output.Add(kind, REPORT_SIDE_COMMON, true, text, nullptr);
    }
  }
  EmitUnmatchedLines(left, right, leftPosition, rightPosition, leftCount, rightCount, output);
  if (hideIdenticalProperties) RemoveIdenticalGroups(output);
}

// Backwards from the last line: n counts the lines since the last property boundary and s
// since the last script boundary; P, S and C say whether a changed line was seen since
// the last property, script and centre boundary. Dropped lines are marked and removed in
// one pass at the end, so large sections cost linear time.
void RemoveIdenticalGroups(ReportLineList& output) {
  std::vector<ReportLine>& lines = output.Lines();
  std::vector<bool> dropped(lines.size(), false);
  // The `count` lines from `at` on that are still there.
  auto drop = [&](size_t at, size_t count) {
    for (; count > 0 && at < lines.size(); ++at) {
      if (dropped[at]) continue;
      dropped[at] = true;
      --count;
    }
  };
  size_t n = 0, s = 0;
  bool changedProperty = false, changedScript = false, changedCentre = false;
  for (size_t at = lines.size(); at-- > 1;) {
    ++n;
    ++s;
    if (lines[at].side != REPORT_SIDE_COMMON) changedProperty = changedScript = changedCentre = true;
    if (lines[at].kind == REPORT_KIND_CENTRE) {
      if (!changedCentre) drop(at, 1);
      n = s = 0;
      changedCentre = changedScript = false;
    } else if (lines[at].kind == REPORT_KIND_PROPERTY) {
      if (!changedProperty) drop(at, n);
      n = s = 0;
      changedProperty = changedScript = false;
    } else if (BeginsScriptSection(lines[at].text)) {
      if (!changedScript) {
        drop(at, s);
        n -= s;
      }
      s = 0;
      changedScript = false;
    }
  }
  size_t kept = 0;
  for (size_t at = 0; at < lines.size(); ++at)
    if (!dropped[at]) lines[kept++] = std::move(lines[at]);
  lines.resize(kept);
}

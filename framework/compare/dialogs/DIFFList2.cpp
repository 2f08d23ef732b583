// Aligning two property-line arrays into blocks, and finding differences in what is shown.
#include "compare/dialogs/DIFFList2.h"

#include <cstring>
#include <string_view>

#include "compare/diff/LineDiff.h"
#include "compare/lines/PropertyLineList.h"

namespace {

constexpr int NO_LEVEL = -1;

// The level of the block a line opens, or NO_LEVEL when it joins the current block.
int OpenedLevel(const char* text) {
  if (const char* marker = std::strstr(text, PROPERTY_LINE_MARKER))
    return static_cast<int>(marker - text) / PROPERTY_INDENT_BLANKS + 1;
  const std::string_view line(text);
  if (line.starts_with(CENTRE_LINE_MARKER)) return 0;
  if (line.starts_with(SCRIPT_MODULE_LINE_PREFIX)) return SCRIPT_MODULE_BLOCK_LEVEL;
  return NO_LEVEL;
}

}  // namespace

void CDIFFList2::Clear() {
  m_blocks.clear();
  m_current.reset();
  m_displayedLineCount = -1;
}

void CDIFFList2::AlignLines(const char* const* left, int32_t leftCount, const char* const* right, int32_t rightCount,
                            int whitespaceMode) {
  std::vector<MatchingBlock> runs;
  DiffLines(left, leftCount, right, rightCount, runs, whitespaceMode);
  runs.push_back({leftCount, rightCount, 0});
  int32_t i = 0, j = 0;
  for (const MatchingBlock& run : runs) {
    // Changed lines pair up in order; the longer side's surplus stands alone.
    while (i < run.startA || j < run.startB) {
      const char* l = i < run.startA ? left[i++] : nullptr;
      const char* r = j < run.startB ? right[j++] : nullptr;
      AddLine((l ? ALIGNED_LEFT_ONLY : 0) | (r ? ALIGNED_RIGHT_ONLY : 0), l, r);
    }
    for (int32_t k = 0; k < run.length; ++k) AddLine(ALIGNED_SAME, left[i++], right[j++]);
  }
  CloseCurrentBlock();
  MarkAncestors();
}

void CDIFFList2::AddLine(int kind, const char* left, const char* right) {
  const char* text = left ? left : right;
  const int level = text ? OpenedLevel(text) : NO_LEVEL;
  if (level != NO_LEVEL || !m_current) {
    CloseCurrentBlock();
    m_current = std::make_unique<AlignedBlock>();
    m_current->level = level == NO_LEVEL ? 0 : level;
  }
  AlignedBlock& block = *m_current;
  block.lines.push_back({left, right, kind});
  if (kind != ALIGNED_SAME) {
    block.identical = false;
    if (block.openFirst < 0) block.openFirst = block.lineCount;
    block.openLast = block.lineCount;
  } else if (block.openFirst >= 0) {
    block.ranges.push_back({block.openFirst, block.openLast});
    block.openFirst = block.openLast = -1;
  }
  ++block.lineCount;
}

void CDIFFList2::CloseCurrentBlock() {
  if (!m_current) return;
  if (m_current->openFirst >= 0) m_current->ranges.push_back({m_current->openFirst, m_current->openLast});
  m_current->openFirst = m_current->openLast = -1;
  m_blocks.push_back(std::move(m_current));
}

// Walking back from each differing block, the nearest preceding block of each lower level
// (its headings, down to level 0) is marked as differing too, so that it stays shown.
void CDIFFList2::MarkAncestors() {
  int wanted = NO_LEVEL;
  for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
    if (wanted != NO_LEVEL && (*block)->level == wanted) (*block)->identical = false;
    if (!(*block)->identical) wanted = (*block)->level > 0 ? (*block)->level - 1 : NO_LEVEL;
  }
}

void CDIFFList2::BeginFill(bool hide) {
  m_hide = hide;
  m_displayedLineCount = 0;
}

bool CDIFFList2::HasDifferenceAtTop() const {
  int offset = 0;
  for (const auto& block : m_blocks) {
    if (!IsShown(*block)) continue;
    for (const DiffRange& range : block->ranges)
      if (offset + range.first <= 0 && offset + range.last >= 0) return true;
    offset += block->lineCount;
  }
  return false;
}

// A range that starts right after the one before it (touching, as between two blocks) is
// no stop of its own.
int CDIFFList2::NextDifference(int line) const {
  int offset = 0, previousEnd = 0;
  for (const auto& block : m_blocks) {
    if (!IsShown(*block)) continue;
    for (const DiffRange& range : block->ranges) {
      const int start = offset + range.first;
      if (start > line && start > previousEnd + 1) return start;
      previousEnd = offset + range.last;
    }
    offset += block->lineCount;
  }
  return -1;
}

int CDIFFList2::PreviousDifference(int line) const {
  int offset = 0;
  for (const auto& block : m_blocks)
    if (IsShown(*block)) offset += block->lineCount;
  int followingStart = offset;
  for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
    if (!IsShown(**block)) continue;
    offset -= (*block)->lineCount;
    for (auto range = (*block)->ranges.rbegin(); range != (*block)->ranges.rend(); ++range) {
      const int start = offset + range->first;
      if (start < line && offset + range->last + 1 < followingStart) return start;
      followingStart = start;
    }
  }
  return -1;
}

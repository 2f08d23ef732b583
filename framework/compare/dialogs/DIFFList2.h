// CDIFFList2: the two sides' property lines aligned for the text compare dialog. Lines are
// grouped in blocks, one per property with the lines that follow it; each block knows
// whether it differs and the runs of differing lines in it, which the dialog uses to hide
// identical properties and to step from difference to difference.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// Kinds of aligned lines: bit 1 a left line, bit 2 a right line (both: a changed line).
enum : int { ALIGNED_SAME = 0, ALIGNED_LEFT_ONLY = 1, ALIGNED_RIGHT_ONLY = 2, ALIGNED_CHANGED = 3 };

// Block openers besides property lines: a script module's header line opens a block of
// this level.
constexpr char SCRIPT_MODULE_LINE_PREFIX[] = "  '++RivovScript Development Environment:";
constexpr int SCRIPT_MODULE_BLOCK_LEVEL = 2;

// One row of the panes: the texts point into the caller's line arrays (null on the side
// that has no line there).
struct AlignedLine {
  const char* left;
  const char* right;
  int kind;
};

// A run of differing lines of a block, first and last counted within the block.
struct DiffRange {
  int first;
  int last;
};

struct AlignedBlock {
  int lineCount = 0;
  bool identical = true;
  int level = 0;
  std::vector<AlignedLine> lines;
  std::vector<DiffRange> ranges;
  int openFirst = -1;  // the range being extended, -1 when none is open
  int openLast = -1;
};

class CDIFFList2 {
 public:
  // Building: aligns the two arrays with the line difference in the given white-space
  // mode, then keeps every differing block's headings (see MarkAncestors).
  void AlignLines(const char* const* left, int32_t leftCount, const char* const* right, int32_t rightCount,
                  int whitespaceMode);
  void AddLine(int kind, const char* left, const char* right);
  void CloseCurrentBlock();
  void MarkAncestors();
  void Clear();

  const std::vector<std::unique_ptr<AlignedBlock>>& Blocks() const { return m_blocks; }
  bool IsShown(const AlignedBlock& block) const { return !(m_hide && block.identical); }

  // Filling: what the panes show after a fill with this hide flag (the caller appends the
  // shown blocks' lines).
  void BeginFill(bool hide);
  void CountShown(const AlignedBlock& block) { m_displayedLineCount += block.lineCount; }
  int DisplayedLineCount() const { return m_displayedLineCount; }
  bool HideFlag() const { return m_hide; }

  // Navigation over the shown lines, numbered from 0: whether a difference covers line 0,
  // and the first line of the next (previous) difference from `line`, or -1.
  bool HasDifferenceAtTop() const;
  int NextDifference(int line) const;
  int PreviousDifference(int line) const;

 private:
  std::vector<std::unique_ptr<AlignedBlock>> m_blocks;
  std::unique_ptr<AlignedBlock> m_current;
  int m_displayedLineCount = -1;
  bool m_hide = false;
};

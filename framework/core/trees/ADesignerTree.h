// ADesignerTree: the look of the suite's design trees on ATree: indentation by level, an
// expand button, one image per node from a strip bitmap, a selection marker and the font
// the derived trees draw captions with.
#pragma once
#include "afxwin.h"
#include "core/trees/ATree.h"

// Bitmaps of the module's resources: the selection marker (8x12), the collapsed and the
// expanded expand button (13x13) and the image strip (43 cells of 14x13).
enum : UINT {
  IDB_TREE_SELECTION_MARKER = 601,
  IDB_TREE_IMAGE_STRIP = 608,
  IDB_TREE_BUTTON_COLLAPSED = 625,
  IDB_TREE_BUTTON_EXPANDED = 626,
};

// Layout of a node's entry in pixels; derived trees draw their captions to match.
enum : int {
  DESIGNER_TREE_LEFT_MARGIN = 18,
  DESIGNER_TREE_BUTTON_ADVANCE = 15,
  DESIGNER_TREE_INDENT = 14,  // per level, and the width of an image cell
  DESIGNER_TREE_IMAGE_HEIGHT = 13,
  DESIGNER_TREE_BUTTON_SIZE = 13,
  DESIGNER_TREE_IMAGE_ADVANCE = 18,
  DESIGNER_TREE_TOP_OFFSET = 2,  // of bitmaps and text below the entry's top
  DESIGNER_TREE_MARKER_X = 3,
  DESIGNER_TREE_MARKER_WIDTH = 8,
  DESIGNER_TREE_MARKER_HEIGHT = 12,
  DESIGNER_TREE_MIN_HEIGHT = 18,
};

class ADesignerTree : public ATree {
  DECLARE_DYNCREATE(ADesignerTree)

 public:
  ADesignerTree();
  ~ADesignerTree() override;

  void GetItemHeight(int* height) override;
  void DrawNode(ATreeNode* node, BOOL hasFocus, CDC* dc, const RECT& rect) override;
  BOOL OnKey(UINT virtualKey) override;

  // The normal font's text height, at least the minimum entry height; always 0.
  virtual int GetNodeHeight(int* height);
  // True while the children are not loaded yet, or when there is a first child.
  virtual bool NodeHasChildren(const ATreeNode* node);
  // Whether x lies on the node's expand button (with a margin to its left); y is not used.
  virtual bool HitExpandButton(const ATreeNode* node, int x, int y);

 protected:
  // The caption font, made at its first use: trees built only to compare never draw.
  CFont& NormalFont();
  // The measures derived trees truncate captions with.
  int m_textHeight = 0;
  int m_ellipsisWidth = 0;
  int m_ellipsisWidthBold = 0;

  // Loaded at the first draw, like the font.
  CBitmap m_selectionMarker;
  CBitmap m_buttonCollapsed;
  CBitmap m_buttonExpanded;
  CBitmap m_imageStrip;

  // Copies a cell of one of the bitmaps above (from sourceX) to the entry.
  void DrawBitmap(CDC* dc, CBitmap& bitmap, int x, int y, int width, int height, int sourceX);

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void MeasureFonts();
  void LoadBitmaps();
  bool m_bitmapsLoaded = false;
  CFont m_fontNormal;
  // Asks the hook, then expands or collapses the caret's node.
  void ChangeCaretNode(ATreeNode* node, UINT action);
};

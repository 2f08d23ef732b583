// ATree: a tree of nodes kept in memory and shown in an owner-drawn list box, one entry
// per visible node in pre-order. Items, actions, states and navigation codes are those
// of the tree-view control, so the design trees of the dialogs program it like one.
#pragma once
#include <cstdint>

#include "afxwin.h"

// Mask bits of a node's item the tree reads (the tree-view's values).
enum : UINT {
  ATREE_MASK_TEXT = TVIF_TEXT,
  ATREE_MASK_IMAGE = TVIF_IMAGE,
  ATREE_MASK_DRAW_OPTION = TVIF_PARAM,  // the parameter says whether the expand button shows
  ATREE_MASK_STATE = TVIF_STATE,
};

// State bits: the tree's own selection, expanded, children loaded; "focused" only in the
// item copies handed to OnItemExpanding by the key handlers (the caret node).
enum : UINT {
  ATREE_STATE_FOCUSED = 0x01,
  ATREE_STATE_SELECTED = TVIS_SELECTED,
  ATREE_STATE_EXPANDED = TVIS_EXPANDED,
  ATREE_STATE_CHILDREN_LOADED = 0x40,
};

// Navigation codes of NextNode (tree-view values, where they have one).
enum : UINT {
  ATREE_NEXT = TVGN_NEXT,                // pre-order over all nodes
  ATREE_PREVIOUS = TVGN_PREVIOUS,        // previous sibling, else parent
  ATREE_TOP = TVGN_FIRSTVISIBLE,         // the node of the list's top entry
  ATREE_NEXT_VISIBLE = TVGN_NEXTVISIBLE,
  ATREE_CARET = TVGN_CARET,
  ATREE_NEXT_SELECTED = 11,
};

// SetBranchState flags and the option flags of the tree.
enum : UINT { ATREE_WHOLE_BRANCH = 0x1 };
enum : uint32_t { ATREE_OPTION_TAKE_DELETE = 0x1 };

// One node, owned by the tree; its item's handle is the node itself.
struct ATreeNode {
  TVITEMW item{};
  ATreeNode* parent = nullptr;
  ATreeNode* firstChild = nullptr;
  ATreeNode* lastChild = nullptr;  // so a new last child is linked without a walk
  ATreeNode* previous = nullptr;
  ATreeNode* next = nullptr;
  int32_t level = 0;  // -1 for the root record, 0 at the top

  bool IsExpanded() const { return (item.state & ATREE_STATE_EXPANDED) != 0; }
};

class ATree : public CListBox {
  DECLARE_DYNCREATE(ATree)

 public:
  ATree();
  ~ATree() override;

  // Subclasses a dialog's owner-drawn list box (fixed height, no strings, not sorted) and
  // gives its entries the tree's height.
  BOOL SubclassTreeItem(UINT id, CWnd* parent);

  // Building. `parent` may be TVI_ROOT; the node becomes its last child (`insertAfter`
  // is not used). DeleteNode of TVI_ROOT empties the tree.
  ATreeNode* NewNode(HTREEITEM parent, HTREEITEM insertAfter, const TVITEMW* item);
  void DeleteNode(HTREEITEM node);
  void FreeSubtree(ATreeNode* node, bool includeNode);

  // Expanding and collapsing with TVE_COLLAPSE, TVE_EXPAND or TVE_TOGGLE, plus
  // TVE_COLLAPSERESET to free the children of a collapsed node.
  void SetNodeState(ATreeNode* node, UINT action);
  void SetBranchState(HTREEITEM node, UINT action, UINT flags);

  // Navigation and position.
  ATreeNode* NextNode(HTREEITEM node, UINT code);
  ATreeNode* EnsureVisible(ATreeNode* node);
  int ItemFromPoint(int x, int y);
  void ClearSelection();
  // Re-lists a node's visible subtree (null or the root record: the whole list).
  void RefreshNodeItems(ATreeNode* node);

  // Options and the root record.
  uint32_t m_options = 0;
  ATreeNode* Root() { return &m_root; }

  // Owner drawing.
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

  // What derived trees shape. GetItemHeight(int*) writes the entry height (the base
  // writes nothing); the list box's own GetItemHeight(int index) stays reachable.
  using CListBox::GetItemHeight;
  virtual void GetItemHeight(int* height);
  virtual void DrawNode(ATreeNode* node, BOOL hasFocus, CDC* dc, const RECT& rect);
  virtual BOOL OnKey(UINT virtualKey);
  virtual void ToggleCaretNode();
  // Nonzero vetoes the expansion or collapse.
  virtual BOOL OnItemExpanding(UINT action, TVITEMW* item);
  // Called just before a node is freed.
  virtual void OnDeleteNode(ATreeNode* node);

 protected:
  // Layout metrics: set by the derived tree that draws.
  int16_t m_leftMargin = 0;
  int16_t m_buttonAdvance = 0;
  int32_t m_indent = 0;  // per level, also the width of an image cell
  int32_t m_imageHeight = 0;
  int32_t m_buttonWidth = 0;
  int32_t m_buttonHeight = 0;

  // Entries and nodes.
  ATreeNode* NodeAt(int index) const;
  int FindEntry(const ATreeNode* node) const;
  int CaretEntry() const;  // the caret index when it names an entry, else -1
  TVITEMW CaretItemCopy(ATreeNode* node);
  void RepaintEntry(int index);

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  ATreeNode m_root;
  int m_anchor = -1;

  ATreeNode* NodeOf(HTREEITEM item);
  void FreeNode(ATreeNode* node);
  bool AncestorsExpanded(const ATreeNode* node) const;
  void RemoveEntries(int index, int32_t level);
  void ListVisibleSubtree(ATreeNode* node, int index);
  void RestoreCaret(int caret, ATreeNode* caretNode);
  void SetBranchStateOf(ATreeNode* node, UINT action, UINT flags);
  void SuspendRedraw();
  void ResumeRedraw();
  void MarkSelected(int index);
};

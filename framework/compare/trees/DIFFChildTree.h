// CDIFFChildTree: one of the two visible trees of a comparison. The left tree shows the left
// payload of every shown pair, the right tree the right one, each pair on the same row of
// both; the twins keep expansion, scrolling and right-click selection in step and carry the
// pair commands (differences, help, match, compare, filter and merge).
#pragma once
#include <cstdint>
#include <vector>

#include "afxcmn.h"
#include "compare/pairs/DIFFParentTree.h"
#include "core/string/KRVString.h"

class CompareOptions;

// Commands of the pair context menu (menu 1311) and the control ids of the two trees.
enum : UINT {
  IDM_DIFF_PAIR_CONTEXT = 1311,
  ID_DIFF_WHATS_THIS = 1319,
  ID_DIFF_DIFFERENCES = 1320,
  ID_DIFF_COMPARE = 1322,
  ID_DIFF_MATCH = 1323,
  ID_DIFF_ADD_TO_SMART_FILTER = 60009,
  ID_DIFF_MERGE_TO_RIGHT = 60010,
  ID_DIFF_MERGE_TO_LEFT = 60011,
  IDC_DIFF_LEFT_TREE = 5067,
  IDC_DIFF_RIGHT_TREE = 5068,
};

// Hears of each help document the help database has for an item; the answer is not used.
typedef KRVSTATUS (*HelpDocumentCallback)(DBHANDLE helpDb, NOTEID document, void* context);

class CDIFFChildTree : public CTreeCtrl {
 public:
  // One step of the way down to an item: its place among its siblings and its key.
  struct PathStep {
    int32_t position;
    CKRVString key;
  };

  CDIFFChildTree();
  ~CDIFFChildTree() override;

  // Creates the control in `parent`, fills its top level and turns info tips on when the
  // session has help and the options ask for tool tips.
  BOOL Create(CWnd* parent, UINT id, CDIFFParentTree* session, CDIFFChildTree* twin, bool leftSide);
  // Inserts the items of the pairs below `parent` (TVI_ROOT: the top level).
  void InsertChildren(HTREEITEM parent);
  // Lets every payload of the session re-read whether it passes the filter set.
  void RefreshItemFilters();
  // Remembers the way down to `item` (null: the caret, else the root item), and opens it again.
  void SavePath(HTREEITEM item);
  void RestorePath();
  // Finds the help documents of an item's payload by its help key, falling back a level
  // at a time; reports when no level has one. Nothing without the session's help database.
  void LookupHelp(HTREEITEM item, HelpDocumentCallback callback, void* context);

  // The pair of an item, and this tree's payload of a pair.
  CDIFFNode* PairOf(HTREEITEM item) const;
  CDIFFNodeData& OwnSide(const CDIFFNode* pair) const { return pair->Side(m_leftSide); }
  bool IsLeft() const { return m_leftSide; }

  // Whether the caret pair's element can be merged to the other side, and whether the two
  // carets can be matched into one pair.
  bool CanMergeCaret() const;
  bool CanMatchCarets() const;
  // Whether the two carets' payloads can be compared, and the caret's element filtered out.
  bool CanCompareCarets() const;
  bool CanFilterCaret() const;
  // The pair context menu's entries enabled and removed for a click on `clicked` (or none).
  void PreparePairMenu(CMenu& popup, const CDIFFNode* clicked) const;

  // Double click and Enter: a nested comparison, else the details of the caret pair.
  virtual void Activate();
  // Reflected notifications.
  virtual void OnGetDispInfo(NMHDR* header, LRESULT* result);
  virtual void OnItemExpanding(NMHDR* header, LRESULT* result);
  virtual void OnSelChanged(NMHDR* header, LRESULT* result);
  virtual void OnGetInfoTip(NMHDR* header, LRESULT* result);

  // Pair commands.
  void OnDifferences();
  void OnCompare();
  void OnMatch();
  void OnMergeCaret();
  void OnAddToSmartFilter();
  void OnWhatsThis();

 protected:
  // Messages.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  afx_msg LRESULT OnGetDlgCode(WPARAM virtualKey, LPARAM message);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Makes the twin show the pair of this tree's first visible item first.
  void ScrollTwin();
  // Removes the child items of the root items of both trees and collapses them.
  void CollapseBothRoots();
  // The nearest ancestor item of the caret (or the caret) whose payload is of one of `kinds`.
  HTREEITEM CaretAncestorOfKind(std::initializer_list<int32_t> kinds) const;
  // After a change: the affected pairs refreshed and the path to `anchor` opened again.
  void RebuildAround(CDIFFNode* pair, HTREEITEM anchor);
  // The merge itself, by the kind of pair; the status of the payload operation.
  KRVSTATUS MergePair(CDIFFNode* pair);
  CDIFFChildTree* LeftTree() { return m_leftSide ? this : m_twin; }
  CDIFFChildTree* RightTree() { return m_leftSide ? m_twin : this; }

  CDIFFParentTree* m_session = nullptr;
  CDIFFChildTree* m_twin = nullptr;
  bool m_leftSide = false;
  CompareOptions* m_options = nullptr;
  std::vector<PathStep> m_savedPath;
  CImageList m_kindImages;
  CImageList m_stateImages;
};

// Collapses an item and removes its child items, so that its children are inserted again
// when it is next expanded.
void CollapseAndReset(CTreeCtrl& tree, HTREEITEM item);

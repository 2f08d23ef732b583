// CRivovTree: the snapshot browser's tree control. It owns its items' data, keeps the
// user's marks (state pictures, never the control's own selection), enables its parent's
// rollback and compare buttons for what is marked, and runs both operations.
#pragma once
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "afxcmn.h"
#include "core/design/DesignElementKind.h"
#include "core/string/KRVString.h"
#include "rivov/collection.h"

class CUndoTargetNode;
class CUndoSourceNode;
class CRivovTree;

// State pictures: collapsed and expanded branch, unmarked and marked leaf.
enum : int { STATE_COLLAPSED = 1, STATE_EXPANDED = 2, STATE_UNMARKED = 3, STATE_MARKED = 4 };
// The data of a message entry (a category's is 0).
constexpr DWORD_PTR MESSAGE_ENTRY_DATA = ~static_cast<DWORD_PTR>(0);

// Passed along while the view's entries are read.
struct SnapshotViewReadContext {
  NOTEID noteId = 0;
  DBHANDLE db = NULLHANDLE;
  CKRVString previousUnid;
  HTREEITEM noteItem = TVI_ROOT;
  CRivovTree* tree = nullptr;
  HTREEITEM insertAt = TVI_LAST;  // TVI_LAST or TVI_FIRST among a note's snapshots
};

class CRivovTree : public CTreeCtrl {
 public:
  CRivovTree();
  ~CRivovTree() override;

  // The kind and state image lists, from the module's bitmaps; false when one is missing.
  bool LoadPictures();

  // Filling, implemented by the tree that knows where snapshots come from.
  virtual void Fill(const char* path, bool append) = 0;
  virtual void Refresh(const char* path, HTREEITEM item) = 0;

  // Inserts an item with the kind's picture, `data` and the state picture (0: none).
  HTREEITEM InsertEntry(HTREEITEM parent, HTREEITEM after, const char* text, DesignElementKind kind, int state,
                        DWORD_PTR data);
  // Reads `count` entries from `position` and drops the snapshots no longer read.
  STATUS ReadViewEntries(HCOLLECTION collection, COLLECTIONPOSITION* position, uint32_t count,
                         SnapshotViewReadContext& context);

  // What the marks allow.
  bool CanRollback() const;
  bool CanCompare() const;

  // The marked items with their parents, in the order they were marked.
  const std::vector<std::pair<HTREEITEM, HTREEITEM>>& Selection() const { return m_selection; }
  const CKRVString& Path() const { return m_path; }

  // Used by the entry reader: the items found so far and the snapshots seen.
  std::map<NOTEID, HTREEITEM> m_snapshotItems;
  std::map<CKRVString, HTREEITEM, bool (*)(const CKRVString&, const CKRVString&)> m_noteItems;
  std::map<DesignElementKind, HTREEITEM> m_categories;
  HTREEITEM m_damagedCategory = nullptr;  // after every kind's, made for the first damaged snapshot
  std::set<NOTEID> m_seen;

 protected:
  // Marking, expansion and the parent's buttons.
  void SetStatePicture(HTREEITEM item, int state);
  int StatePicture(HTREEITEM item) const;
  void Toggle(HTREEITEM item);
  void ExpandBranch(HTREEITEM item, bool recursive);
  void CollapseBranch(HTREEITEM item);
  void Mark(HTREEITEM item);
  void Unmark(HTREEITEM item);
  void UnmarkAll();
  void UpdateButtons();
  // Puts the caret on `item`, the one selection change the tree lets through.
  void MoveCaret(HTREEITEM item);
  void EnableParentButton(UINT id, bool enable);
  // Deletes the data of `item` and its children, and the items (not the categories).
  void DeleteItemData(HTREEITEM item);
  void DeleteSnapshotItem(HTREEITEM item);
  // A branch's depth below the root: 0 for top-level items.
  int Depth(HTREEITEM item) const;
  const CUndoSourceNode* SourceOf(HTREEITEM item) const;

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSelChanging(NMHDR* header, LRESULT* result);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRollbackSelected(WPARAM, LPARAM);
  afx_msg LRESULT OnCompareSelected(WPARAM, LPARAM);
  afx_msg void OnRollbackCommand();
  afx_msg void OnRefreshCommand();
  afx_msg void OnCloseCommand();
  DECLARE_MESSAGE_MAP()

  CImageList m_images;
  CImageList m_states;
  CKRVString m_path;
  std::vector<std::pair<HTREEITEM, HTREEITEM>> m_selection;
  bool m_multiSelect = false;
  bool m_compareEnabled = false;
  bool m_movingCaret = false;
};

// ADatabaseCtrl: the check-box tree of the design-selection page. Under one "Everything"
// root it lists a note set's design notes grouped by type, keeps the ticks of parents and
// children consistent, counts the ticked notes and tells its parent of every note it visits.
// The damaged notes the set had to leave out are listed last, under a heading of their own
// and without check boxes: they cannot be chosen.
#pragma once
#include "afxcmn.h"
#include "design/dialogs/DesignTypeSelection.h"

class CKRVNoteSet;

// Bitmaps: the tree's item images (14 by 13 pixels each) and its check boxes (13 by 13:
// none, unticked, ticked), black as the mask of both.
enum : UINT { IDB_DESIGN_TREE_IMAGES = 608, IDB_DESIGN_TREE_TICKS = 609 };
// The notification code the parent gets for every note item a tick visits.
enum : UINT { DESIGN_TREE_NOTE_TICKED = 1 };
// The root item's data: the index of the "Everything" type; the damaged notes' heading's
// data, past every type.
constexpr DWORD_PTR DESIGN_TREE_ROOT_DATA = 14;
constexpr DWORD_PTR DESIGN_TREE_DAMAGED_DATA = 0xFFFF;

class ADatabaseCtrl : public CTreeCtrl {
  DECLARE_DYNCREATE(ADatabaseCtrl)

 public:
  ADatabaseCtrl() = default;

  // Rebuilds the tree from `noteSet` (not owned) with every note ticked; the root item.
  HTREEITEM Fill(CKRVNoteSet* noteSet);
  // Shows a selection as ticks, and writes the ticks into one.
  void ApplySelection(const DesignTypeSelection& selection);
  void ReadSelection(DesignTypeSelection* selection);
  // Ticks or unticks `item` and everything below it, and brings the items above in line.
  void SetTick(HTREEITEM item, bool ticked);

  // The counts of the last fill, kept current by SetTick.
  int GetNoteCount() const { return m_noteCount; }
  int GetTickedCount() const { return m_tickedCount; }
  HTREEITEM GetRoot() const { return m_root; }
  // The heading of the damaged notes, or null when there are none.
  HTREEITEM GetDamagedHeading() const { return m_damaged; }

 protected:
  // Ticks of the items above `item`: each is ticked when all its children are.
  void UpdateAncestors(HTREEITEM item);
  void NotifyParent();
  bool AllChildrenTicked(HTREEITEM item) const;
  // Note items sit under a type item; the root and the type items are never counted.
  bool IsNoteItem(HTREEITEM item) const;
  // The damaged notes' heading and its items, which take no tick.
  bool IsDamagedItem(HTREEITEM item) const;
  void AddDamagedNotes(const CKRVNoteSet& noteSet);

  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyDownNotify(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  CKRVNoteSet* m_noteSet = nullptr;
  HTREEITEM m_root = nullptr;
  HTREEITEM m_damaged = nullptr;
  int m_noteCount = 0;
  int m_tickedCount = 0;
  CImageList m_images;
  CImageList m_ticks;
};

// ALibraryView: the Library pane of the library manager, holding the templates design
// elements are taken from. It adds to the pane base its own multiple selection by mouse,
// its keys (Delete closes libraries, Ctrl then C copies to the clipboard database), the
// search filter, template-name matching of open libraries and its context menu.
#pragma once
#include <vector>

#include "holb/AHolbrineTree.h"
#include "holb/LibrarySearch.h"
#include "holb/PaneMenus.h"

class AInfoView;

class ALibraryView : public AHolbrineTree {
 public:
  ALibraryView();

  // The notebook previews go to (may stay null).
  void SetInfoView(AInfoView* info) { m_info = info; }

  const char* GetListKeyPrefix() const override { return "HolbrineLib"; }
  void ShowInPreview(AUINode* data) override;
  BOOL OnKey(UINT virtualKey) override;
  void SetFilter(const void* filter) override;
  const void* GetFilter() const override { return m_filter; }
  bool IsDatabaseOpen(DBHANDLE database) const override;
  bool IsTemplateOpen(const CKRVString& name) const;
  void CloseAllDatabases(bool saveList) override;

  // The search: matching entries get the match bit and are logged; then the filter is set.
  void RunSearch(const HolbSearch& search);
  // Puts the selected elements and the selected group objects' members on the clipboard.
  void CopyToClipboardDatabase();

  // The context menu's state for the selection, `clicked` the node under the cursor.
  std::vector<HolbMenuItemState> MenuStates(ATreeNode* clicked);

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SelectRange(ATreeNode* to);

  AInfoView* m_info = nullptr;
  // The click being made: what its release does, where it was pressed and on what.
  bool m_togglePending = false;
  bool m_rangePending = false;
  bool m_reselectPending = false;
  CPoint m_pressPoint;
  ATreeNode* m_pressNode = nullptr;
  std::vector<ATreeNode*> m_pressSelection;
  // The last node selected on its own; null for none.
  ATreeNode* m_anchorNode = nullptr;
  const void* m_filter = nullptr;
};

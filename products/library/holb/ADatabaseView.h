// ADatabaseView: the Database pane of the library manager, holding the target databases.
// It adds to the pane base its keys (Delete removes elements from the database after
// asking, Ctrl then V pastes the clipboard database), the drop-target side of a drag, the
// moving of actions and its context menu.
#pragma once
#include <vector>

#include "holb/AHolbrineTree.h"
#include "holb/PaneMenus.h"

class AInfoView;

class ADatabaseView : public AHolbrineTree {
 public:
  ADatabaseView();

  void SetInfoView(AInfoView* info) { m_info = info; }

  const char* GetListKeyPrefix() const override { return "HolbrineDb"; }
  void ShowInPreview(AUINode* data) override;
  BOOL OnKey(UINT virtualKey) override;
  void CloseAllDatabases(bool saveList) override;

  // Deletes the selected elements, group objects and actions after asking.
  void DeleteSelection();
  // Moves each selected action one place up (0) or down (1).
  void MoveSelectedActions(int direction);
  // Links the selected actions to shared ones, or makes linked ones local again.
  void ShareSelectedActions(bool share);
  // Whether the drop-target node is an action.
  bool IsDropOnAction() const { return m_dropOnAction; }

  // The context menu's state for `node` (the node under the cursor) and the selection.
  std::vector<HolbMenuItemState> MenuStates(ATreeNode* node);

 protected:
  afx_msg LRESULT OnDragOver(WPARAM point, LPARAM accept);
  afx_msg LRESULT OnDragLeave(WPARAM, LPARAM);
  afx_msg LRESULT OnHover(WPARAM, LPARAM point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  ATreeNode* NodeAtPoint(LPARAM point);
  // The selected nodes a delete removes: headers and nodes whose parent goes are skipped.
  std::vector<ATreeNode*> GatherDeletions();
  void DeleteNodeOf(ATreeNode* node);

  AInfoView* m_info = nullptr;
  bool m_dropOnAction = false;
};

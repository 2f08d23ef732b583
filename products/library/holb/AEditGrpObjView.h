// AEditGrpObjView: the member tree of the group-object editor. It lists one database's
// elements as the Database pane does, read-only, without group objects, profile documents
// or shared actions; its selection is the check marks of the members. A click flips a
// check mark, and the dependencies of an element can be shown underlined.
#pragma once
#include <vector>

#include "holb/ADatabaseView.h"

// The editor's button that any change of the check marks enables.
constexpr UINT IDC_HOLB_GROUP_REVERT = 1051;

class AEditGrpObjView : public ADatabaseView {
 public:
  AEditGrpObjView();

  // Marks the caret element's dependencies (underlined), keeping the check marks.
  void SelectDependencies() override;
  // Takes the underlines away, keeping the check marks.
  void DeselectDependencies();
  void SelectCaretSubtree() override;
  bool DependenciesShown() const { return m_dependenciesShown; }
  void ForgetDependencies() { m_dependenciesShown = false; }

  // The context menu's states for `node`: the Database pane's, less what the editor has
  // not.
  std::vector<HolbMenuItemState> EditorMenuStates(ATreeNode* node);

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void EnableRevert();

  ATreeNode* m_anchor = nullptr;
  bool m_dependenciesShown = false;
};

// CCallTreeDlg: the results window's pop-up window showing the run's call tree, one item per
// call, or with "Combine Children" one item per procedure under the same parent, its
// children merged below it. "Show Function" shows the selected call's procedure.
#pragma once
#include "afxcmn.h"
#include "common/ProfileResults.h"
#include "viewer/ChildCallsDlg.h"

// Settings of the window in the viewer's section, and its smallest size in pixels.
constexpr char SAMREL_TREE_COMBINE_KEY[] = "TreeCombineChildCalls";
constexpr char SAMREL_TREE_PLACEMENT_KEY[] = "TREE_WindowInfo";
constexpr int SAMREL_TREE_MIN_WIDTH = 225;
constexpr int SAMREL_TREE_MIN_HEIGHT = 105;

class CCallTreeDlg : public CDialog {
 public:
  CCallTreeDlg();

  // The model the tree is built from, and the pane "Show Function" drives (it selects the
  // procedure's row of the main list too).
  void Attach(const CProfileResults* model, CChildCallsDlg* childCalls);
  // Empties the tree and adds every top-level call of the model.
  void Rebuild();
  // Adds `call` and, below it, its children under `parent` (TVI_ROOT for a top-level call),
  // with a stack of its own, so deep trees do not recurse.
  void AddCall(HTREEITEM parent, const CFunctionCall& call);

  bool IsCombining() const { return m_combine; }
  CTreeCtrl& GetTree() { return m_tree; }

 protected:
  BOOL OnInitDialog() override;
  // The window lives as long as the results window; Esc and its close box hide it, as the
  // View menu's command does.
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnCombine();
  afx_msg void OnShowFunction();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  HTREEITEM FindChild(HTREEITEM parent, const FunctionKey& key) const;
  // The item of `call` under `parent`: the one it shares when combining, else a new one;
  // none when the call's procedure has no record.
  HTREEITEM ItemFor(HTREEITEM parent, const CFunctionCall& call);

  const CProfileResults* m_model = nullptr;
  CChildCallsDlg* m_childCalls = nullptr;
  CTreeCtrl m_tree;
  bool m_combine = true;
};

// CDesignTreeDlgEx: the design-selection page of a tabbed window. A check-box tree of the
// database's design notes whose tab label tells how many are ticked; it edits the page's
// design-type selection, written back whenever the page's data is saved.
#pragma once
#include "design/dialogs/ADatabaseCtrl.h"
#include "design/dialogs/CKRVDialogEx.h"

// The page's template and controls.
enum : UINT { IDD_DESIGN_TREE_PAGE = 631, IDC_DESIGN_TREE = 2009, IDC_DESIGN_TREE_LABEL = 2023 };

class CDesignTreeDlgEx : public CKRVDialogEx {
 public:
  // Creates the page window at once (a modeless child of `parent`) and shows `selection`.
  CDesignTreeDlgEx(CKRVNoteSet* noteSet, DesignTypeSelection* selection, CWnd* parent, const char* helpKey);

  // The window exists already: 1.
  BOOL CreateChild(CWnd* parent) override;
  ADatabaseCtrl& Tree() { return m_tree; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  // Tree and label follow the page's size.
  void Layout();
  void UpdateLabel();

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTreeTicked(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  ADatabaseCtrl m_tree;
  CKRVNoteSet* m_noteSet;
  DesignTypeSelection* m_selection;
};

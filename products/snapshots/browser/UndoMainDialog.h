// CUndoMainDialog: the snapshot browser's window for one database: the line naming it, the
// snapshot tree, the rollback and compare buttons, Help, About and Close. Its placement is
// kept in the suite's settings between runs.
#pragma once
#include "browser/IconButton.h"
#include "browser/UndoTree.h"
#include "core/controls/KRVHelpDialog.h"
#include "core/string/KRVString.h"

// The smallest the window can be made, in pixels.
constexpr int TOLMEK_MIN_WIDTH = 640;
constexpr int TOLMEK_MIN_HEIGHT = 330;

class CUndoMainDialog : public CKRVHelpDialog {
 public:
  CUndoMainDialog(const char* path, CWnd* parent = nullptr);

  CKRVString m_path;
  CKRVString m_caption;
  CUndoTree m_tree;
  CIconButton m_compare;
  CIconButton m_rollback;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnRollback();
  afx_msg void OnCompare();
  afx_msg void OnAbout();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
};

// CDesignTreeDlgEx2: the design-selection page of the analysis's start window. The shared
// page with a taller tree and without a Help button of its own: the window's Help serves.
#pragma once
#include "design/dialogs/CDesignTreeDlgEx.h"

class CDesignTreeDlgEx2 : public CDesignTreeDlgEx {
 public:
  CDesignTreeDlgEx2(CKRVNoteSet* noteSet, DesignTypeSelection* selection, CWnd* parent, const char* helpKey);

 protected:
  void PlaceTree();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

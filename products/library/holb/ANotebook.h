// ANotebook: a child window holding a tab control and one page window per tab; choosing a
// tab hides the page shown and places and shows the chosen one. The library manager's
// notebook of the log and the two previews builds on it.
#pragma once
#include <vector>

#include "afxcmn.h"

// The tab control's id inside the notebook.
constexpr UINT HOLB_NOTEBOOK_TABS = 99;

class ANotebook : public CWnd {
 public:
  // The notebook window with its tab control, no page yet.
  BOOL CreateNotebook(CWnd* parent, const RECT& rect, UINT id);
  // Adds a page (a child window of the notebook) under the tab text, last.
  void AddPage(CWnd* page, LPCWSTR text);

  // The page switch: the old page hidden, the tab selected, the new page placed and shown.
  void SelectTab(int index);
  int GetCurrentTab() const { return m_current; }
  CTabCtrl& GetTabs() { return m_tabs; }

 protected:
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceCurrentPage();

  CTabCtrl m_tabs;
  std::vector<CWnd*> m_pages;
  int m_current = -1;
};

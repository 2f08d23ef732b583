// CTabbedMainEx: a modal window with a tab control hosting up to six pages. It switches
// between them, follows the size of the page shown, routes Enter to the page's default
// button and, unless told not to, adds a design-selection page of its own.
#pragma once
#include "afxcmn.h"
#include "design/dialogs/CKRVDialogEx.h"

class CKRVNoteSet;

// The window's template and controls: the tab control and the hidden default button.
enum : UINT { IDD_TABBED_MAIN = 639, IDC_TABBED_TABS = 2021, IDC_TABBED_ENTER = 2011 };
// Flags: add no design page; give the design page the window's help key.
enum : int { TABBED_NO_DESIGN_PAGE = 1, TABBED_DESIGN_PAGE_HELP = 2 };
// The most pages a tabbed window holds.
constexpr int TABBED_MAX_PAGES = 6;

class CTabbedMainEx : public CDialog {
 public:
  explicit CTabbedMainEx(UINT templateId = IDD_TABBED_MAIN);
  ~CTabbedMainEx() override;

  // Set before DoModal: the pages in tab order (not owned), the note set and help key of
  // the design page, and the TABBED_* flags. Pages past the sixth are dropped.
  void SetPages(CKRVDialogEx* const* pages, int count);
  CKRVNoteSet* m_noteSet = nullptr;
  int m_flags = 0;
  CKRVString m_helpKey;

  // The tabbed window of this module that is active, if any.
  static CTabbedMainEx* ActiveWindow();
  // The label-changed callback each page gets: its tab takes the page's tab label.
  static void UpdateTabLabel(CKRVDialogEx* page);

  int GetPageCount() const { return m_pageCount; }
  CKRVDialogEx* GetPage(int index) const { return index >= 0 && index < m_pageCount ? m_pages[index] : nullptr; }
  int GetCurrentIndex() const { return m_currentIndex; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  // Sizes tab control and window to the page at `index` (-1: the current page).
  void PlacePage(int index);
  void AddDesignPage();
  void AttachPages();
  void SizeToFirstPage();
  void ShowPage(int index);
  static LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  afx_msg void OnSelChange(NMHDR* header, LRESULT* result);
  afx_msg void OnEnter();
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CKRVDialogEx* m_pages[TABBED_MAX_PAGES] = {};
  CKRVDialogEx* m_activePage = nullptr;
  int m_pageCount = 0;
  int m_currentIndex = 0;
  CKRVDialogEx* m_designPage = nullptr;  // the page this window added, deleted with it
  bool m_firstPlacement[TABBED_MAX_PAGES] = {true, true, true, true, true, true};
  CTabCtrl m_tab;
};

// Property sheets: a modal dialog of pages behind a tab control, with OK, Cancel, Apply
// (left out with PSH_NOAPPLYNOW) and Help buttons. A page refusing to be left
// (OnKillActive) or applied (OnApply) keeps the sheet open on that page.
#pragma once
#include "afxcmn.h"

// Sheet and page flags, and the ids of the sheet's own controls (Windows and MFC values).
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200
#define PSP_HASHELP 0x00000020
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021
#define ID_HELP 0xE146

// The parts of the sheet and page headers product code sets.
struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  UINT nStartPage;
};
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
};

class CPropertySheet;

// One page: a dialog template shown as a child of the sheet, made when first shown.
class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  PROPSHEETPAGEW m_psp{sizeof(PROPSHEETPAGEW), 0};

  // The sheet's questions: becoming the shown page, being left (the default stores the
  // controls' values; FALSE keeps the page), the sheet's OK or Apply (FALSE keeps the
  // sheet open on the page), Cancel asked and done.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual BOOL OnQueryCancel();
  virtual void OnReset();
  // What OnApply does by default (the values were stored when the page was left).
  void OnOK() override;
  void OnCancel() override;
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified; }
  // The tab's text: the caption string, else the template's caption.
  CString GetTitle() const;

 protected:
  // Enter and Escape in a page are the sheet's OK and Cancel.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  friend class CPropertySheet;
  UINT m_nIDCaption;
  BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  PROPSHEETHEADERW m_psh{sizeof(PROPSHEETHEADERW), 0, 0};

  // Pages, in tab order; the sheet does not own them.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return (int)m_pages.size(); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
  int GetActiveIndex() const { return m_nActive; }
  // Shows another page once the current one lets go (OnKillActive); FALSE if refused.
  BOOL SetActivePage(int index);
  CTabCtrl* GetTabControl() { return &m_tab; }

  // Runs the sheet; IDOK or IDCANCEL (-1 without pages). The driver sees it as dialog
  // `captionId` (0 for a sheet with a caption text).
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void CreateControls();
  void ShowPage(int index);
  // OK and Apply: the page lets go, then every page made so far applies its values.
  bool ApplyAll();
  void Cancel();

  UINT m_nIDCaption = 0;
  CString m_strCaption;
  std::vector<CPropertyPage*> m_pages;
  int m_nActive = -1;
  CTabCtrl m_tab;
};

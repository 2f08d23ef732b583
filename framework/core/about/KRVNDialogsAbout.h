// The About box: the suite's name and the maker's links, and the list of the suite's
// libraries installed beside this one with their versions, whether the database hooks
// are loaded and, in the advanced view, the platform's version.
#pragma once
#include <string>

#include "afxwin.h"
#include "core/controls/HLinkCtrl.h"

// Template and controls (resources in KRVAbout.wrc).
enum : UINT {
  IDD_KRV_ABOUT = 640,
  IDI_KRV_ABOUT = 645,
  IDC_KRV_ABOUT_ADVANCED = 2003,
  IDC_KRV_ABOUT_TITLE_AREA = 2010,
  IDC_KRV_ABOUT_SYSTEM_INFO = 2012,
  IDC_KRV_ABOUT_WEBSITE = 2045,
  IDC_KRV_ABOUT_SUPPORT = 2046,
};

// The static area that shows the suite's name and the legal notice (drawn by its owner).
class CKRVAboutTitleArea : public CStatic {
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};

class CKRVNDialogsAbout : public CDialog {
 public:
  explicit CKRVNDialogsAbout(CWnd* parent = nullptr);

  // Rebuilds the text of the system-information control.
  void FillSystemInfo();
  // One line per installed library (CR LF ended), then in the advanced view the platform
  // version line: the text FillSystemInfo shows.
  static std::u16string SystemInfoText(bool advanced);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnAdvanced();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_advanced = FALSE;
  CHLinkCtrl m_website;
  CHLinkCtrl m_support;
  CKRVAboutTitleArea m_titleArea;
};

// Runs the About box modally under the module's resources.
void ShowAboutBox(CWnd* parent);

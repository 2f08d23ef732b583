// CNOLVANVersionDialog: "Version Options", what make-version copies and how the version is
// numbered: label, title and file of the stored copy, what it holds, the release type and
// next numbers, and the database class to force.
#pragma once
#include <array>
#include <cstdint>

#include "afxwin.h"
#include "core/about/DesignSystemInfo.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "engine/version/VersionOptions.h"

class CNOLVANVersionDialog : public CDialog {
 public:
  // The configuration holds the current numbers and label; the options (the caller's) are
  // shown and, after OK, hold the choices.
  CNOLVANVersionDialog(const CNOLVAConfigInfo& config, NolvaVersionOptions& options, CWnd* parent = nullptr);

  // The platform's major version, read when built (tests set it).
  uint16_t m_platformMajor = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReleaseType();
  afx_msg void OnForce();
  DECLARE_MESSAGE_MAP()

 private:
  bool NumbersEditable() const;
  // 0, or the message refusing the next numbers with the edit to focus.
  KRVSTATUS CheckNextNumbers(UINT* focus) const;
  void StoreChoices();
  bool Refuse(KRVSTATUS message, UINT focus);

  const CNOLVAConfigInfo& m_config;
  NolvaVersionOptions& m_options;
  PlatformVersionRecord m_platform{};
  int m_saveIndex, m_copyAcl, m_replica, m_zip, m_force = 0, m_extensionIndex;
  int m_r4 = 0, m_r5 = 0;
  CKRVString m_label, m_fileName, m_title;
  std::array<int, 3> m_next{};
  bool m_increment = false;
  int m_releaseType = 0;
};

// Runs the dialog for make-version: 0 after OK, else the cancel.
KRVSTATUS RunVersionDialog(DBHANDLE db, const CNOLVAConfigInfo& config, NolvaVersionOptions& options);

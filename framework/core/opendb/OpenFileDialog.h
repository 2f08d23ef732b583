// "Select Application": the open-database dialog. The user picks a server ("Local" is
// this machine's data directory), browses its database directory and chooses a database
// or template; on IDOK the server and file name members hold the choice in LMBCS.
#pragma once
#include <vector>

#include "afxwin.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/string/KRVString.h"

class CINAPOpenFileDialog;
class CINAPNOpenFileDialog;

// Resources of the dialog: template, controls, the kinds' image strip and the texts.
enum : UINT {
  IDD_KRV_OPEN_DATABASE = 511,
  IDC_KRV_OPEN_FILE_NAME = 1805,
  IDC_KRV_OPEN_DATABASES = 1806,
  IDC_KRV_OPEN_SERVER = 1812,
  IDC_KRV_OPEN_SERVER_LABEL = 1818,
  IDC_KRV_OPEN_DATABASE_LABEL = 1819,
  IDC_KRV_OPEN_FILE_LABEL = 1820,
  IDC_KRV_OPEN_BROWSE = 523,
  IDB_KRV_ENTRY_KINDS = 500,
  IDS_KRV_OTHER_SERVER = 521,
  IDS_KRV_BROWSE_TITLE = 57345,
  IDS_KRV_BROWSE_FILTER = 57346,
};

// The cells of the kinds' image strip and the colour that shows through.
enum : int { ENTRY_KIND_IMAGE_WIDTH = 17 };
constexpr COLORREF ENTRY_KIND_IMAGE_MASK = RGB(0, 204, 0);

// The server combo box's edit: typing a server name empties the listing.
class CMyEditControl : public CEdit {
 public:
  explicit CMyEditControl(CINAPNOpenFileDialog* dialog) : m_dialog(dialog) {}

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  CINAPNOpenFileDialog* m_dialog;
};

class CINAPNOpenFileDialog : public CDialog {
 public:
  CINAPNOpenFileDialog(CINAPOpenFileDialog* chooser, const std::u16string& caption, CWnd* parent = nullptr);

  // The result after IDOK: the server ("" for this machine) and the file name.
  CKRVString m_server;
  CKRVString m_fileName;

  // Shows the servers, then "Other..."; the first is selected.
  void FillServerCombo(const std::vector<CKRVString>& servers);
  // Lists the top directory of a server ("Local" for this machine).
  void SelectServer(const CKRVString& name);
  // Lists the current directory and selects the entry of that name (else the first);
  // false when the listing failed (reported, the list left as it was).
  bool ListDatabases(const CKRVString& nameToSelect);
  // The server is being typed: nothing is listed until it is confirmed.
  void ForgetListing();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnServerSelChange();
  afx_msg void OnDatabaseSelChange();
  afx_msg void OnFileNameChange();
  afx_msg void OnBrowse();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Reports a failed platform call in a box through the host callback; a database that
  // does not open is named with the reason.
  void ReportStatus(KRVSTATUS status);
  void ReportOpenFailure(KRVSTATUS status, const CKRVString& name);
  // Listing the server: "" or "Local" is this machine.
  CKRVString ListedServer() const;
  void ChooseOtherServer(CKRVString* name);

  CINAPOpenFileDialog* m_chooser;
  std::u16string m_caption;
  CKRVString m_currentDirectory;  // relative to the server's data directory, "" or ending in "\"
  CComboBox m_servers;
  CMyEditControl m_serverEdit;
  CDbDirectoryListBox m_databases;
  CImageList m_kindImages;
  int m_entryHeight = 0;
  // Sizes measured at the first resize, to lay the controls out again.
  bool m_firstLayout = false;
  int m_browseWidth = 0, m_browseHeight = 0, m_fileEditHeight = 0, m_serverLabelHeight = 0;
};

// CDIFFNPickView: "Select Data View", the views a data comparison can use: those whose
// title both databases have.
#pragma once
#include <vector>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CDIFFNPickView : public CDialog {
 public:
  // The databases stay the caller's.
  CDIFFNPickView(DBHANDLE first, DBHANDLE second, CWnd* parent = nullptr);

  // After OK: the chosen title (empty when none was chosen).
  CKRVString m_viewName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  DBHANDLE m_first;
  DBHANDLE m_second;
  CComboBox m_list;
  std::vector<CKRVString> m_titles;  // in the list's order
};

// The titles of the first database's views that the second has too (byte for byte), in
// the first's order; none when either list cannot be read.
std::vector<CKRVString> CommonViewTitles(DBHANDLE first, DBHANDLE second);

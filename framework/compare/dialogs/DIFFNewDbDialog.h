// CDIFFNewDbDialog: "Create New Database", the title of a report database about to be
// made. The title must not be empty and must fit the platform's title field.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CDIFFNewDbDialog : public CDialog {
 public:
  // `title` is shown first; `maxTitleBytes` counts bytes of the platform character set.
  CDIFFNewDbDialog(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent = nullptr);

  // After OK: the title entered.
  CKRVString m_title;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 private:
  uint16_t m_maxTitleBytes;
};

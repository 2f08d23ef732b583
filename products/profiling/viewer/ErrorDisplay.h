// CErrorDisplay: the modal list of the messages a profiling run left in its snapshot.
#pragma once
#include <vector>

#include "afxwin.h"
#include "core/string/KRVString.h"

class CErrorDisplay : public CDialog {
 public:
  CErrorDisplay(const std::vector<CKRVString>& errors, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;

 private:
  const std::vector<CKRVString>& m_errors;
};

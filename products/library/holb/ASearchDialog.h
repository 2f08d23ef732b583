// ASearchDialog: the Filter dialog (template 107) of the Library pane's search: the match
// mode, up to eight terms and the three text-matching options, read into a search.
#pragma once
#include "afxwin.h"
#include "holb/LibrarySearch.h"

// The dialog's template and controls.
enum : UINT {
  IDD_HOLB_FILTER = 107,
  IDC_HOLB_FILTER_ALL = 1011,
  IDC_HOLB_FILTER_ANY = 1028,
  IDC_HOLB_FILTER_FIRST_TERM = 1029,  // the eight terms follow in order
  IDC_HOLB_FILTER_WHOLE_WORDS = 1037,
  IDC_HOLB_FILTER_CASE = 1038,
  IDC_HOLB_FILTER_ACCENTS = 1039,
};

class ASearchDialog : public CDialog {
 public:
  // Starts from the last search (its terms, mode and options shown again).
  explicit ASearchDialog(const HolbSearch& last, CWnd* parent = nullptr);

  // What OK read.
  const HolbSearch& GetSearch() const { return m_search; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  HolbSearch m_search;
};

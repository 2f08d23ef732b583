// The Filter dialog: its controls filled from the last search and read back on OK.
#include "holb/ASearchDialog.h"

#include <string>

namespace {

// The option check boxes and the matcher option each stands for.
struct OptionBox {
  UINT id;
  uint32_t option;
};
constexpr OptionBox OPTION_BOXES[] = {
    {IDC_HOLB_FILTER_WHOLE_WORDS, TEXT_MATCH_WHOLE_WORDS},
    {IDC_HOLB_FILTER_CASE, TEXT_MATCH_CASE},
    {IDC_HOLB_FILTER_ACCENTS, TEXT_MATCH_ACCENTS},
};

// The ids run on without a gap: index 7, the last of the eight terms, gives 1029 + 7 = 1036, just
// below the whole-words box at 1037.
UINT TermId(size_t index) { return IDC_HOLB_FILTER_FIRST_TERM + static_cast<UINT>(index); }

}  // namespace

ASearchDialog::ASearchDialog(const HolbSearch& last, CWnd* parent) : CDialog(IDD_HOLB_FILTER, parent), m_search(last) {}

BOOL ASearchDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_HOLB_FILTER_ALL, IDC_HOLB_FILTER_ANY,
                   m_search.mode == HOLB_SEARCH_ALL ? IDC_HOLB_FILTER_ALL : IDC_HOLB_FILTER_ANY);
  // Both bounds count: a shorter search leaves the later fields as the template has them, and a
  // longer one must not write into the option boxes' ids.
  for (size_t index = 0; index < m_search.terms.size() && index < HOLB_SEARCH_TERMS; ++index)
    SetDlgItemText(TermId(index), m_search.terms[index].c_str());
  for (const OptionBox& box : OPTION_BOXES) CheckDlgButton(box.id, (m_search.options & box.option) ? 1 : 0);
  return TRUE;
}

void ASearchDialog::OnOK() {
  // Starting from a fresh search keeps the last one's terms and option bits from mixing with what
  // is read below.
  m_search = HolbSearch();
  m_search.mode = IsDlgButtonChecked(IDC_HOLB_FILTER_ALL) ? HOLB_SEARCH_ALL : HOLB_SEARCH_ANY;
  for (size_t index = 0; index < HOLB_SEARCH_TERMS; ++index) {
    CString text;
    GetDlgItemText(TermId(index), text);
    // Blank fields are added too, so a term's index stays its field's index when the dialog is
    // opened again with this search.
    m_search.terms.emplace_back(text.GetString());
  }
  for (const OptionBox& box : OPTION_BOXES)
    if (IsDlgButtonChecked(box.id)) m_search.options |= box.option;
  CDialog::OnOK();
}

// The view picker.
#include "dialogs/DIFFNPickView.h"

#include <algorithm>
#include <cstring>

#include "core/string/WideText.h"
#include "design/walks/ViewTitles.h"
#include "dialogs/VarixDialogIds.h"

// Offers the view titles two databases share and hands back the chosen one. CommonViewTitles
// compares byte for byte and keeps the first database's order; OnInitDialog puts its result both
// in m_titles and in the list, and OnOK uses the selected index to look the title up in m_titles.
std::vector<CKRVString> CommonViewTitles(DBHANDLE first, DBHANDLE second) {
  std::vector<CKRVString> mine, theirs, common;
  if (CollectViewTitles(first, &mine) != 0 || CollectViewTitles(second, &theirs) != 0) return common;
  for (const CKRVString& title : mine) {
    const bool shared = std::any_of(theirs.begin(), theirs.end(), [&](const CKRVString& other) {
      return other.GetLength() == title.GetLength() && std::memcmp(other.GetText(), title.GetText(), title.GetLength()) == 0;
    });
    if (shared) common.push_back(title);
  }
  return common;
}

CDIFFNPickView::CDIFFNPickView(DBHANDLE first, DBHANDLE second, CWnd* parent)
    : CDialog(IDD_VARIX_PICK_VIEW, parent), m_first(first), m_second(second) {}

void CDIFFNPickView::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_VARIX_VIEW_LIST, m_list);
}

BOOL CDIFFNPickView::OnInitDialog() {
  // Comes first because its data exchange attaches m_list to the control, which the calls below
  // need.
  CDialog::OnInitDialog();
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_VARIX)), TRUE);
  m_list.ResetContent();
  m_titles = CommonViewTitles(m_first, m_second);
  for (const CKRVString& title : m_titles) m_list.AddString(ToWideString(title).c_str());
  return TRUE;
}

void CDIFFNPickView::OnOK() {
  const int chosen = m_list.GetCurSel();
  // Without a selection the index is -1 and m_viewName stays unchanged. The list must keep
  // insertion order, as sorting would break the match with m_titles.
  if (chosen >= 0 && static_cast<size_t>(chosen) < m_titles.size()) m_viewName = m_titles[chosen];
  CDialog::OnOK();
}

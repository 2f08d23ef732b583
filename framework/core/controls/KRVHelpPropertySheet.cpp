// The help property sheet base.
#include "core/controls/KRVHelpPropertySheet.h"

#include "core/controls/HelpTopic.h"

CKRVHelpPropertySheet::CKRVHelpPropertySheet(LPCWSTR caption, const char* helpTopic, CWnd* parent)
    : CPropertySheet(caption, parent), m_helpTopic(helpTopic ? helpTopic : "") {}

void CKRVHelpPropertySheet::OnHelp() { OpenHelpTopic(m_helpTopic); }

// The Help button is the sheet's own; it is not passed on to the shown page.
BOOL CKRVHelpPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDHELP) {
    OnHelp();
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

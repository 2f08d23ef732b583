#include "engine/dialogs/CHOLBNewDbDlg.h"

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/about/DesignSystemInfo.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/opendb/DataExchange.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/messages/HolbMessageIds.h"

namespace {

uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  return CDesignSystemInfo::Get().GetPlatformVersion(&version) ? version.major : 0;
}

}  // namespace

CHOLBNewDbDlg::CHOLBNewDbDlg(const CKRVString& title, CWnd* parent)
    : CDialog(IDD_HOLB_NEW_DATABASE, parent), m_title(title), m_platformMajor(RunningPlatformMajor()) {}

void CHOLBNewDbDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_TITLE, &m_title);
}

void CHOLBNewDbDlg::OnOK() {
  UpdateData(TRUE);
  const size_t limit = m_platformMajor < TITLE_LIMIT_RELEASE ? OLD_DATABASE_TITLE_MAX_BYTES : DATABASE_TITLE_MAX_BYTES;
  if (m_title.IsEmpty()) {
    ShowMessageText(MSG_HOLB_NO_DATABASE_TITLE);
    GetDlgItem(IDC_HOLB_TITLE)->SetFocus();
    return;
  }
  if (m_title.GetLength() > limit) {
    ShowMessageText(MSG_DATABASE_TITLE_TOO_LONG);
    return;
  }
  EndDialog(IDOK);
}

bool AskHistoryTitleWithDialog(CKRVString* title) {
  CHOLBNewDbDlg dialog(*title);
  if (dialog.DoModal() != IDOK) return false;
  *title = dialog.m_title;
  return true;
}

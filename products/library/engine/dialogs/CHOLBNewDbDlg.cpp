/*
 * Adapts the shared new-database dialog to this library: it supplies the form's ids and a title
 * limit chosen from the platform's major version.
 */
#include "engine/dialogs/CHOLBNewDbDlg.h"

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "core/about/DesignSystemInfo.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/messages/HolbMessageIds.h"

namespace {

const NewDbDialogForm HOLB_NEW_DB_FORM = {IDD_HOLB_NEW_DATABASE, IDC_HOLB_TITLE, MSG_HOLB_NO_DATABASE_TITLE};

// A version that cannot be read counts as 0, which TitleLimit treats like any other low release
// number.
uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  return CDesignSystemInfo::Get().GetPlatformVersion(&version) ? version.major : 0;
}

uint16_t TitleLimit(uint16_t platformMajor) {
  // The release equal to TITLE_LIMIT_RELEASE already gets the newer limit.
  return platformMajor < TITLE_LIMIT_RELEASE ? OLD_DATABASE_TITLE_MAX_BYTES : DATABASE_TITLE_MAX_BYTES;
}

}  // namespace

CHOLBNewDbDlg::CHOLBNewDbDlg(const CKRVString& title, CWnd* parent)
    : CHOLBNewDbDlg(title, RunningPlatformMajor(), parent) {}

CHOLBNewDbDlg::CHOLBNewDbDlg(const CKRVString& title, uint16_t platformMajor, CWnd* parent)
    : CDIFFNewDbDialog(HOLB_NEW_DB_FORM, title, TitleLimit(platformMajor), parent) {}

// `title` is both the preset and the result, and keeps its value when the dialog is cancelled.
bool AskHistoryTitleWithDialog(CKRVString* title) {
  CHOLBNewDbDlg dialog(*title);
  if (dialog.DoModal() != IDOK) return false;
  *title = dialog.m_title;
  return true;
}

// Title limits of new databases.
#include "dialogs/DatabaseTitleLimit.h"

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "core/about/DesignSystemInfo.h"
#include "core/messages/FrameworkMessageIds.h"
#include "dialogs/QordDialogIds.h"
#include "dialogs/QordMessageBox.h"

uint16_t DatabaseTitleLimit(uint16_t platformMajor) {
  // TITLE_LIMIT_RELEASE itself already gets the new limit, as the comparison is strict.
  return platformMajor < TITLE_LIMIT_RELEASE ? OLD_DATABASE_TITLE_MAX_BYTES : DATABASE_TITLE_MAX_BYTES;
}

uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  return CDesignSystemInfo::Get().GetPlatformVersion(&version) ? version.major : 0;
}

bool TitleFitsLimit(CDialog* dialog, const CKRVString& title, uint16_t limit) {
  // The limit is inclusive: with a limit of 90, a length of 90 fits and 91 is refused. The focus
  // moves only after the message box has been shown.
  if (title.GetLength() <= limit) return true;
  ShowQordMessage(MSG_DATABASE_TITLE_TOO_LONG);
  if (CWnd* edit = dialog->GetDlgItem(IDC_QORD_TITLE)) edit->SetFocus();
  return false;
}

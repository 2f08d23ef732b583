/*
 * Asks for a report's title and target database, and builds the title to propose. The title is
 * exchanged here, while m_target exchanges, chooses and accepts the database itself.
 */
#include "nolva/dialogs/NOLVANReportDialog.h"

#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/string/LmbcsText.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

constexpr uint32_t REPORT_TITLE_MAX_CHARS = 80;
constexpr uint16_t TIME_TEXT_BYTES = 80;

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANReportDialog, CDialog)
  ON_BN_CLICKED(IDC_NOLVA_REPORT_SELECT, &CNOLVANReportDialog::OnSelect)
END_MESSAGE_MAP()

CNOLVANReportDialog::CNOLVANReportDialog(const CKRVString& title, const CKRVString& server, const CKRVString& file,
                                         CWnd* parent)
    : CDialog(IDD_NOLVA_REPORT, parent), m_title(title), m_target(server, file) {}

void CNOLVANReportDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_NOLVA_REPORT_TITLE, &m_title);
  m_target.Exchange(dx);
}

void CNOLVANReportDialog::OnSelect() {
  // Saves what was typed first, since the later UpdateData(FALSE) rewrites the title field as
  // well.
  UpdateData(TRUE);
  if (m_target.Choose()) UpdateData(FALSE);
}

void CNOLVANReportDialog::OnOK() {
  // A failed exchange or a target that is not accepted keeps the dialog open.
  if (!UpdateData(TRUE) || !m_target.Accept(this)) return;
  EndDialog(IDOK);
}

CKRVString DefaultReportTitle() {
  TIMEDATE now{};
  TimeNow(&now);
  char time[TIME_TEXT_BYTES] = {};
  uint16_t length = 0;
  TimeToText(nullptr, nullptr, &now, time, sizeof time, &length);
  CKRVString title;
  FormatMessageString(MSG_NOLVA_REPORT_TITLE, &title, time);
  uint32_t bytes = static_cast<uint32_t>(title.GetLength());
  // The limit counts characters, not bytes: the call turns 80 characters into the bytes they take,
  // so the cut cannot split a multibyte character.
  CharsToBytes(title.GetText(), bytes, REPORT_TITLE_MAX_CHARS, &bytes, nullptr);
  return CKRVString(title.GetText(), bytes);
}

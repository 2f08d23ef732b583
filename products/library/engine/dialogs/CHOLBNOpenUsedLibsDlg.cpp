/*
 * Shows a server combo box under the caller's caption and leaves the text in `m_server`. CDialog's
 * own OnOK runs the exchange.
 */
#include "engine/dialogs/CHOLBNOpenUsedLibsDlg.h"

#include "core/opendb/DataExchange.h"
#include "core/string/WideText.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/dialogs/RequiredText.h"
#include "engine/dialogs/HolbServerList.h"

CHOLBNOpenUsedLibsDlg::CHOLBNOpenUsedLibsDlg(const CKRVString& caption, CWnd* parent)
    : CDialog(IDD_HOLB_CHOOSE_SERVER, parent), m_caption(caption) {}

BOOL CHOLBNOpenUsedLibsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToWideString(m_caption).c_str());
  // The combo box has to be attached to its control before the fill can add entries.
  m_servers.SubclassDlgItem(IDC_HOLB_SERVER_COMBO, this);
  FillHolbServerCombo(m_servers);
  return TRUE;
}

void CHOLBNOpenUsedLibsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_SERVER_COMBO, &m_server);
  // Placed after the transfer, so on OK it checks the text just read.
  RequireText(dx, IDC_HOLB_SERVER_COMBO, m_server);
}
